/*
 * Tests how the project settings are read from LayerCommon/project.plist into the single
 * CProjectDefine instance. GetProject creates the instance and reads the file on first use, so a
 * test first chooses the resource root and installs the log sink, then calls GetProject.
 * setProjectRelease drops the instance so that the next call reads again. Problems in the file
 * don't throw: they are logged by name and leave the project incomplete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace {

class ProjectDefineTest : public fishtest::EngineTest {
protected:
    // Call this before GetProject; an instance that already exists keeps the values it has read.
    void useData(const std::string& folder) {
        eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/app/" + folder);
        collectLogs();
    }
    // The complete file with one value replaced, written to this case's folder.
    void useValue(const std::string& key, const std::string& value) {
        std::ifstream in(FISH_TEST_DATA "/app/complete/LayerCommon/project.plist");
        std::stringstream file;
        file << in.rdbuf();
        const std::string text = file.str();
        std::smatch entry;
        // The pattern needs the string element directly after its key, with no white space between
        // them. Group 1 is the old value, and its position and length mark the part to replace.
        ASSERT_TRUE(std::regex_search(text, entry, std::regex("<key>" + key + "</key><string>([^<]*)<")))
            << key;
        // scratchDir has to end with a separator, because the same path serves as the resource
        // root below which LayerCommon is looked up.
        const std::string folder = scratchDir() + "LayerCommon";
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before anything reads it. The value goes in unescaped, so a new case with < or & would
        // have to bring it in XML form.
        std::ofstream(folder + "/project.plist")
            << text.substr(0, entry.position(1)) << value << text.substr(entry.position(1) + entry.length(1));
        eng::FileUtils::getInstance().setResourceRoot(scratchDir());
        collectLogs();
    }
    // The sink captures this and appends to logs, which is not emptied here; loops over several
    // cases clear it themselves.
    void collectLogs() {
        eng::Log::setSink(
            [this](eng::LogLevel, const std::string&, const std::string& text) { logs.push_back(text); });
    }
    bool logged(const std::string& word) const {
        for (const std::string& line : logs)
            if (line.find(word) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs;
};

TEST_F(ProjectDefineTest, ReadsEveryFieldOfACompleteFile) {
    useData("complete");
    CProjectDefine* project = GetProject();
    // Repeated calls return the same instance.
    EXPECT_EQ(GetProject(), project);
    EXPECT_TRUE(project->isComplete());
    EXPECT_NE(project->getDictionary(), nullptr);
    EXPECT_EQ(project->logonAddress, "127.0.0.1");
    EXPECT_EQ(project->logonPort, 4464u);
    EXPECT_EQ(project->compilation, "build-7");
    EXPECT_EQ(project->gameKindID, 2011);
    EXPECT_EQ(project->matchKindID, 5);  // 65541 kept in 16 bits
    EXPECT_EQ(project->currentKindID, 0);
    // Four version numbers are packed with the first in the highest byte: 6, 0, 3, 1 gives
    // 0x06000301.
    EXPECT_EQ(project->plazaVersion, 0x06000301u);
    EXPECT_EQ(project->gameClientVersion, 0x01020304u);  // 260 cut to its low 8 bits
    EXPECT_TRUE(logs.empty());

    // Without the release, GetProject would return the complete instance and never look at the
    // empty folder.
    setProjectRelease();
    useData("empty");
    EXPECT_FALSE(GetProject()->isComplete());  // a new instance reads the file again
}

TEST_F(ProjectDefineTest, ASetLogonServerHoldsAcrossRereadsAndLeavesTheRest) {
    useData("complete");
    CProjectDefine* project = GetProject();
    // The server set here overrides the one from the file, and has to survive the second read
    // below, which still fills the other fields.
    project->setLogonServer("10.0.0.9", 5001);
    EXPECT_EQ(project->logonAddress, "10.0.0.9");
    EXPECT_EQ(project->logonPort, 5001u);
    project->initProjectDefine();
    EXPECT_EQ(project->logonAddress, "10.0.0.9");
    EXPECT_EQ(project->logonPort, 5001u);
    EXPECT_EQ(project->compilation, "build-7");
    EXPECT_TRUE(project->isComplete());
}

// Both versions are parsed into the same four numbers, the plaza version first. A shorter client
// version replaces only the leading ones, so its low bytes 3 and 1 are carried over.
TEST_F(ProjectDefineTest, AShortSecondVersionKeepsTheFirstOnesNumbers) {
    useData("short_version");
    EXPECT_EQ(GetProject()->plazaVersion, 0x06050301u);
    EXPECT_EQ(GetProject()->gameClientVersion, 0x09080301u);
    int scratch[4] = {0, 0, 0, 0};
    EXPECT_EQ(packVersion("", scratch), std::nullopt);
    // Only the first number is given, and the three zeros already in scratch fill the rest.
    EXPECT_EQ(packVersion("2", scratch), 0x02000000u);
}

TEST_F(ProjectDefineTest, MissingPiecesAreLoggedByNameAndLeaveItIncomplete) {
    struct Case {
        const char* folder;
        const char* named;
    } cases[] = {
        {"empty", "project.plist"}, {"missing_key", "Match_KindID"}, {"missing_section", "Info_Logon"}};
    for (const Case& c : cases) {
        logs.clear();
        useData(c.folder);
        EXPECT_FALSE(GetProject()->isComplete()) << c.folder;
        EXPECT_TRUE(logged(c.named)) << c.folder;
        setProjectRelease();
    }
}

// These small readers share one signature, so that the table below can hold a pointer to the field
// each case looks at, with narrower fields widened to 32 bits.
uint32_t port(const CProjectDefine& p) {
    return p.logonPort;
}
uint32_t gameKind(const CProjectDefine& p) {
    return p.gameKindID;
}
uint32_t matchKind(const CProjectDefine& p) {
    return p.matchKindID;
}
uint32_t plaza(const CProjectDefine& p) {
    return p.plazaVersion;
}
uint32_t client(const CProjectDefine& p) {
    return p.gameClientVersion;
}

// A value must be a whole decimal number in range, with nothing before or after it: " 80", "12x"
// and "0x10" all fail. 4294967297 would become 1 if it were cut to 32 bits before the range check.
// A version may have one to four numbers, none of them empty, so "7,8" passes as 0x07080000 while
// "6,0,3," and a fifth number fail.
TEST_F(ProjectDefineTest, ANumberThatIsNotOneWholeInRangeLeavesItIncomplete) {
    struct Case {
        const char* key;
        const char* value;
        bool complete;
        uint32_t (*field)(const CProjectDefine&);
        uint32_t expected;  // when complete
    } cases[] = {
        {"Logon_Port", "0", true, port, 0},
        {"Logon_Port", "65535", true, port, 65535},
        {"Logon_Port", "", false, port, 0},
        {"Logon_Port", "abc", false, port, 0},
        {"Logon_Port", "12x", false, port, 0},
        {"Logon_Port", "-1", false, port, 0},
        {"Logon_Port", "65536", false, port, 0},
        {"Logon_Port", "70000", false, port, 0},
        {"Logon_Port", "4294967297", false, port, 0},
        {"Logon_Port", " 80", false, port, 0},
        {"Game_KindID", "65535", true, gameKind, 65535},
        {"Game_KindID", "", false, gameKind, 0},
        {"Game_KindID", "abc", false, gameKind, 0},
        {"Game_KindID", "12x", false, gameKind, 0},
        {"Game_KindID", "-2", false, gameKind, 0},
        {"Game_KindID", "4294967296", false, gameKind, 0},
        {"Match_KindID", "0x10", false, matchKind, 0},
        {"Version_Plaza", "7,8", true, plaza, 0x07080000},
        {"Version_Plaza", "", false, plaza, 0},
        {"Version_Plaza", "6,0,x,1", false, plaza, 0},
        {"Version_Plaza", "6,,3,1", false, plaza, 0},
        {"Version_Plaza", "6,-1,3,1", false, plaza, 0},
        {"Version_Plaza", "6,0,3,1x", false, plaza, 0},
        {"Version_Plaza", "6,0,3,1,9", false, plaza, 0},
        {"Version_Plaza", "6,0,3,", false, plaza, 0},
        {"Version_GameClient", "1,2,3,99999999999", false, client, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + "=\"" + c.value + "\"";
        // Both the logs and the instance must be fresh for each case, or a message or value from
        // the previous one could satisfy the checks.
        logs.clear();
        useValue(c.key, c.value);
        const CProjectDefine& project = *GetProject();
        EXPECT_EQ(project.isComplete(), c.complete) << name;
        if (c.complete) {
            EXPECT_EQ(c.field(project), c.expected) << name;
            EXPECT_TRUE(logs.empty()) << name;
        } else {
            // The message has to name the key, so that a bad entry can be found from the log.
            EXPECT_TRUE(logged(c.key)) << name;
        }
        setProjectRelease();
    }
}

}  // namespace
