#pragma once

#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "support/EngineTest.h"

namespace bridgetest {

// A call of one of javaCallC's natives, as the test natives record it.
struct NativeCall {
    std::string name;
    std::string text;
    std::thread::id thread;
};

// Cases on the process's Java virtual machine with the desktop activity (its data folder
// emptied of what cases write, set back to the machine's own after each case), the test
// natives registered on javaCallC and the client's log kept. A case fails when it made
// a JNI warning (-Xcheck:jni) or left a Java exception pending.
class BridgeTest : public fishtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string dataFile(const std::string& name);
    // Whether a line of the client's log holds `text`.
    bool logged(const std::string& text) const;
    // Waits (a bounded while) until the natives have been called `count` times since the
    // case began; what they recorded.
    static std::vector<NativeCall> waitForNatives(size_t count);

    std::vector<std::string> log;

private:
    int warningsBefore_ = 0;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
// The asset pack's device.properties value of `key`.
std::string packSetting(const std::string& key);
// Calls a no-argument boolean instance method of the activity.
bool activityBool(const char* method);

}  // namespace bridgetest
