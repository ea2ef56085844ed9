/*
 * Tests the user items, the registry that holds them, the typed data arrays, attached objects and
 * the lock screen's time limit. Items are built from raw user-enter bytes, as a packet would
 * deliver them, and then given to the frame manager. Lookups by chair and for the own user also
 * depend on the table and user id set on the hub, so the tests change those between checks.
 */
#include <gtest/gtest.h>

#include "Bytes.h"
#include "ProtocolFixture.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CSpriteUser.h"
#include "support/FrameLoop.h"

using prototest::Bytes;

namespace {

// A user-enter record: the 49-byte head, then the given blocks.
Bytes userEnter(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status = 2,
                uint32_t experience = 0) {
    Bytes bytes;
    // This line writes 4+4+2+4+1+1+2+2+1+8 = 29 bytes and the five 32-bit values below add 20,
    // which makes the 49-byte head. A test that passes 48 bytes is therefore one byte short of it.
    bytes.u32(1000 + userId).u32(userId).u16(3).u32(0).u8(1).u8(0).u16(table).u16(chair).u8(status).i64(5000);
    bytes.u32(1).u32(2).u32(3).u32(4).u32(experience);
    return bytes;
}

eng::RefPtr<CSpriteUser> userFrom(const Bytes& record) {
    return CSpriteUser::spriteUserWithUserInfo(record.vec().data(), record.size());
}

eng::RefPtr<CSpriteData> record(_DataType type, uint8_t value) {
    return CSpriteData::spriteData(&value, 1, type);
}

// Counts its own destruction.
class Attached : public eng::Ref {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the object.
    explicit Attached(int& deaths) : deaths_(deaths) {}
    ~Attached() override { ++deaths_; }

private:
    int& deaths_;
};

}  // namespace

class RegistryTest : public prototest::ProtocolTest {};

TEST_F(RegistryTest, UserItemTakesTheHeadAndATypeTenName) {
    auto named = userFrom(userEnter(7, 2, 1).block(10, Bytes().ucs2(u"小鱼", 32)));
    EXPECT_EQ(named->getUserId(), 7u);
    EXPECT_EQ(named->getChairId(), 1);
    EXPECT_EQ(named->getUserScore(), 5000);
    EXPECT_EQ(named->getUserName(), "小鱼");

    // Another block type keeps the name the item had.
    const Bytes other = userEnter(7, 2, 3).block(1, Bytes().ucs2(u"x", 32));
    EXPECT_TRUE(named->initInfo(other.vec().data(), other.size()));
    EXPECT_EQ(named->getChairId(), 3);
    EXPECT_EQ(named->getUserName(), "小鱼");
    // The same record gives a fresh item no name, which shows that the name above was kept by the
    // item and not read from the type 1 block.
    EXPECT_EQ(userFrom(other)->getUserName(), "");

    // A record shorter than the head changes nothing.
    EXPECT_FALSE(named->initInfo(other.vec().data(), 48));
    EXPECT_EQ(named->getChairId(), 3);
}

TEST_F(RegistryTest, SetUserItemReplacesTheSameUserOrTheSameChair) {
    CFrameManager* manager = GetFrameManager();
    auto first = userFrom(userEnter(1, 4, 0));
    auto second = userFrom(userEnter(2, 4, 1));
    manager->setUserItem(first.get());
    manager->setUserItem(second.get());
    // User 3 takes table 4, chair 1, where user 2 sits, so user 2 leaves the registry although the
    // ids differ.
    auto sameChair = userFrom(userEnter(3, 4, 1));
    manager->setUserItem(sameChair.get());
    EXPECT_EQ(manager->getUserItem(2), nullptr);
    EXPECT_EQ(manager->getUserItem(3), sameChair.get());
    auto standing = userFrom(userEnter(4, 0xFFFF, 0xFFFF));
    auto standing2 = userFrom(userEnter(5, 0xFFFF, 0xFFFF));
    manager->setUserItem(standing.get());
    manager->setUserItem(standing2.get());  // no chair: never matches by chair
    // Users 1, 3, 4 and 5 remain. The two standing users share 0xFFFF for both table and chair
    // without replacing each other.
    EXPECT_EQ(manager->getUserItems().size(), 4u);

    // A chair number is looked up at the hub's current table: chair 1 is found at table 4 and not
    // at table 5.
    GetFrameData()->setTableID(4);
    EXPECT_EQ(manager->getUserItemWithChairID(1), sameChair.get());
    GetFrameData()->setTableID(5);
    EXPECT_EQ(manager->getUserItemWithChairID(1), nullptr);

    GetFrameData()->setUserID(3);
    EXPECT_EQ(manager->getUserItemSelf(), sameChair.get());
    EXPECT_TRUE(manager->removeUserItem(first.get()));
    EXPECT_FALSE(manager->removeUserItem(first.get()));
    // Keeps the item whose id equals the hub's user id, here 3, and drops users 4 and 5; user 1
    // was already removed.
    manager->removeOtherPlayers();
    ASSERT_EQ(manager->getUserItems().size(), 1u);
    EXPECT_EQ(manager->getUserItems()[0].get(), sameChair.get());
}

