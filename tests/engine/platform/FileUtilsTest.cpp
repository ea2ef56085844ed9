/*
 * Checks how a file name becomes a full path, how reads and writes behave on top of that lookup,
 * and how many log lines failures leave. The fixture points the resource root at the test data and
 * counts log lines through its own sink. Cases then change the search paths, the root or the
 * writable folder on the one shared FileUtils, so the setup sets the root anew.
 */
#include "engine/platform/FileUtils.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "support/EngineTest.h"

namespace {

using eng::FileUtils;

class FileUtilsTest : public fishtest::EngineTest {
protected:
    // Created after the fixture's reset, in the case itself.
    static FileUtils& utils() { return FileUtils::getInstance(); }
    void SetUp() override {
        EngineTest::SetUp();
        // Only the number of lines counts, not their wording. The sink goes in before the root is
        // set, so a line logged by that call would count too.
        eng::Log::setSink([this](eng::LogLevel, const std::string&, const std::string&) { ++logLines; });
        FileUtils::getInstance().setResourceRoot(root);
    }

    const std::string root = std::string(FISH_TEST_DATA) + "/platform/search";
    int logLines = 0;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    // One folder is given without a slash and one with it; both must come back ending in one.
    utils().setSearchPaths({"first", "second/"});
    EXPECT_EQ(utils().getSearchPaths(), (std::vector<std::string>{"first/", "second/"}));
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"both.txt", root + "/first/both.txt"},
        {"only_second.txt", root + "/second/only_second.txt"},
        {"at_root.txt", root + "/at_root.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(utils().fullPathForFilename(c.name), c.expected) << c.name;
    // The folder is already second in the list, but adding it with true puts it ahead of first/.
    // The lookup of both.txt just above gave first/, so that answer must not stick.
    utils().addSearchPath("second", true);
    EXPECT_EQ(utils().getStringFromFile("both.txt"), "second");
    EXPECT_EQ(logLines, 0);
}

TEST_F(FileUtilsTest, AbsoluteNamesAreUsedAsTheyAre) {
    std::string absolute = root + "/second/both.txt";
    EXPECT_EQ(utils().fullPathForFilename(absolute), absolute);
    EXPECT_TRUE(utils().isFileExist(absolute));
    EXPECT_EQ(utils().getStringFromFile(absolute), "second");
}

// A full path found under a relative root names the same file when looked up again.
TEST_F(FileUtilsTest, RelativeRootGivesFullPathsThatReadAgain) {
    // The working directory belongs to the whole process, so it is changed only around
    // setResourceRoot and put back at once. The lookups below run from the old directory and work
    // only if the root was made absolute when it was set.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::string(FISH_TEST_DATA) + "/platform");
    utils().setResourceRoot("./search/../search");
    std::filesystem::current_path(before);
    EXPECT_EQ(utils().getResourceRoot(), root + "/");
    const std::string found = utils().fullPathForFilename("at_root.txt");
    EXPECT_EQ(found, root + "/at_root.txt");
    EXPECT_EQ(utils().getStringFromFile(found), utils().getStringFromFile("at_root.txt"));
    // Two failed reads would both be empty and compare equal above, so the content is checked too.
    EXPECT_FALSE(utils().getStringFromFile(found).empty());
    EXPECT_EQ(logLines, 0);
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyResultsAndLogs) {
    EXPECT_EQ(utils().fullPathForFilename("nowhere.txt"), "");
    EXPECT_FALSE(utils().isFileExist("nowhere.txt"));
    EXPECT_FALSE(utils().isFileExist("first"));  // a folder is not a file
    EXPECT_TRUE(utils().getFileData("nowhere.txt").empty());
    EXPECT_EQ(utils().getStringFromFile(""), "");
    // Five calls fail but three lines are logged, so at least two of them stay silent.
    EXPECT_EQ(logLines, 3);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    auto folder = std::filesystem::temp_directory_path() / ("fish_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Neither folder exists at this point, so both levels have to be created.
    utils().setWritablePath((folder / "nested").string());
    const std::string& writable = utils().getWritablePath();
    EXPECT_EQ(writable.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(writable));

    const std::string text = "new content";
    ASSERT_TRUE(
        utils().writeFileAtomically("out.txt", {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
    // The full path names the same file as the bare name above. One byte replaces eleven, so
    // reading back exactly "x" shows that no tail of the old text is left.
    ASSERT_TRUE(
        utils().writeFileAtomically(writable + "out.txt", {reinterpret_cast<const uint8_t*>("x"), 1}));
    EXPECT_EQ(utils().getStringFromFile(writable + "out.txt"), "x");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(writable)) ++entries;
    EXPECT_EQ(entries, 1);
    // Folders below the writable path are not created for a write; it fails instead.
    EXPECT_FALSE(utils().writeFileAtomically(writable + "missing/dir/out.txt", {}));
    std::filesystem::remove_all(folder);
}

}  // namespace
