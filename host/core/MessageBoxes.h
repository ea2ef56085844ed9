#pragma once

#include <jni.h>

#include <string>

struct SDL_Window;

namespace fishhost {

// The desktop's own message boxes, in which the host shows what the activity would show in a
// dialog or a toast (the notice, the copied confirmation). A box is SDL's, shown over the window
// by the helper program beside fishgame (fishgame-messagebox), so the game goes on while it is
// open, as a phone's game goes on behind the activity's dialog; one at a time, as a phone's
// dialog takes no tap behind it. Without a window (headless) none opens: the activity's log line
// is all there is.
class MessageBoxes {
public:
    // The window boxes open over (none opens before).
    static void attach(SDL_Window* window);
    // The window closes: no box opens any more, and one still open closes with it.
    static void detach();
    // Opens a box (title and text in UTF-8); false when there is no window or one is open.
    static bool show(const std::string& title, const std::string& text);

    // Binds the desktop activity's Dialogs.showMessageBox to show(); a class path without that
    // class (another activity's) leaves it unbound, and the activity only logs.
    static void bindActivity(JavaVM* vm);
};

}  // namespace fishhost
