/*
 * Ties each test case to the process's one Java machine and checks afterwards that the case left
 * it in order. SetUp starts or reuses the machine, notes its warning count, deletes leftover files
 * and binds three test natives. Java may call those from another thread, so they append to a
 * mutex-guarded list that waitForNatives blocks on. TearDown restores the data folder before it
 * looks for a pending exception or new warnings. The free functions read and write files, look up
 * the pack's settings and query the activity.
 */
#include "BridgeFixture.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "app/JniCall.h"
#include "engine/base/Log.h"
#include "host/jvm/InProcessJvm.h"
#include "support_jvm/TestJvm.h"

namespace bridgetest {

namespace {

constexpr const char* kActivity = "com/norvo/vlake/bd/GameActivity";
// What cases write into the data folder; the identity stays, as an installation's does.
const char* const kCaseFiles[] = {"device.properties", "notice.txt", "notice.seen", "clipboard.txt"};

// The mutex guards calls; called is signalled after each append.
struct Natives {
    std::mutex mutex;
    std::condition_variable called;
    std::vector<NativeCall> calls;
};

// Process-wide, and never destroyed: the activity's own thread may call a native until
// the process ends.
Natives& natives() {
    static Natives* n = new Natives;
    return *n;
}

void record(std::string name, std::string text) {
    std::lock_guard<std::mutex> lock(natives().mutex);
    // Runs inside the native, so the id is that of the thread Java called from.
    natives().calls.push_back({std::move(name), std::move(text), std::this_thread::get_id()});
    natives().called.notify_all();
}

void JNICALL exitLobby(JNIEnv*, jclass) {
    record("exitLobby", "");
}
void JNICALL exitGame(JNIEnv*, jclass) {
    record("exitGame", "");
}
void JNICALL loginToModeScene360(JNIEnv* env, jclass, jstring account) {
    record("loginToModeScene360", jni::toUtf8(env, account));
}

void registerTestNatives() {
    JNIEnv* env = jni::currentEnv();
    ASSERT_NE(env, nullptr);
    // The frame releases the class reference on return; the registration outlives it.
    jni::LocalFrame frame(env);
    jclass calls = env->FindClass("com/norvo/vlake/bd/javaCallC");
    ASSERT_NE(calls, nullptr);
    JNINativeMethod methods[] = {
        {const_cast<char*>("exitLobby"), const_cast<char*>("()V"), reinterpret_cast<void*>(&exitLobby)},
        {const_cast<char*>("exitGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&exitGame)},
        {const_cast<char*>("loginToModeScene360"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&loginToModeScene360)},
    };
    // Registering again just rebinds the methods, so doing this for each case is fine. The 3 must
    // match the array's length.
    ASSERT_EQ(env->RegisterNatives(calls, methods, 3), JNI_OK);
}

}  // namespace

void BridgeTest::SetUp() {
    EngineTest::SetUp();
    std::string classPath = std::string(FISH_JAVA_CLASSES) + ":" + FISH_TEST_JAVA_CLASSES;
    ASSERT_NE(
        fishtest::TestJvm::start(classPath, {kActivity, "com/norvo/vlake/bd/javaCallC", "fishtest/Faults"}),
        nullptr);
    // Taken after the start, so only warnings from here on count against the case, those of
    // registering the natives included.
    warningsBefore_ = fishtest::TestJvm::warningCount();
    for (const char* name : kCaseFiles) std::filesystem::remove(dataFile(name));
    registerTestNatives();
    {
        // waitForNatives counts from the start of the case, so earlier calls must go.
        std::lock_guard<std::mutex> lock(natives().mutex);
        natives().calls.clear();
    }
    // The sink captures this fixture and is usable only as long as it lives.
    eng::Log::setSink(
        [this](eng::LogLevel, const std::string&, const std::string& text) { log.push_back(text); });
}

void BridgeTest::TearDown() {
    fishtest::TestJvm::setProperty(fishhost::kDataFolderProperty, fishtest::TestJvm::dataFolder());
    JNIEnv* env = jni::currentEnv();
    EXPECT_FALSE(env && env->ExceptionCheck());
    EXPECT_EQ(fishtest::TestJvm::warningCount(), warningsBefore_) << fishtest::TestJvm::output();
    EngineTest::TearDown();
}

std::string BridgeTest::dataFile(const std::string& name) {
    return fishtest::TestJvm::dataFolder() + "/" + name;
}

bool BridgeTest::logged(const std::string& text) const {
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<NativeCall> BridgeTest::waitForNatives(size_t count) {
    std::unique_lock<std::mutex> lock(natives().mutex);
    // The condition is tested before waiting, so earlier calls are not missed. On timeout the
    // shorter list is returned, which is why callers check its size.
    natives().called.wait_for(lock, std::chrono::seconds(20),
                              [count] { return natives().calls.size() >= count; });
    return natives().calls;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text can be read back as
    // soon as this returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::string packSetting(const std::string& key) {
    std::istringstream lines(readFile(std::string(FISH_ASSET_PACK) + "/device.properties"));
    // The key must start the line and be followed by the equals sign: payType finds "payType=6"
    // and gives "6", but passes over "payTypes=6". The first match wins.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    ADD_FAILURE() << "the pack's device.properties has no " << key;
    return {};
}

bool activityBool(const char* method) {
    JNIEnv* env = jni::currentEnv();
    jni::LocalFrame frame(env);
    jni::JavaClass activity(env, kActivity);
    std::optional<jvalue> self =
        activity.call(activity.staticMethod("getInstance", "()Lcom/norvo/vlake/bd/GameActivity;"), nullptr,
                      jni::Returns::Object);
    std::optional<jvalue> answer =
        activity.call(activity.method(method, "()Z"), self ? self->l : nullptr, jni::Returns::Boolean);
    // A call without an answer fails the case and then counts as false.
    EXPECT_TRUE(answer.has_value()) << method;
    return answer && answer->z == JNI_TRUE;
}

}  // namespace bridgetest
