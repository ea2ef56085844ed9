// fishgame-messagebox PARENT_PID X_WINDOW TITLE TEXT
//
// The desktop message box in which fishgame shows the activity's dialogs, in a process of its
// own: SDL shows its X11 box from a forked child, which is safe only in a process without other
// threads (fishgame has the Java virtual machine's, the audio's, ...: a child forked while one of
// them held an allocator's lock waits for it forever). X_WINDOW is the game's window to open over
// (0: the middle of the screen). fishgame starts it in a process group of its own, which SDL's
// child joins, and ends the group when the window closes; when fishgame ends otherwise, the
// helper ends the group itself. Exit status 0 once the box was shown and closed, 1 when it was
// not (the reason on stderr), 2 for wrong arguments.
#include <SDL2/SDL.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// SDL keeps what it allocates until the process ends; nothing of ours to leak-check here.
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

// The parent has ended: so do the box's processes, this one with them.
void endGroup(int) {
    kill(0, SIGKILL);
}

// SDL's box draws its text in the environment's locale, and in one that is not UTF-8 (no LANG,
// say) it shows none of the game's Chinese: without one (and without LC_ALL, the user's own
// choice) LC_CTYPE becomes C.UTF-8.
void preferUtf8Text() {
    const char* all = std::getenv("LC_ALL");
    if (all && *all) return;
    const bool utf8 = std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, "C");
    if (!utf8) setenv("LC_CTYPE", "C.UTF-8", 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: fishgame-messagebox PARENT_PID X_WINDOW TITLE TEXT\n", stderr);
        return 2;
    }
    std::signal(SIGTERM, endGroup);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != static_cast<pid_t>(std::strtol(argv[1], nullptr, 10))) return 1;  // the game has ended
    preferUtf8Text();
    SDL_Window* over = nullptr;
    const unsigned long window = std::strtoul(argv[2], nullptr, 10);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM stays endGroup's
    if (window != 0 && SDL_Init(SDL_INIT_VIDEO) == 0)
        over = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(window)));
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, argv[3], argv[4], over) == 0) return 0;
    std::fprintf(stderr, "fishgame-messagebox: %s\n", SDL_GetError());
    return 1;
}
