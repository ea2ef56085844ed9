/*
 * Checks that settings reach the disk as they are set, come back after a restart and give defaults
 * when the file is missing or broken. A restart is simulated by resetting the engine's singletons
 * and pointing the new ones at the same temporary folder. Cases also change that folder behind the
 * object's back, by planting broken files or deleting it, to see how loading and saving cope.
 */
#include "engine/platform/UserDefault.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using eng::UserDefault;

class UserDefaultTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder name depends on the process id alone, so cases in one process share it and
        // must start by clearing it.
        fs::remove_all(folder);
        eng::Log::setSink([this](eng::LogLevel, const std::string&, const std::string&) { ++logLines; });
        useFolder();
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(folder);
    }

    void useFolder() { eng::FileUtils::getInstance().setWritablePath(folder.string()); }
    // What a new process sees: fresh singletons reading the same folder.
    UserDefault& restart() {
        // The reset comes first, and the sink and folder are set again before the settings are
        // fetched, so that loading finds the right file and its complaints are counted. References
        // obtained before a restart must not be used after it.
        fishtest::resetProcess();
        eng::Log::setSink([this](eng::LogLevel, const std::string&, const std::string&) { ++logLines; });
        useFolder();
        return UserDefault::getInstance();
    }
    void writeFile(const std::string& text) {
        fs::create_directories(folder);
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // when the helper returns.
        std::ofstream(folder / UserDefault::kFileName) << text;
    }

    const fs::path folder = fs::temp_directory_path() / ("fish_settings_" + std::to_string(::getpid()));
    int logLines = 0;
};

TEST_F(UserDefaultTest, ValuesSurviveARestartWithoutFlush) {
    UserDefault& settings = UserDefault::getInstance();
    EXPECT_EQ(settings.getFilePath(), (folder / UserDefault::kFileName).string());
    settings.setFloatForKey("MusicVolume", 1.8f);
    settings.setIntegerForKey("BuyLockFProperty_7", 1);
    settings.setBoolForKey("flag", true);
    // Outer spaces, markup characters, quotes and non-ASCII text have to survive being stored as
    // XML.
    settings.setStringForKey("sameDayTime", " 2026<&>\"12\" 鱼 ");
    settings.setDoubleForKey("precise", 0.1);
    settings.setStringForKey("empty", "");

    UserDefault& again = restart();
    EXPECT_FLOAT_EQ(again.getFloatForKey("MusicVolume"), 1.8f);
    EXPECT_EQ(again.getIntegerForKey("BuyLockFProperty_7"), 1);
    EXPECT_TRUE(again.getBoolForKey("flag"));
    EXPECT_EQ(again.getStringForKey("sameDayTime"), " 2026<&>\"12\" 鱼 ");
    // Compared exactly: the stored text needs enough digits to give back the same double.
    EXPECT_EQ(again.getDoubleForKey("precise"), 0.1);
    // A stored empty string is not a missing key, so the default "x" is not used.
    EXPECT_EQ(again.getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaultTest, MissingKeysAndOtherTypesGiveDefaultsOrConversions) {
    UserDefault& settings = UserDefault::getInstance();
    settings.setFloatForKey("MusicVolume", 1.8f);
    settings.setStringForKey("word", "abc");
    EXPECT_EQ(settings.getIntegerForKey("NewbieGuideFlag"), 0);
    EXPECT_EQ(settings.getIntegerForKey("NewbieGuideFlag", 5), 5);
    EXPECT_FLOAT_EQ(settings.getFloatForKey("EffectVolume", 0.5f), 0.5f);
    EXPECT_EQ(settings.getStringForKey("none", "fallback"), "fallback");
    EXPECT_EQ(settings.getIntegerForKey("MusicVolume"), 1);
    EXPECT_EQ(settings.getIntegerForKey("word", 9), 9);
    EXPECT_TRUE(settings.getBoolForKey("word", true));
}

TEST_F(UserDefaultTest, CorruptOrMissingFileGivesDefaults) {
    // The first text holds a readable entry a = 1 before it breaks off. Getting 3 shows that
    // nothing is kept from a half-read document.
    const std::string files[] = {"<userDefault><entry key=\"a\">1</entry>", "\x01\x02garbage", "<other/>"};
    for (const std::string& text : files) {
        fishtest::resetProcess();
        useFolder();
        // The file must be in place before the first getInstance below, which loads it.
        writeFile(text);
        logLines = 0;
        eng::Log::setSink([this](eng::LogLevel, const std::string&, const std::string&) { ++logLines; });
        EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("a", 3), 3) << text;
        EXPECT_EQ(logLines, 1) << text;
        UserDefault::getInstance().setIntegerForKey("a", 4);  // a corrupt file is replaced on the next change
        EXPECT_EQ(restart().getIntegerForKey("a"), 4) << text;
    }
    fs::remove_all(folder);
    EXPECT_EQ(restart().getIntegerForKey("a", 3), 3);
}

TEST_F(UserDefaultTest, ReplaceIsAtomicAndFailuresAreRetriedByFlush) {
    UserDefault& settings = UserDefault::getInstance();
    settings.setIntegerForKey("a", 1);
    // A stale temporary from a crash mid-write does not matter and is overwritten.
    writeFile("");
    // Saving has to replace this file and rename it away, since the listing below allows the
    // settings file alone.
    std::ofstream(folder / (std::string(UserDefault::kFileName) + ".tmp")) << "partial";
    settings.setIntegerForKey("a", 2);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{UserDefault::kFileName});

    fs::remove_all(folder);  // writes now fail: the change stays pending
    settings.setIntegerForKey("a", 3);
    // The failed save is tried again and fails again. Once the folder is back, flush succeeds
    // without another set call, and the restart reads 3.
    EXPECT_FALSE(settings.flush());
    fs::create_directories(folder);
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(restart().getIntegerForKey("a"), 3);
}

}  // namespace
