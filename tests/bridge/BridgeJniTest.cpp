// The JNI underneath the bridge on a real Java virtual machine: exceptions, texts, threads,
// local references, the natives the Java side calls, and the Java-call flag.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeFixture.h"
#include "app/CAndroidClass.h"
#include "app/JavaCallFlag.h"
#include "app/JniCall.h"

namespace bridgetest {
namespace {

using jni::Returns;

// An object result is a local reference, so the caller must hold a LocalFrame. A frame opened in
// here would free the result before it could be used.
std::optional<jvalue> callFaults(const char* method, const char* signature, Returns returns,
                                 const std::string& text) {
    JNIEnv* env = jni::currentEnv();
    jni::JavaClass faults(env, "fishtest/Faults");
    jvalue arg{};
    arg.l = jni::newString(env, text);
    // The address of the single jvalue serves as an argument array of one element.
    return faults.call(faults.staticMethod(method, signature), nullptr, returns, &arg);
}

// activeCount covers the calling thread's own group and its subgroups; -1 stands for a failed
// call. Only differences between two counts mean anything, as the machine's other threads are
// included.
int threadsOfTheMainGroup() {
    JNIEnv* env = jni::currentEnv();
    jni::LocalFrame frame(env);
    jni::JavaClass thread(env, "java/lang/Thread");
    std::optional<jvalue> count =
        thread.call(thread.staticMethod("activeCount", "()I"), nullptr, Returns::Int);
    return count ? count->i : -1;
}

TEST_F(BridgeTest, AThrownExceptionIsClearedAndLoggedAndTheNextCallWorks) {
    JNIEnv* env = jni::currentEnv();
    jni::LocalFrame frame(env);
    // The empty optional is how a call reports that Java threw.
    EXPECT_FALSE(callFaults("fail", "(Ljava/lang/String;)Ljava/lang/String;", Returns::Object, "鱼跑了"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(logged("fishtest/Faults.fail: java.lang.IllegalStateException: 鱼跑了"))
        << testing::PrintToString(log);
    // JNI allows very few calls while an exception is pending, so an ordinary bridge call on the
    // same thread shows that it is really gone.
    EXPECT_NE(CAndroidClass::getUUID(), "apwbf-932");
}

TEST_F(BridgeTest, TextsCrossTheBoundaryUnchanged) {
    struct Case {
        std::string text;
        int units;  // UTF-16 units in Java
    };
    // JNI's own modified UTF-8 differs from the standard form in the last two cases: the fish,
    // four bytes in UTF-8, is a surrogate pair in Java, and a zero character is written as two
    // bytes. The explicit length 3 keeps the text from ending at that zero.
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"é", 1}, {"中文字", 3}, {"🐟", 2}, {std::string("a\0b", 3), 3},
    };
    JNIEnv* env = jni::currentEnv();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A frame for each case frees the echoed string before the next one.
        jni::LocalFrame frame(env);
        std::optional<jvalue> echoed =
            callFaults("echo", "(Ljava/lang/String;)Ljava/lang/String;", Returns::Object, c.text);
        ASSERT_TRUE(echoed);
        EXPECT_EQ(jni::toUtf8(env, static_cast<jstring>(echoed->l)), c.text);
        // The echo alone would miss an error that the way back undoes, so Java also counts the
        // units it received.
        std::optional<jvalue> units = callFaults("units", "(Ljava/lang/String;)I", Returns::Int, c.text);
        ASSERT_TRUE(units);
        EXPECT_EQ(units->i, c.units);
    }
}

TEST_F(BridgeTest, AThreadNotYetAttachedIsAttachedForTheCallAndDetachedWhenItEnds) {
    std::string uuid = CAndroidClass::getUUID();
    // Counted after the first bridge call, so that a thread started by that call would already be
    // included.
    int threads = threadsOfTheMainGroup();
    std::string fromThread;
    int threadsDuring = 0;
    std::thread worker([&] {
        // The worker's first bridge call has to attach it; the count that follows then sees one
        // thread more, for example 5 instead of 4.
        fromThread = CAndroidClass::getUUID();
        threadsDuring = threadsOfTheMainGroup();
    });
    // After the join the worker has ended and must be detached, so the count below is back at its
    // first value. The join also makes its results readable here.
    worker.join();
    EXPECT_EQ(fromThread, uuid);
    EXPECT_EQ(threadsDuring, threads + 1);
    EXPECT_EQ(threadsOfTheMainGroup(), threads);
}

TEST_F(BridgeTest, ManyCallsKeepNoLocalReferenceBehind) {
    // -Xcheck:jni warns (and the fixture fails the case) when a thread's local references
    // outgrow what was asked for; the main thread never returns to Java to free them.
    for (int i = 0; i < 100; ++i) {
        // One reference left behind by just one of these calls would add up to 100, well past the
        // 16 that JNI grants by default.
        CAndroidClass::getUUID();
        CAndroidClass::isNewNotice();
        CAndroidClass::getPayType();
        std::string out;
        CAndroidClass::callAndroidMethod(out, "copyToClipboard", "S", "复制");
        CAndroidClass::callAndroidMethod(out, "getClipboard", "r");
        // Takes the failing path, where the arguments and the exception object have to be released
        // as well.
        CAndroidClass::callAndroidMethod(out, "noSuchMethod", "rSS", "a", "b");
    }
}

TEST_F(BridgeTest, JavaCallCDeclaresTheThreeNatives) {
    JNIEnv* env = jni::currentEnv();
    jni::LocalFrame frame(env);
    jni::JavaClass calls(env, "com/norvo/vlake/bd/javaCallC");
    // This looks the method up by name and signature and does not call it.
    EXPECT_TRUE(calls.staticMethod("exitLobby", "()V"));
    EXPECT_TRUE(calls.staticMethod("exitGame", "()V"));
    EXPECT_TRUE(calls.staticMethod("loginToModeScene360", "(Ljava/lang/String;)V"));
}

TEST_F(BridgeTest, TheVisitorLoginAnswersZeroFromTheActivitysThread) {
    CAndroidClass::ZvGame360Login();
    // The answer arrives on another thread, so the case has to wait before it can look at it.
    std::vector<NativeCall> calls = waitForNatives(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "loginToModeScene360");
    // SetUp removed device.properties, so no partner account is set; the answer is then "0" and no
    // logout is needed.
    EXPECT_EQ(calls[0].text, "0");
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(CAndroidClass::onNeedLogout360(), 0);
}

TEST_F(BridgeTest, APartnerLoginAnswersWithTheAccountAndLogsOutThroughExitLobby) {
    // Must be written before the login, which takes the account from it.
    writeFile(dataFile("device.properties"), "partnerAccount=玩家一号\n");
    CAndroidClass::ZvGame360Login();
    std::vector<NativeCall> calls = waitForNatives(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "玩家一号");
    EXPECT_EQ(CAndroidClass::onNeedLogout360(), 1);

    CAndroidClass::onLogout360();
    // The count runs from the start of the case, so 2 means the login's answer plus the logout,
    // which is at index 1.
    calls = waitForNatives(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "exitLobby");
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());
    EXPECT_EQ(CAndroidClass::onNeedLogout360(), 0);
}

