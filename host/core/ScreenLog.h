#pragma once

#include <string>

namespace fishhost {

// What the player sees, in one line: whether the root scene's fade runs (over the old
// scene or the new one), the screens of the scene drawn ("nothing" when it is empty:
// the fade's colour alone), the frame manager's root layer and whether the waiting
// lock is up. `--log-screens` logs it at every frame where it changes, so the frame at
// which a screen is first fully shown can be read from the log.
struct ScreenState {
    std::string fade;   // "none", "out" (over the old scene) or "in" (over the new one)
    std::string shown;  // the drawn scene's children, by class, or "nothing"
    std::string rootLayer;
    bool lock = false;

    bool operator==(const ScreenState&) const = default;
    std::string describe() const;
};

// The state of the running scene now.
ScreenState currentScreen();

}  // namespace fishhost
