#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Holds the references handed over by Ref::autorelease() and drops them all at
// the end of every frame step. Process-wide; main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, including objects autoreleased by the
    // destructors that this drain runs (they go on the next drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // Drains the pool; used by the engine reset between tests.
    static void reset();

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace eng
