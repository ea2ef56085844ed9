#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProjectDefine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"

namespace {

class ProjectDefineTest : public fishtest::EngineTest {
protected:
    void useData(const std::string& folder) {
        eng::FileUtils::getInstance().setResourceRoot(FISH_TEST_DATA "/app/" + folder);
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
    EXPECT_EQ(GetProject(), project);
    EXPECT_TRUE(project->isComplete());
    EXPECT_NE(project->getDictionary(), nullptr);
    EXPECT_EQ(project->logonAddress, "127.0.0.1");
    EXPECT_EQ(project->logonPort, 70000u);
    EXPECT_EQ(project->logonPort & 0xFFFF, 4464u);
    EXPECT_EQ(project->compilation, "build-7");
    EXPECT_EQ(project->gameKindID, 2011);
    EXPECT_EQ(project->matchKindID, 5);  // 65541 kept in 16 bits
    EXPECT_EQ(project->currentKindID, 0);
    EXPECT_EQ(project->plazaVersion, 0x06000301u);
    EXPECT_EQ(project->gameClientVersion, 0x01020304u);  // 260 cut to its low 8 bits
    EXPECT_TRUE(logs.empty());

    setProjectRelease();
    useData("empty");
    EXPECT_FALSE(GetProject()->isComplete());  // a new instance reads the file again
}

TEST_F(ProjectDefineTest, ASetLogonServerHoldsAcrossRereadsAndLeavesTheRest) {
    useData("complete");
    CProjectDefine* project = GetProject();
    project->setLogonServer("10.0.0.9", 5001);
    EXPECT_EQ(project->logonAddress, "10.0.0.9");
    EXPECT_EQ(project->logonPort, 5001u);
    project->initProjectDefine();
    EXPECT_EQ(project->logonAddress, "10.0.0.9");
    EXPECT_EQ(project->logonPort, 5001u);
    EXPECT_EQ(project->compilation, "build-7");
    EXPECT_TRUE(project->isComplete());
}

TEST_F(ProjectDefineTest, AShortSecondVersionKeepsTheFirstOnesNumbers) {
    useData("short_version");
    EXPECT_EQ(GetProject()->plazaVersion, 0x06050301u);
    EXPECT_EQ(GetProject()->gameClientVersion, 0x09080301u);
    int scratch[4] = {0, 0, 0, 0};
    EXPECT_EQ(packVersion("", scratch), 0u);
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

}  // namespace
