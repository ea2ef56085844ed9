// The seats as the room layout gives them: widgets, texts, the cannon list,
// the cannon switch, the VIP level, the animations and the flips.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "engine/draw/Armature.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "protocol/CGameData.h"
#include "protocol/CSpriteUser.h"
#include "protocol/Ucs2Text.h"
#include "room/CBulletManager.h"
#include "room/CCannonManager.h"
#include "room/CCoinManager.h"
#include "room/CGameScene.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

using roomtest::Cannon;
using roomtest::ConfigBytes;
using Part = CCannonManager::SeatPart;

constexpr float kPi = std::numbers::pi_v<float>;
// Id of the second user, who sits at seat 0 beside the own user in the test of names and heads.
constexpr uint32_t kOther = 20;

// SetUp makes the room but sends it no configuration, so a test that needs a cannon list, a range
// of multiples or a VIP level calls configure itself, after SetUp. The helpers read results back
// from the widgets rather than from the values passed in, which is why a setter that stores a
// number without updating its label fails here.
class CannonsTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
    }
    CCannonManager& cannons() { return *room->getCannonManager(); }
    eng::Node* part(uint16_t seat, Part which) { return cannons().getSeatWidget(seat, which); }
    // A widget that does not exist counts as not shown. A false result alone therefore says
    // nothing about its presence; the first test checks that part by part.
    bool shown(uint16_t seat, Part which) { return part(seat, which) && part(seat, which)->isVisible(); }
    std::string multipleLabel(uint16_t seat) {
        auto* label = dynamic_cast<LabelAtlasEx*>(
            cannons().getBodySkeleton(seat)->getChildByTag(CCannonManager::kMultipleLabelTag));
        return label ? label->getString() : "<none>";
    }
    std::string labelText(uint16_t seat, Part which) {
        auto* label = dynamic_cast<CSpriteLabel*>(part(seat, which));
        return label ? label->getShownText() : "<none>";
    }
    // Counts the recorded calls that begin with this path. The comma after it is part of the
    // match, so a file whose name merely starts the same way is not counted. The count covers the
    // whole test so far, not the last action.
    size_t played(const std::string& path) const {
        size_t count = 0;
        for (const std::string& call : audio().calls())
            if (call.rfind("playEffect(" + path + ",", 0) == 0) ++count;
        return count;
    }
};

TEST_F(CannonsTest, EverySeatHasItsWidgetsAndACannonWhoseMountGivesItsPosition) {
    CGameScene* field = room->getGameScene();
    for (uint16_t seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        for (int which = 0; which < CCannonManager::kSeatPartCount; ++which)
            EXPECT_NE(part(seat, static_cast<Part>(which)), nullptr) << CCannonManager::kSeatPartNames[which];
        // The gun part is the mount: body, effect and VIP lock are its children, so they follow
        // its place and rotation.
        eng::Node* mount = part(seat, Part::kGun);
        EXPECT_EQ(cannons().getBodySkeleton(seat)->getParent(), mount);
        EXPECT_EQ(cannons().getEffectSkeleton(seat)->getParent(), mount);
        EXPECT_EQ(cannons().getVipLock(seat)->getParent(), mount);
        EXPECT_EQ(cannons().getVipLock(seat)->getZOrder(), CCannonManager::kVipLockZOrder);
        EXPECT_FALSE(cannons().getVipLock(seat)->isVisible());
        EXPECT_FLOAT_EQ(part(seat, Part::kHeadFrame)->getScale(), CCannonManager::kHeadFrameScale);
        // The turned top seats negate their mount's place; either way it is where the mount shows.
        const eng::Vec2 drawn =
            field->convertToNodeSpace(mount->getParent()->convertToWorldSpace(mount->getPosition()));
        // The two positions come from different sums, one of them through world space and back,
        // hence a tolerance instead of equality.
        EXPECT_NEAR(cannons().GetCannonPos(seat).x, drawn.x, 1e-3);
        EXPECT_NEAR(cannons().GetCannonPos(seat).y, drawn.y, 1e-3);
    }
    // Fixes which side the seats are on: y grows upwards, so seat 0 is at the top and seat 2 at
    // the bottom.
    EXPECT_LT(cannons().GetCannonPos(2).y, 320);
    EXPECT_GT(cannons().GetCannonPos(0).y, 320);
}

