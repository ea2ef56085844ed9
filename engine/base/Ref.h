#pragma once

namespace eng {

// Base of every engine object: an intrusive reference count. A new object starts
// with one reference owned by its creator; autorelease() hands that reference to
// the autorelease pool, which drops it at the end of the current frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Releases the object at the next drain of the autorelease pool.
    Ref* autorelease();

    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

}  // namespace eng
