#include "host/jvm/InProcessJvm.h"

#include <chrono>
#include <cstdio>
#include <fstream>

// JNI_OnLoad, the library's load entry, is declared by jni.h.

namespace fishhost {

namespace {

struct JvmState {
    bool attempted = false;
    JavaVM* vm = nullptr;
    JvmStartCost cost;
};

// Process-wide on purpose and never reset: the virtual machine outlives every test case.
JvmState& state() {
    static JvmState s;
    return s;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

double millisSince(std::chrono::steady_clock::time_point begun) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
}

// The options the virtual machine is made with. Its heap is small: the activity keeps a
// few strings. -Xrs leaves SIGINT, SIGTERM, SIGHUP and SIGQUIT to the host (otherwise
// the JVM's own handlers would end the process); it still takes SIGSEGV for itself.
std::vector<std::string> optionTexts(const JvmOptions& options) {
    std::vector<std::string> texts = {
        "-Djava.class.path=" + options.classPath,
        std::string("-D") + kDataFolderProperty + "=" + options.dataFolder,
        std::string("-D") + kAssetsFolderProperty + "=" + options.assetsFolder,
        "-Dfile.encoding=UTF-8",
        "-Djava.awt.headless=true",
        "-Xmx64m",
        "-Xss1m",
        "-Xrs",
        // One collector thread and the quick compiler only: less to start, less memory.
        "-XX:+UseSerialGC",
        "-XX:TieredStopAtLevel=1",
        // No attach listener: nothing outside the process talks to this machine.
        "-XX:+DisableAttachMechanism",
    };
    texts.insert(texts.end(), options.extra.begin(), options.extra.end());
    return texts;
}

bool create(const JvmOptions& options, JavaVM** vm, JNIEnv** env, std::string* error) {
    std::vector<std::string> texts = optionTexts(options);
    std::vector<JavaVMOption> list;
    for (std::string& text : texts) list.push_back({text.data(), nullptr});
    if (options.print)
        list.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(options.print)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(list.size());
    args.options = list.data();
    args.ignoreUnrecognized = JNI_FALSE;
    jint status = JNI_CreateJavaVM(vm, reinterpret_cast<void**>(env), &args);
    if (status == JNI_OK) return true;
    *error = "cannot start the Java virtual machine (JNI_CreateJavaVM gave " + std::to_string(status) + ")";
    return false;
}

bool loadClasses(JNIEnv* env, const JvmOptions& options, std::string* error) {
    for (const std::string& name : options.classes) {
        jclass found = env->FindClass(name.c_str());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            *error = "cannot load the Java class " + name + " from " + options.classPath;
            return false;
        }
        env->DeleteLocalRef(found);
    }
    return true;
}

bool callOnLoad(JavaVM* vm, JNIEnv* env, std::string* error) {
    jint version = JNI_OnLoad(vm, nullptr);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        *error = "the library's JNI_OnLoad left a Java exception";
        return false;
    }
    void* check = nullptr;
    if (vm->GetEnv(&check, version) == JNI_OK) return true;
    *error =
        "the library's JNI_OnLoad asks for JNI version " + std::to_string(version) + ", which the JVM lacks";
    return false;
}

}  // namespace

bool InProcessJvm::start(const JvmOptions& options, std::string* error) {
    JvmState& s = state();
    if (s.attempted) {
        *error = "the Java virtual machine can be started once per process";
        return false;
    }
    s.attempted = true;
    s.cost.rssBeforeKb = residentKb();
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    auto begun = std::chrono::steady_clock::now();
    if (!create(options, &vm, &env, error)) return false;
    s.cost.createMs = millisSince(begun);
    begun = std::chrono::steady_clock::now();
    if (!loadClasses(env, options, error)) return false;
    s.cost.classesMs = millisSince(begun);
    begun = std::chrono::steady_clock::now();
    if (!callOnLoad(vm, env, error)) return false;
    s.cost.onLoadMs = millisSince(begun);
    s.cost.rssAfterKb = residentKb();
    s.vm = vm;
    return true;
}

JavaVM* InProcessJvm::vm() {
    return state().vm;
}

const JvmStartCost& InProcessJvm::cost() {
    return state().cost;
}

std::string InProcessJvm::describeCost() {
    const JvmStartCost& c = cost();
    char line[200];
    std::snprintf(line, sizeof line,
                  "Java VM up in %.1f ms (create %.1f, classes %.1f, JNI_OnLoad %.2f), resident memory %.1f "
                  "-> %.1f MiB",
                  c.createMs + c.classesMs + c.onLoadMs, c.createMs, c.classesMs, c.onLoadMs,
                  c.rssBeforeKb / 1024.0, c.rssAfterKb / 1024.0);
    return line;
}

}  // namespace fishhost
