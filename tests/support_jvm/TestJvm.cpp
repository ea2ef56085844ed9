/*
 * Starts the one Java virtual machine of the test process, keeps what it prints and gives it a
 * temporary data folder. The machine, its output and the folder name sit in function statics, so
 * they are created on first use and shared by all cases.
 */
#include "support_jvm/TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "app/JniCall.h"
#include "host/jvm/InProcessJvm.h"

namespace fishtest {

namespace {

struct Printed {
    std::mutex mutex;
    std::string text;
};

// Process-wide as the machine is: it lives until the process ends.
Printed& printed() {
    static Printed p;
    return p;
}

// Formats twice: the first pass measures, on a copy because reading a va_list uses it up, and the
// second writes. For "abc" the size is 3 and the buffer 4, and pop_back drops the terminator.
jint keepPrinted(FILE*, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return size;
    std::string line(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, args);
    line.pop_back();
    std::lock_guard<std::mutex> lock(printed().mutex);
    printed().text += line;
    return size;
}

std::string makeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fishjvm-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void removeDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(TestJvm::dataFolder(), ignored);
}

struct Started {
    std::string classPath;
    JavaVM* vm = nullptr;
};

Started& started() {
    static Started s;
    return s;
}

}  // namespace

const std::string& TestJvm::dataFolder() {
    static const std::string folder = makeDataFolder();
    return folder;
}

JavaVM* TestJvm::start(const std::string& classPath, const std::vector<std::string>& classes) {
    Started& s = started();
    // A later call gets the running machine. Its class path must match, while its class list is
    // not looked at.
    if (s.vm) {
        EXPECT_EQ(s.classPath, classPath) << "one process has one Java virtual machine";
        return s.vm;
    }
    fishhost::JvmOptions options;
    options.classPath = classPath;
    options.dataFolder = dataFolder();
    options.assetsFolder = FISH_ASSET_PACK;
    options.classes = classes;
    // Makes the machine check JNI calls and print its complaints, which warningCount() then finds
    // in the output.
    options.extra = {"-Xcheck:jni"};
    options.print = &keepPrinted;
    std::string error;
    if (!fishhost::InProcessJvm::start(options, &error)) {
        ADD_FAILURE() << error << "\n" << output();
        return nullptr;
    }
    // Registered after dataFolder() has built its static string. Exit handlers and destructors run
    // in reverse order, so the string still exists when the folder is removed.
    std::atexit(&removeDataFolder);
    s.classPath = classPath;
    s.vm = fishhost::InProcessJvm::vm();
    return s.vm;
}

std::string TestJvm::output() {
    std::lock_guard<std::mutex> lock(printed().mutex);
    return printed().text;
}

int TestJvm::warningCount() {
    std::string text = output();
    int count = 0;
    // Counts occurrences, not lines: a line with both marks adds two.
    for (const char* mark : {"WARNING", "FATAL ERROR"})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) ++count;
    return count;
}

void TestJvm::setProperty(const std::string& name, const std::string& value) {
    JNIEnv* env = jni::currentEnv();
    ASSERT_NE(env, nullptr);
    // Releases the local references made below when the function returns.
    jni::LocalFrame frame(env);
    jni::JavaClass system(env, "java/lang/System");
    jni::Method set =
        system.staticMethod("setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jvalue args[2];
    args[0].l = jni::newString(env, name);
    args[1].l = jni::newString(env, value);
    ASSERT_TRUE(system.call(set, nullptr, jni::Returns::Object, args).has_value());
}

}  // namespace fishtest
