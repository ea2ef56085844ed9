#pragma once

namespace eng {

// Every process-wide object registers its reset here when it is first created;
// resetAll() destroys them newest first, then clears the base services (pool,
// clock, log sink). Tests call it before each case so none leaks state.
class ResetRegistry {
public:
    using Reset = void (*)();

    // Adds a reset once; adding the same function again does nothing.
    static void add(Reset reset);
    // Adds a reset, or moves it, so that it runs before every reset added so far:
    // for an object that from now on needs the others while it is destroyed (a
    // cache whose worker thread must stop before the director goes).
    static void addNewest(Reset reset);
    static void resetAll();
};

}  // namespace eng