TEST_F(CannonsTest, TakenAndEmptySeatsShowTheirOwnWidgetsAndTheOwnSeatItsButtonsWhateverTheRange) {
    // One cannon: the minimum equals the maximum.
    ConfigBytes single;
    // With both ends at 10 there is no range to step through, yet the row of the own seat still
    // expects its buttons. That is the point of using this configuration first.
    single.minMultiple = single.maxMultiple = 10;
    single.cannons = {{10, 1, 0, 0}};
    configure(single);
    // Expected state of one seat. The wait frame stands against info and cannon frame, and a taken
    // seat shows one of the two cannon pictures: me for the own seat, her for another's.
    struct Row {
        uint16_t seat;
        bool taken;
        bool waitFrame, info, frame, me, her, buttons;
    };
    const Row rows[] = {
        {kOwnSeat, true, false, true, true, true, false, true},
        {0, true, false, true, true, false, true, false},
        {1, false, true, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seat);
        // Seat 1 is left untouched, so its row checks the state that making and configuring the
        // room leave behind.
        if (row.taken) cannons().EnableChair(row.seat);
        EXPECT_EQ(cannons().IsChairEnabled(row.seat), row.taken);
        EXPECT_EQ(shown(row.seat, Part::kWaitFrame), row.waitFrame);
        EXPECT_EQ(shown(row.seat, Part::kInfo), row.info);
        EXPECT_EQ(shown(row.seat, Part::kCannonFrame), row.frame);
        EXPECT_EQ(shown(row.seat, Part::kCannonMe), row.me);
        EXPECT_EQ(shown(row.seat, Part::kCannonHer), row.her);
        EXPECT_EQ(cannons().isGunMutipleButtonVisible(row.seat), row.buttons);
    }
    // Showing or hiding them on their own takes a range of multiples.
    cannons().setGunMutipleButtonVisible(kOwnSeat, false);
    // The request to hide was ignored because minimum and maximum are equal. The same call after
    // the default configuration, which has several multiples, does hide the buttons.
    EXPECT_TRUE(cannons().isGunMutipleButtonVisible(kOwnSeat));
    configure();
    cannons().setGunMutipleButtonVisible(kOwnSeat, false);
    EXPECT_FALSE(cannons().isGunMutipleButtonVisible(kOwnSeat));
    // Giving up the seat brings the wait frame back and hides the info panel, the reverse of
    // EnableChair.
    cannons().DisableChair(kOwnSeat);
    EXPECT_TRUE(shown(kOwnSeat, Part::kWaitFrame));
    EXPECT_FALSE(shown(kOwnSeat, Part::kInfo));
}

TEST_F(CannonsTest, MultiplesScoresAndPrizesReadAsTheirLabelsShowThem) {
    struct Multiple {
        int32_t value;
        const char* text;
    };
    // Below 100 the digits stand as they are; from there on the leading digits are followed by a
    // sign for the unit and the rest is dropped: 250 is 2 hundreds, "2:", 9999 is 9 thousands,
    // "9;", and 15000 is 1 ten thousand, "1<". These signs are the characters that follow '9' in
    // ASCII. Zero and negative values give an empty text.
    for (const Multiple m :
         {Multiple{0, ""}, Multiple{-5, ""}, Multiple{7, "7"}, Multiple{99, "99"}, Multiple{250, "2:"},
          Multiple{1000, "1;"}, Multiple{9999, "9;"}, Multiple{15000, "1<"}}) {
        // Filled beforehand, so the rows that expect an empty text prove that the function clears
        // what was there.
        std::string text = "x";
        CBullet::bulletMultipleToString(m.value, text);
        EXPECT_EQ(text, m.text) << m.value;
    }
    struct Amount {
        int64_t value;
        const char* score;
        const char* prize;
    };
    // Digits are grouped by four, so 123456 reads "12,3456". Large amounts are cut to units of ten
    // thousand: 2000000 / 10000 gives "200万", while 1000000 is still written out. The last row
    // would not fit an int32_t: 50000000000 / 10000 is 5000000.
    for (const Amount a : {Amount{9999, "9999", "9999"}, Amount{10000, "1,0000", "1,0000"},
                           Amount{123456, "12,3456", "12,3456"}, Amount{1000000, "100,0000", "100,0000"},
                           Amount{2000000, "200万", "200万"}, Amount{-42, "-42", "-42"},
                           // Past 32 bits the numbers stay whole.
                           Amount{50000000000LL, "5000000万", "5000000万"}}) {
        EXPECT_EQ(CCannonManager::scoreText(a.value), a.score) << a.value;
        EXPECT_EQ(CCannonManager::prizeText(a.value), a.prize) << a.value;
    }
    // The same formats must reach the widgets through the setters, not just the static functions.
    cannons().SetFishScore(0, 123456);
    cannons().SetPrize(0, 2000000);
    EXPECT_EQ(labelText(0, Part::kScore), "12,3456");
    EXPECT_EQ(labelText(0, Part::kPrize), "200万");
    cannons().SetCannonMultiple(0, 250);
    EXPECT_EQ(multipleLabel(0), "2:");
}

