#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace fishhost {

// The system properties through which the desktop activity finds its folders.
inline constexpr const char* kDataFolderProperty = "com.norvo.vlake.bd.dataDir";
inline constexpr const char* kAssetsFolderProperty = "com.norvo.vlake.bd.assetsDir";

struct JvmOptions {
    std::string classPath;     // folders or jars, ':' between them
    std::string dataFolder;    // the writable folder (kDataFolderProperty)
    std::string assetsFolder;  // the asset pack (kAssetsFolderProperty)
    // Classes loaded (and initialised) before the library's JNI_OnLoad: a missing one
    // makes the start fail.
    std::vector<std::string> classes;
    // More options, e.g. "-Xcheck:jni".
    std::vector<std::string> extra;
    // Receives everything the virtual machine prints; null: its own stderr.
    jint (*print)(FILE* stream, const char* format, va_list args) = nullptr;
};

// What the start took, for the start-up log line.
struct JvmStartCost {
    double createMs = 0;   // JNI_CreateJavaVM
    double classesMs = 0;  // loading the classes asked for
    double onLoadMs = 0;   // the library's JNI_OnLoad
    long rssBeforeKb = 0;  // resident memory of the process before and after
    long rssAfterKb = 0;
};

// The process's one Java virtual machine, as the phone's activity runs the library in:
// created on the calling thread, which stays attached (it is the engine's main thread),
// with a small heap; then the library's JNI_OnLoad is called with it.
//
// It is never destroyed: HotSpot cannot create a second virtual machine in a process,
// not even after destroying the first, so destroying buys nothing, while every later
// call into Java (a static destructor, a Java thread still calling a native) would meet
// a dead machine. Its threads end with the process.
class InProcessJvm {
public:
    // Creates it; false with a one-line reason in `error`. Only the first call can
    // succeed: a later one (after a success or a failure) is refused.
    static bool start(const JvmOptions& options, std::string* error);
    static JavaVM* vm();
    static const JvmStartCost& cost();
    // "Java VM up in N ms (create ..., classes ..., JNI_OnLoad ...), resident memory +M MiB".
    static std::string describeCost();
};

}  // namespace fishhost
