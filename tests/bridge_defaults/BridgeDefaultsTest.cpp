// Every bridge operation gives its default, leaves the Java-call flag as it was and leaves no
// Java exception behind when the activity lacks the method (the program's plain run), when
// there is no activity class (FISH_TEST_ACTIVITY=absent) and when there is no virtual
// machine at all (FISH_TEST_ACTIVITY=none).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/CAndroidClass.h"
#include "app/JavaCallFlag.h"
#include "app/JavaVm.h"
#include "app/JniCall.h"
#include "engine/base/Log.h"
#include "protocol/DeviceIdentity.h"
#include "support/EngineTest.h"
#include "support_jvm/TestJvm.h"

namespace {

// The value comes from the environment and so holds for a whole run of the program; covering all
// three cases takes three runs.
enum class Activity { WithoutMethods, Absent, NoMachine };

Activity activity() {
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the test before the second call. Text other than the two words below, a misspelt one
    // included, selects the run with a bare activity.
    std::string asked = std::getenv("FISH_TEST_ACTIVITY") ? std::getenv("FISH_TEST_ACTIVITY") : "";
    return asked == "absent" ? Activity::Absent
           : asked == "none" ? Activity::NoMachine
                             : Activity::WithoutMethods;
}

// Prepares the Java side that activity() asks for, collects the log text for the tests, and checks
// after each of them that no exception is pending and no new warning was printed.
class BridgeDefaultsTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (activity() != Activity::NoMachine) {
            const char* classes =
                activity() == Activity::Absent ? FISH_NO_ACTIVITY_CLASSES : FISH_BARE_ACTIVITY_CLASSES;
            // A fatal failure in SetUp makes the framework skip the test body, so no operation is
            // judged against a machine that did not start.
            ASSERT_NE(fishtest::TestJvm::start(classes), nullptr);
        }
        // Read after the start, so warnings printed while the machine came up are not charged to
        // the test.
        warningsBefore_ = fishtest::TestJvm::warningCount();
        // Keeps just the text of an entry, which is where the Java error's name is looked for.
        eng::Log::setSink(
            [this](eng::LogLevel, const std::string&, const std::string& text) { log.push_back(text); });
    }
    void TearDown() override {
        JNIEnv* env = jni::currentEnv();
        // There is no environment to ask when the run has no machine, so the null test has to come
        // first.
        EXPECT_FALSE(env && env->ExceptionCheck());
        EXPECT_EQ(fishtest::TestJvm::warningCount(), warningsBefore_) << fishtest::TestJvm::output();
        EngineTest::TearDown();
    }

    std::vector<std::string> log;

private:
    int warningsBefore_ = 0;
};

// Results are compared as text so that operations returning strings, numbers, booleans or nothing
// fit in one table.
struct DefaultCase {
    const char* name;
    std::function<std::string()> call;  // the result as text; empty for an operation without one
    std::string expected;
};

std::string text(bool value) {
    return value ? "true" : "false";
}

// Adapts an operation without a result to the table: it runs and yields the empty string its row
// expects. The call is captured by value because the returned function outlives the parameter.
template <typename F>
std::function<std::string()> none(F call) {
    return [call] {
        call();
        return std::string();
    };
}

// All three tests walk this table, so a row added here is checked for its default, for the flag
// and for the logged error at once.
std::vector<DefaultCase> defaultCases() {
    using C = CAndroidClass;
    return {
        {"versionName", [] { return C::versionName(); }, "Version1.0"},
        {"notice", none(&C::notice), ""},
        {"androidVisitorName", [] { return C::androidVisitorName(); }, "apwbf-932"},
        {"getUUID", [] { return C::getUUID(); }, "apwbf-932"},
        {"getMachineID", [] { return C::getMachineID(); }, "apwbf-932"},
        {"getChannelId", [] { return std::to_string(C::getChannelId()); }, "0"},
        {"hasNetwork", [] { return text(C::hasNetwork()); }, "true"},
        {"invokeShare", none(&C::invokeShare), ""},
        {"isShowContact", [] { return text(C::isShowContact()); }, "true"},
        {"beginOrStopTime", none([] { C::beginOrStopTime(true); }), ""},
        {"isNewNotice", [] { return text(C::isNewNotice()); }, "true"},
        {"setNewNotice", none(&C::setNewNotice), ""},
        {"getIsOpenCloseComify", [] { return std::to_string(C::getIsOpenCloseComify()); }, "1"},
        {"ZvGame360Login", none(&C::ZvGame360Login), ""},
        {"onNeedLogout360", [] { return std::to_string(C::onNeedLogout360()); }, "0"},
        {"onLogout360", none(&C::onLogout360), ""},
        {"onDestroyActivity", none(&C::onDestroyActivity), ""},
        {"getPayType", [] { return std::to_string(C::getPayType()); }, "1"},
        {"callAndroidMethod",
         [] {
             // Starts non-empty so that the row shows the output being emptied on failure: a call
             // that left it alone would give "stale", not "".
             std::string out = "stale";
             C::callAndroidMethod(out, "copyToClipboard", "rSdf", "text", 3, 2.5);
             return out;
         },
         ""},
        // The logon's machine identifier comes from the bridge.
        {"CDeviceIdentity::getMachineID", [] { return CDeviceIdentity::getMachineID(); }, "apwbf-932"},
    };
}

// The expectation is non-fatal, so one wrong default does not hide the rows after it; the trace
// gives the name of the row that failed.
TEST_F(BridgeDefaultsTest, EveryOperationGivesItsDefault) {
    for (const DefaultCase& c : defaultCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
}

// Both starting values are needed: an operation that cleared the flag would pass unnoticed if it
// began false, and one that set it would if it began true.
TEST_F(BridgeDefaultsTest, NoOperationTouchesTheJavaCallFlag) {
    for (bool before : {false, true}) {
        for (const DefaultCase& c : defaultCases()) {
            SCOPED_TRACE(std::string(c.name) + (before ? " with the flag set" : ""));
            // Set again for each row, so a row that changed the flag does not make the next ones
            // fail.
            setJavaCall(before);
            c.call();
            EXPECT_EQ(isJavaCall(), before);
        }
    }
}

// A missing class and a missing method raise different Java errors, so the expected name depends
// on the run. Without a machine the name is not used.
TEST_F(BridgeDefaultsTest, WhatIsMissingIsLoggedAndCleared) {
    const char* missing = activity() == Activity::Absent ? "NoClassDefFoundError" : "NoSuchMethodError";
    for (const DefaultCase& c : defaultCases()) {
        SCOPED_TRACE(c.name);
        // Emptied before the call so that the last entry examined below comes from this row.
        log.clear();
        c.call();
        if (activity() == Activity::NoMachine) {
            EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
            EXPECT_EQ(getJavaVM(), nullptr);
        } else {
            // Fatal because back() on an empty vector is undefined; the remaining rows are then
            // not run.
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log.back().find(missing), std::string::npos) << log.back();
        }
    }
}

}  // namespace
