/*
 * Opens one desktop message box at a time by running a helper program, and lets Java code ask for
 * one through a native method. A request claims the shared state, then a detached thread starts
 * the helper, waits for it to end and gives the claim back, so the caller does not wait for the
 * player. A window must be attached first, since nothing opens without one; detaching it ends a
 * box still open. One mutex guards the state, and its condition variable tells the detaching call
 * that the box is gone.
 */
#include "host/core/MessageBoxes.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "app/JniCall.h"
#include "engine/base/Log.h"

extern char** environ;

namespace fishhost {

namespace {

constexpr const char* kDialogsClass = "com/norvo/vlake/bd/Dialogs";
constexpr const char* kHelper = "fishgame-messagebox";

// Shared with the boxes' threads, which are detached: never destroyed, so a thread still
// waiting when the process ends finds it there.
struct State {
    std::mutex mutex;
    std::condition_variable closed;
    bool attached = false;
    unsigned long xWindow = 0;  // what the box opens over; 0: the screen's middle
    bool open = false;
    pid_t helper = 0;
};

State& state() {
    static State* s = new State();
    return *s;
}

// The helper beside this program.
std::string helperPath() {
    // When the link cannot be read the bare name is used; posix_spawn does not search PATH, so the
    // helper is then looked for in the current directory.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(kHelper) : self.parent_path() / kHelper).string();
}

// The helper's run: empty once the box was shown and closed, else what went wrong.
std::string runHelper(const std::string& path, unsigned long xWindow, const std::string& title,
                      const std::string& text) {
    std::string parent = std::to_string(getpid()), over = std::to_string(xWindow);
    // The pointers lead into strings of the caller and of this function, which must live until
    // posix_spawn returns. The helper gets them by position: this process's id, the window id, the
    // title, the text.
    std::vector<char*> argv = {
        const_cast<char*>(path.c_str()), parent.data(), over.data(), const_cast<char*>(title.c_str()),
        const_cast<char*>(text.c_str()), nullptr};
    pid_t pid = 0;
    {
        // Started and noted at once, so that a window closing meanwhile either finds it to end
        // or keeps it from starting.
        std::lock_guard<std::mutex> lock(state().mutex);
        if (!state().attached) return "the window closed";
        // In a process group of its own, which SDL's child for the box joins: ended as one.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int failed = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        // posix_spawn returns the error number instead of setting errno.
        if (failed != 0) return "cannot start " + path + ": " + std::strerror(failed);
        state().helper = pid;
    }
    int status = 0;
    // A signal can interrupt the wait; giving up there would leave the child unreaped and its
    // status unknown.
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return WIFEXITED(status) ? path + " exited with " + std::to_string(WEXITSTATUS(status))
                             : path + " ended by signal " + std::to_string(WTERMSIG(status));
}

void JNICALL showMessageBox(JNIEnv* env, jclass, jstring title, jstring text) {
    MessageBoxes::show(jni::toUtf8(env, title), jni::toUtf8(env, text));
}

}  // namespace

void MessageBoxes::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version to know the layout of the struct, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    const bool x11 = window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.attached = window != nullptr;
    s.xWindow = x11 ? static_cast<unsigned long>(info.info.x11.window) : 0;
}

void MessageBoxes::detach() {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.attached = false;
    // The negative id signals the whole process group. Without the test for a positive id, a 0
    // would signal this process's own group. If the helper has not started yet, the cleared flag
    // makes runHelper() return without starting it.
    if (s.open && s.helper > 0) kill(-s.helper, SIGKILL);
    // Waiting releases the mutex, which the box's thread needs to clear the open flag; the wait
    // ends after two seconds even if it has not.
    s.closed.wait_for(lock, std::chrono::seconds(2), [&s] { return !s.open; });
}

bool MessageBoxes::show(const std::string& title, const std::string& text) {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.attached) return false;
    if (s.open) {
        eng::Log::info("host: a message box is open: \"%s\" not shown", title.c_str());
        return false;
    }
    s.open = true;
    const unsigned long xWindow = s.xWindow;
    lock.unlock();
    eng::Log::info("host: message box \"%s\" open", title.c_str());
    std::thread([xWindow, title, text] {
        const std::string failure = runHelper(helperPath(), xWindow, title, text);
        State& shared = state();
        {
            std::lock_guard<std::mutex> closing(shared.mutex);
            // Tested first: a helper killed by detach() also leaves a failure text, which would
            // otherwise be logged as a box that did not open.
            if (!shared.attached)
                eng::Log::info("host: message box \"%s\" closed with the window", title.c_str());
            else if (!failure.empty())
                eng::Log::info("host: message box \"%s\" did not open (%s)", title.c_str(), failure.c_str());
            else
                eng::Log::info("host: message box \"%s\" closed", title.c_str());
            shared.open = false;
            shared.helper = 0;
        }
        shared.closed.notify_all();
    }).detach();
    return true;
}

void MessageBoxes::bindActivity(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    jclass dialogs = env->FindClass(kDialogsClass);
    if (!dialogs) {
        // A failed FindClass leaves a Java exception pending, which has to be cleared before
        // normal JNI use goes on.
        env->ExceptionClear();
        eng::Log::info("host: no %s on the class path: the activity's dialogs only log", kDialogsClass);
        return;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("showMessageBox"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&showMessageBox)},
    };
    if (env->RegisterNatives(dialogs, methods, 1) != JNI_OK) {
        env->ExceptionClear();
        eng::Log::info("host: cannot bind %s.showMessageBox: the activity's dialogs only log", kDialogsClass);
    }
    env->DeleteLocalRef(dialogs);
}

}  // namespace fishhost