TEST_F(CannonsTest, TheMultipleButtonsStepThroughTheCannonListAndWrapAtBothEnds) {
    configure();
    // Switched on first, so that the press below can be seen to switch it off.
    cannons().setFireFlag(true);
    // Hands the handler the button's own node, as a touch on it would.
    auto press = [&](Part button) { cannons().ccButtonWithGameMenu(part(kOwnSeat, button)); };
    press(Part::kSubButton);  // from the first entry to the last
    EXPECT_FALSE(cannons().getFireFlag());
    // One step down from index 0 wraps to 2, the last of three entries.
    EXPECT_EQ(cannons().GetCannonIndex(kOwnSeat), 2);
    EXPECT_EQ(cannons().GetCannonMultiple(kOwnSeat), 1000);
    // The switch reaches beyond the seat: the room's own multiple and bullet kind must follow, and
    // so must the label on the cannon.
    EXPECT_EQ(room->getOwnMultiple(), 1000);
    EXPECT_EQ(room->getOwnBulletKind(), 2);
    EXPECT_EQ(multipleLabel(kOwnSeat), "1;");
    press(Part::kAddButton);  // and back round to the first
    EXPECT_EQ(cannons().GetCannonIndex(kOwnSeat), 0);
    press(Part::kAddButton);
    EXPECT_EQ(cannons().GetCannonMultiple(kOwnSeat), 100);
    // One sound for each of the three presses, the two that wrapped included.
    EXPECT_EQ(played(CCannonManager::kSwitchSound), 3u);
    // Another seat's cannon stays as it was.
    EXPECT_EQ(cannons().GetCannonIndex(0), 0);
}

// The router has rows for the personal and settings screens, not for the names the seats once asked for.
TEST_F(CannonsTest, TheUserAndSettingsButtonsOpenThePersonalAndSettingsScreens) {
    for (const char* name : {"r_User", "l_Set"}) {
        eng::Node* button = cannons().getNodeWithName(name);
        ASSERT_NE(button, nullptr) << name;
        cannons().ccButtonWithGameMenu(button);
    }
    // The whole list is compared, so a missing, additional or swapped request fails as well.
    EXPECT_EQ(routed(), (std::vector<std::string>{"SetPersonInforLayer", "CSettingLayer"}));
}

TEST_F(CannonsTest, ACannonIsAllowedFromItsVipLevelUp) {
    ConfigBytes config;
    // The last number of an entry is the VIP level it asks for: none for the first cannon, 2 for
    // the second. Levels 0 and 1 are therefore locked out, 2 and 3 are not.
    config.cannons = {{10, 1, 0, 0}, {100, 2, 1, 2}};
    configure(config);
    CSpriteUser* self = addUser(kSelf, kOwnSeat);
    for (const auto& [level, locked] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}}) {
        SCOPED_TRACE(level);
        self->setMemberOrder(static_cast<uint8_t>(level));
        // The level is set before the switch, so the switch judges the cannon by the new level.
        // The flag and the lock picture on the mount must agree.
        cannons().SwitchToCannonCfg(kOwnSeat, 1);
        EXPECT_EQ(cannons().isVipLocked(), locked);
        EXPECT_EQ(cannons().getVipLock(kOwnSeat)->isVisible(), locked);
    }
    cannons().SwitchToCannonCfg(kOwnSeat, 0);
    EXPECT_FALSE(cannons().isVipLocked());
}