TEST_F(RegistryTest, DataArraysAreNamedByTheirFirstElement) {
    CFrameManager* manager = GetFrameManager();
    // An empty array has no first element to take a type from, so nothing is stored.
    manager->addManagerArray({}, true);
    EXPECT_EQ(manager->getManagerArray(kDataTypeTextObject), nullptr);
    manager->addManagerArray({record(kDataTypeGameServer, 1), record(kDataTypeGameServer, 2)}, false);
    manager->addManagerArray({record(kDataTypeGameKind, 3)}, false);
    manager->addManagerArray({record(kDataTypeGameServer, 4)}, false);
    ASSERT_NE(manager->getManagerArray(kDataTypeGameServer), nullptr);
    EXPECT_EQ(manager->getManagerArray(kDataTypeGameServer)->size(), 2u);  // the first one stored
    // With true, the first stored array of this type goes. The lookup then finds the one holding
    // 4, ahead of the new 5, and the game kind array is untouched.
    manager->addManagerArray({record(kDataTypeGameServer, 5)}, true);
    EXPECT_EQ(manager->getManagerArray(kDataTypeGameServer)->front()->getData()[0], 4);
    EXPECT_EQ(manager->getManagerArray(kDataTypeGameKind)->size(), 1u);
}

TEST_F(RegistryTest, ARecordKeepsItsAttachedObjectAliveUntilItGoes) {
    int deaths = 0;
    auto* object = new Attached(deaths);
    CSpriteData* data = CSpriteData::socketData("text", object);
    // The record took its own reference, so dropping the creator's does not destroy the object.
    object->release();  // the creator lets go
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(data->getObject(), object);
    EXPECT_STREQ(reinterpret_cast<const char*>(data->getData()), "text");

    // The copy holds a further reference: releasing the first record leaves the object alive, and
    // releasing the copy ends it.
    CSpriteData* copy = CSpriteData::socketData(*data);
    data->release();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(copy->getObject(), object);
    copy->release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RegistryTest, LevelNameFollowsTheThresholds) {
    struct Case {
        uint32_t experience;
        const char* level;
    };
    // The pairs sit on both sides of each limit: 100 still belongs to the first level and 101 to
    // the second, and likewise 1000 and 1001.
    for (const Case& c :
         {Case{0, "渔夫"}, Case{100, "渔夫"}, Case{101, "水手"}, Case{1000, "水手"}, Case{1001, "船长"}}) {
        auto user = userFrom(userEnter(1, 0, 0, 2, c.experience));
        ASSERT_NE(user->getLevelName(), nullptr);
        EXPECT_STREQ(user->getLevelName(), c.level) << c.experience;
    }
}

TEST_F(RegistryTest, ALockShownTooLongGivesWayToAnAlert) {
    CFrameManager* manager = GetFrameManager();
    manager->setLockScreenString("请稍候", 1);
    fishtest::stepFrames(3, 60.0f);
    manager->setLockScreenString("仍在等待", 1);  // a change restarts the timer
    fishtest::stepFrames(3, 60.0f);
    EXPECT_TRUE(manager->isLockShown());
    EXPECT_EQ(manager->getLockText(), "仍在等待");
    EXPECT_TRUE(manager->getAlertRequests().empty());
    // Six steps have passed since the first text but three since the second. This fourth step
    // after the change is the one that ends the lock.
    fishtest::stepFrames(1, 60.0f);
    EXPECT_FALSE(manager->isLockShown());
    ASSERT_EQ(manager->getAlertRequests().size(), 1u);
    EXPECT_EQ(manager->getAlertRequests()[0].text, "操作失败，可能因为网络不稳定，请重试...");
    EXPECT_EQ(manager->getAlertRequests()[0].alertId, 0);
    EXPECT_EQ(manager->getAlertRequests()[0].tag, 1001);
    manager->setLockScreenString("x", 0);
    // The three setLockScreenString calls are recorded, the one with 0 included; the timeout
    // itself added no lock request.
    EXPECT_EQ(manager->getLockRequests().size(), 3u);
}