TEST_F(BridgeTest, FinishingTheActivityQuitsThroughExitGame) {
    CAndroidClass::onDestroyActivity();
    std::vector<NativeCall> calls = waitForNatives(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "exitGame");
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

// The name only labels a failure; the call drops its result, because these cases look at nothing
// but the flag.
struct FlagCase {
    const char* name;
    std::function<void()> call;
};

std::vector<FlagCase> readingCalls() {
    return {
        {"getUUID", [] { CAndroidClass::getUUID(); }},
        {"getMachineID", [] { CAndroidClass::getMachineID(); }},
        {"androidVisitorName", [] { CAndroidClass::androidVisitorName(); }},
        {"getChannelId", [] { CAndroidClass::getChannelId(); }},
        {"hasNetwork", [] { CAndroidClass::hasNetwork(); }},
        {"isShowContact", [] { CAndroidClass::isShowContact(); }},
        {"isNewNotice", [] { CAndroidClass::isNewNotice(); }},
        {"setNewNotice", [] { CAndroidClass::setNewNotice(); }},
        {"getIsOpenCloseComify", [] { CAndroidClass::getIsOpenCloseComify(); }},
        {"onNeedLogout360", [] { CAndroidClass::onNeedLogout360(); }},
    };
}

// Held to the same rule as the reading calls: the flag must come out as it went in.
std::vector<FlagCase> unmarkedCalls() {
    return {
        {"versionName", [] { CAndroidClass::versionName(); }},
        {"beginOrStopTime", [] { CAndroidClass::beginOrStopTime(false); }},
        {"getPayType", [] { CAndroidClass::getPayType(); }},
        {"callAndroidMethod",
         [] {
             std::string out;
             CAndroidClass::callAndroidMethod(out, "getClipboard", "r");
         }},
    };
}

TEST_F(BridgeTest, CallsThatOnlyReadLeaveTheJavaCallFlagAsItWas) {
    // Both starting values are needed: from false alone a call that clears the flag would go
    // unnoticed, from true alone one that sets it. With 10 and 4 calls this makes 28 checks.
    for (bool before : {false, true}) {
        for (const std::vector<FlagCase>& calls : {readingCalls(), unmarkedCalls()}) {
            for (const FlagCase& c : calls) {
                SCOPED_TRACE(std::string(c.name) + (before ? " with the flag set" : ""));
                // Set anew before each call, so one that changes the flag cannot spoil the check
                // of the next.
                setJavaCall(before);
                c.call();
                EXPECT_EQ(isJavaCall(), before);
            }
        }
    }
}

TEST_F(BridgeTest, CallsThatOpenSomethingOnTheJavaSideLeaveTheJavaCallFlagSet) {
    const FlagCase calls[] = {
        {"notice", [] { CAndroidClass::notice(); }},
        {"invokeShare", [] { CAndroidClass::invokeShare(); }},
        {"ZvGame360Login", [] { CAndroidClass::ZvGame360Login(); }},
        {"onLogout360", [] { CAndroidClass::onLogout360(); }},
        {"onDestroyActivity", [] { CAndroidClass::onDestroyActivity(); }},
    };
    for (const FlagCase& c : calls) {
        SCOPED_TRACE(c.name);
        // Cleared each time, otherwise the flag left by the previous call would let this one pass.
        setJavaCall(false);
        c.call();
        EXPECT_TRUE(isJavaCall());
    }
    waitForNatives(2);  // the login's answer and the quit, before the next case
}

}  // namespace
}  // namespace bridgetest