TEST_F(CannonsTest, ACannonListWithoutALookTheClientCanDrawIsRefusedAndUnknownLooksAreLeftOut) {
    struct Case {
        std::vector<Cannon> cannons;
        bool configured;
        int32_t defaultMultiple;
    };
    // The second number of an entry is its look. An empty list, or one with looks 0 and 11 alone,
    // leaves no cannon and the configuration is refused. In the last case 11 and -1 drop out and
    // the entry with look 4 stays, so its multiple, 20, becomes the default.
    const Case cases[] = {
        {{}, false, 0},
        {{{10, 0, 0, 0}, {20, 11, 0, 0}}, false, 0},
        {{{10, 11, 0, 0}, {20, 4, 1, 0}, {30, -1, 1, 0}}, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cannons.size());
        // A new room for each case, since a configuration accepted earlier would otherwise still
        // count as received.
        resetCase();
        makeRoom();
        ConfigBytes config;
        config.cannons = c.cannons;
        feed(game::kSubGameConfig, roomtest::gameConfig(config));
        EXPECT_EQ(room->isConfigReceived(), c.configured);
        if (!c.configured) continue;
        EXPECT_EQ(cannons().GetCannonCfgs().size(), 1u);
        EXPECT_EQ(room->getOwnMultiple(), c.defaultMultiple);
        // The default goes to the other seats too, here seat 1, not just to the own one.
        EXPECT_EQ(cannons().GetCannonMultiple(1), c.defaultMultiple);
    }
}

TEST_F(CannonsTest, ASeatPlaysItsLooksStandbyAndFireAndIsBackToStandbyAfterAFifthOfASecond) {
    configure();
    cannons().SetCannonMultiple(0, 100);  // look 2
    cannons().Switch(0, 0);
    eng::Armature* body = cannons().getBodySkeleton(0);
    eng::Armature* effect = cannons().getEffectSkeleton(0);
    EXPECT_EQ(body->getAnimation()->getCurrentMovementID(), "standby_level_2");
    EXPECT_EQ(effect->getAnimation()->getCurrentMovementID(), "standby_level_2");
    // Standby repeats until something replaces it, whereas the fire movement checked below runs
    // once.
    EXPECT_TRUE(body->getAnimation()->isLooping());
    cannons().Fire(0);
    EXPECT_EQ(body->getAnimation()->getCurrentMovementID(), "fire_level_2");
    EXPECT_FALSE(body->getAnimation()->isLooping());
    EXPECT_TRUE(cannons().isFiring(0));
    // Another seat's shot is heard only with other seats' sounds on.
    EXPECT_EQ(played(CCannonManager::kFireSound), 0u);
    // A quarter of a second passes the 0.2 seconds of firing, after which the seat returns to
    // standby by itself.
    step(0.25f);
    EXPECT_FALSE(cannons().isFiring(0));
    EXPECT_EQ(body->getAnimation()->getCurrentMovementID(), "standby_level_2");
    cannons().Fire(kOwnSeat);
    // The own shot is heard without any setting. The count is over the whole test, so it also
    // shows that seat 0 stayed silent.
    EXPECT_EQ(played(CCannonManager::kFireSound), 1u);
}

TEST_F(CannonsTest, AnAngleTurnsTheMountAndTheTopSeatsFramesAreTurnedAlready) {
    // Angles are given in radians and the mount turns in degrees: half of pi becomes 90 at a
    // bottom seat.
    cannons().SetCurrentAngle(2, kPi / 2);
    EXPECT_FLOAT_EQ(part(2, Part::kGun)->getRotation(), 90);
    cannons().SetCurrentAngle(0, kPi);
    // Pi is 180 degrees, and the turned frame of a top seat already supplies them, so the mount
    // itself stays at 0. The getter still returns the angle as it was set. Near zero a relative
    // float comparison would be too strict, hence the tolerance.
    EXPECT_NEAR(part(0, Part::kGun)->getRotation(), 0, 1e-4);
    EXPECT_FLOAT_EQ(cannons().GetCurrentAngle(0), kPi);
}

