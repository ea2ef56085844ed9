#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace fishtest {

// The test process's Java virtual machine, made on first use (a process can have one)
// with -Xcheck:jni, a data folder of its own (removed at exit) and the built asset pack.
// What it prints is kept, so a case can check that it used JNI without a warning.
class TestJvm {
public:
    // Starts it with the class path and the classes to load first; later calls give the
    // same machine and must ask for the same class path. Null (a test failure recorded)
    // when it cannot start.
    static JavaVM* start(const std::string& classPath, const std::vector<std::string>& classes = {});
    static const std::string& dataFolder();
    // Everything the machine printed so far, and how many of its lines were JNI warnings
    // or errors.
    static std::string output();
    static int warningCount();
    // Sets a Java system property (on this thread's env).
    static void setProperty(const std::string& name, const std::string& value);
};

}  // namespace fishtest
