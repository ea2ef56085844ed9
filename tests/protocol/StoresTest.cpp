/*
 * Writes entries into the task, property and game data stores and checks what their getters give
 * back. The task and property tests each build a local manager, so they share no state. The
 * CGameData tests go through getInstance() under a fixture whose clock they move by hand. Room
 * lookups read server records that must first be put into the frame manager, while room limits are
 * added to CGameData itself.
 */
#include <gtest/gtest.h>

#include "ProtocolFixture.h"
#include "engine/base/Log.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CPropertyManager.h"
#include "protocol/CSpriteData.h"
#include "protocol/CTaskManager.h"

namespace {

stUserTaskCfgItem taskCfg(uint32_t target) {
    stUserTaskCfgItem item{};
    item.dwTargetCount = target;
    return item;
}

// Index 32 is the terminator, so the other elements carry the character and two digests differ
// whenever their characters do.
CGameData::Digest digestOf(char16_t first) {
    CGameData::Digest digest{};
    digest.fill(first);
    digest[32] = 0;
    return digest;
}

}  // namespace

TEST(TaskManager, ListsComeInKeyOrderAndFilterByServer) {
    CTaskManager tasks;
    tasks.SetTaskCfg(7, 3, taskCfg(1));
    tasks.SetTaskCfg(2, 0, taskCfg(2));
    // Added after server 3 but expected before it, so the result cannot simply follow insertion
    // order.
    tasks.SetTaskCfg(7, -5, taskCfg(3));
    tasks.SetTaskCfg(2, 0, taskCfg(4));  // overwrites
    std::vector<stUserTaskCfgItemWithKey> all;
    // Here -1 means every server, although negative server IDs such as -5 are also valid keys.
    tasks.GetTaskCfgList(-1, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(+all[0].key.dwTaskID, 2u);
    EXPECT_EQ(+all[0].item.dwTargetCount, 4u);
    EXPECT_EQ(+all[1].key.nServerID, -5);  // signed order within task 7
    EXPECT_EQ(+all[2].key.nServerID, 3);
    std::vector<stUserTaskCfgItemWithKey> lobby;
    // 0 is a real filter value, unlike -1: it matches only the entry stored under task 2, server
    // 0.
    tasks.GetTaskCfgList(0, lobby);
    ASSERT_EQ(lobby.size(), 1u);
    stUserTaskStatusItem status{};
    // Configuring a task does not create a status for it.
    EXPECT_FALSE(tasks.GetTaskStatus(2, 0, status));
}

TEST(PropertyManager, CountsPricesAndRecords) {
    CPropertyManager properties;
    properties.AddToUserBackPack(5, 3);
    properties.AddToUserBackPack(5, 2);
    properties.SetPropertyCount(6, 0);
    EXPECT_EQ(properties.GetPropertyCount(5), 5u);
    EXPECT_EQ(properties.GetPropertyCount(6), 0u);
    EXPECT_EQ(properties.GetPropertyCount(99), 0u);
    tagPropertyInfoEx first{};
    first.wPropertyID = 4;
    first.lPrice = 100;
    tagPropertyInfoEx second = first;
    second.lPrice = 250;
    EXPECT_EQ(properties.AddToPropertyConfig(first), 1u);
    // The same property ID replaces the earlier row, so the returned size stays 1 and the price
    // becomes 250.
    EXPECT_EQ(properties.AddToPropertyConfig(second), 1u);
    EXPECT_EQ(properties.GetPropertyPrice(4), 250);
    // Property 5 has a count but no configuration; -1 marks the unknown price, where an unknown
    // count reads as 0.
    EXPECT_EQ(properties.GetPropertyPrice(5), -1);
    EXPECT_EQ(properties.AddToPrizeClaimRecords(tagPrizeClaimRecord{}), 1u);
}

class GameDataTest : public prototest::ProtocolTest {};

TEST_F(GameDataTest, BackgroundLimitIsSixHundredSeconds) {
    CGameData* data = CGameData::getInstance();
    EXPECT_FALSE(data->ReachBgTimeMax());
    data->setInBgFlg(true);
    clock.advanceSeconds(599);
    EXPECT_FALSE(data->ReachBgTimeMax());
    // The limit is inclusive: 599 seconds is still below it, 600 reaches it.
    clock.advanceSeconds(1);
    EXPECT_TRUE(data->ReachBgTimeMax());
    data->setInBgFlg(false);
    EXPECT_FALSE(data->ReachBgTimeMax());
}

TEST_F(GameDataTest, LogonTypeSelectsThePasswordAndNicknameSlots) {
    CGameData* data = CGameData::getInstance();
    data->setLogonType(3);
    data->setPasswordMd5(digestOf(u'V'));
    EXPECT_EQ(data->getPasswordMd5(), digestOf(u'V'));
    // Type 1 reads a different slot from type 3, and that slot is still empty.
    data->setLogonType(1);
    EXPECT_EQ(data->getPasswordMd5(), CGameData::Digest{});
    data->setPasswordMd5(digestOf(u'A'));
    // Type 0 shares the slot written under type 3, while getAccountPasswordMd5() returns the type
    // 1 slot whatever the current type is.
    data->setLogonType(0);
    EXPECT_EQ(data->getPasswordMd5(), digestOf(u'V'));
    EXPECT_EQ(data->getAccountPasswordMd5(), digestOf(u'A'));
}

TEST_F(GameDataTest, RoomLookupsSearchTheServerList) {
    auto server = [](uint16_t kind, uint16_t id, uint16_t port, const std::string& name) {
        tagGameServer record{};
        record.wKindID = kind;
        record.wServerID = id;
        record.wServerPort = port;
        record.szServerName = toWireText<32>(name);
        return eng::RefPtr<CSpriteData>(
            CSpriteData::spriteData(&record, sizeof(record), kDataTypeGameServer));
    };
    GetFrameManager()->addManagerArray(
        {server(310, 1, 9001, "新手"), server(311, 2, 9002, "比赛"), server(310, 3, 9003, "新手")}, true);
    CGameData* data = CGameData::getInstance();
    tagGameServer found{};
    // Position 2 is the second room of kind 310 in list order, server 3; the server of kind 311
    // between them is not counted.
    EXPECT_TRUE(data->getRoomByKind(found, 310, 2));
    EXPECT_EQ(+found.wServerID, 3);
    // Position 0 also yields the first match.
    EXPECT_TRUE(data->getRoomByKind(found, 310, 0));
    EXPECT_EQ(+found.wServerID, 1);
    EXPECT_FALSE(data->getRoomByKind(found, 311, 2));
    // This index counts from zero, so 1 is the second match, unlike the position passed to
    // getRoomByKind().
    EXPECT_TRUE(data->getRoomByKindAndName(found, 310, "新手", 1));
    EXPECT_EQ(+found.wServerID, 3);
    EXPECT_TRUE(data->getRoomByKindAndPort(found, 311, 9002));
    uint16_t id = 0;
    EXPECT_TRUE(data->getRoomIdByName("比赛", id));
    EXPECT_EQ(id, 2);

    // A server without a limit keeps the previous limit and logs its id.
    std::vector<std::string> lines;
    eng::Log::setSink(
        [&](eng::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    // The sink is already in place, so the final comparison also proves that selecting server 1,
    // which has a limit, logs nothing.
    data->addRoomLimit(tagRoomLimit{1, 100, 0});
    tagGameServer first{};
    data->getRoomByServerId(first, 1);
    data->setCurGameRoom(first);
    EXPECT_EQ(+data->getCurRoomLimit().lMinEnterScore, 100);
    data->getRoomByServerId(found, 3);
    data->setCurGameRoom(found);
    EXPECT_EQ(+data->getCurRoomLimit().lMinEnterScore, 100);
    EXPECT_EQ(+data->getCurGameRoom().wServerID, 3);
    EXPECT_EQ(lines, std::vector<std::string>{"no room limit found for 3"});
}
