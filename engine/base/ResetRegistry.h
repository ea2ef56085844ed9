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
    static void resetAll();
};

}  // namespace eng