TEST_F(CannonsTest, FlippingTurnsTheInfoPanelsAndEmptySeatFramesInPlace) {
    eng::Node* info = part(1, Part::kInfo);
    const eng::Rect before = info->getBoundingBox();
    const eng::Vec2 anchor = info->getAnchorPoint();
    // Mirroring by a scale of -1 turns the panel about its anchor and would throw it to the other
    // side. Moving the anchor to 1 - anchor makes up for that: with anchor 0 the box runs from x
    // to x + width, and with scale -1 and anchor 1 it covers the same stretch.
    cannons().FlipProperties(true);
    EXPECT_TRUE(cannons().isFlipped());
    EXPECT_EQ(info->getScaleX(), -1);
    EXPECT_EQ(info->getAnchorPoint(), eng::Vec2(1 - anchor.x, 1 - anchor.y));
    EXPECT_EQ(part(1, Part::kWaitFrame)->getScaleY(), -1);
    const eng::Rect after = info->getBoundingBox();
    EXPECT_NEAR(after.getMidX(), before.getMidX(), 1e-3);
    EXPECT_NEAR(after.getMidY(), before.getMidY(), 1e-3);
    // Setting the same state again must change nothing; a second 1 - anchor would put the old
    // anchor back while the scale stayed at -1.
    cannons().FlipProperties(true);  // no second mirror
    EXPECT_EQ(info->getAnchorPoint(), eng::Vec2(1 - anchor.x, 1 - anchor.y));
    cannons().FlipProperties(false);
    EXPECT_EQ(info->getScaleX(), 1);
    EXPECT_EQ(info->getAnchorPoint(), anchor);
}

TEST_F(CannonsTest, NamesAndHeadsComeFromTheUsersAndAVipHeadGetsItsSignAndHalo) {
    // The own seat is expected to show the nickname held by CGameData, the other seat the name set
    // on its CSpriteUser.
    CGameData::getInstance()->setNickName(toUcs2<32>("我自己"));
    addUser(kSelf, kOwnSeat);
    CSpriteUser* other = addUser(kOther, 0);
    other->setUserName("邻座");
    cannons().SetUserName(kOwnSeat);
    cannons().SetUserName(0);
    EXPECT_EQ(labelText(kOwnSeat, Part::kName), "我自己");
    EXPECT_EQ(labelText(0, Part::kName), "邻座");
    cannons().SetUserHead(0);
    eng::Node* frame = part(0, Part::kHeadFrame);
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    // Without a VIP level the head has no halo.
    EXPECT_EQ(frame->getChildren()[0]->getChildrenCount(), 0u);
    other->setMemberOrder(1);
    cannons().SetUserHead(0);
    // Two children also show that the second call replaced the old head; had it been kept, there
    // would be three.
    ASSERT_EQ(frame->getChildrenCount(), 2u);                    // the head and the VIP sign
    EXPECT_EQ(frame->getChildren()[0]->getChildrenCount(), 1u);  // the halo on the head
    cannons().SetUserLockeDeskImage(0);
    EXPECT_TRUE(shown(0, Part::kLock));
}

TEST_F(CannonsTest, TheBlastTitleBouncesThenCracksAndFades) {
    // Adding a multiple to the blast machine is what starts the title; the test does not call the
    // seats for it.
    room->getBlastMachine()->addMultiple(1000);
    EXPECT_EQ(cannons().getBlastCount(), 1);
    eng::Sprite* title = cannons().getBlastTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getTag(), CCannonManager::kBlastTitleTag);
    step(1.2f);
    EXPECT_TRUE(title->isVisible());
    // 2.7 seconds in all: still visible after 1.2, the title must be hidden by now, with the crack
    // heard once on the way.
    step(1.5f);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(played(CCannonManager::kCrackSound), 1u);
}

}  // namespace
