// The fish kinds: class, look by room style, catch sound and effect, and the
// way each family dies and leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FishFixture.h"
#include "RoomFixture.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "media/CResourcesManager.h"
#include "protocol/CFrameData.h"
#include "protocol/CGameData.h"
#include "room/CCannonManager.h"
#include "room/CFishKinds.h"
#include "room/CFishManager.h"
#include "room/CGameScene.h"
#include "room/FishKindTables.h"
#include "room/effects/CBoomFlower.h"
#include "room/effects/CBoomSword.h"
#include "room/effects/CMoveBall.h"

namespace {

using roomtest::GameBytes;

// Puts fish of chosen kinds into a room with this user seated, kills them by a fed catch message,
// a direct catch or a status change, and checks what that leaves behind. Effects are found as
// child nodes of the scene, the manager, the cannon layer or the fish itself, and sounds in the
// audio player's list of calls. Where such a place may already hold something, a count is taken
// just before the death and compared with the one after it. Deaths are timed by running frames of
// 1/60 s until the fish is out of the manager's list.
template <typename T>
size_t childrenOf(const eng::Node* node) {
    if (!node) return 0;
    return static_cast<size_t>(
        std::count_if(node->getChildren().begin(), node->getChildren().end(),
                      [](eng::Node* child) { return dynamic_cast<T*>(child) != nullptr; }));
}

class FishKindsTest : public roomtest::FishRoomTest {
protected:
    // Uses the shared defaults: a 100 x 40 box, multiple 10 and 600 path points, long enough for
    // the fish to stay on its path while a test lets time pass.
    CFish* place(int32_t id, int32_t kind, float angle = 0) {
        return roomtest::placeFish(fishes(), id, kind, {500, 300, angle});
    }
    // The effects played since the audio player's call `from`.
    std::vector<std::string> effectsPlayed(size_t from = 0) const {
        // The log holds calls as text, and the path runs from behind the 11 characters of
        // "playEffect(" to the first comma. In "playEffect(a.ogg,1)" the comma is at 16, so 16 -
        // 11 = 5 characters are taken: "a.ogg".
        std::vector<std::string> played;
        const std::vector<std::string>& calls = audio().calls();
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].rfind("playEffect(", 0) == 0)
                played.push_back(calls[i].substr(11, calls[i].find(',') - 11));
        return played;
    }
    // Seconds until the fish left the fish list (at most `budget`).
    float secondsUntilGone(int32_t id, float budget) {
        // A fish that is already gone gives 0 and one that stays gives the budget, so a death that
        // does not end shows up as a wrong time and not as an endless loop. A budget of 5 allows
        // 300 frames.
        int count = 0;
        for (; count < static_cast<int>(budget * 60) && fishes().GetFish(id); ++count) frames(1);
        return static_cast<float>(count) / 60;
    }
};

TEST_F(FishKindsTest, EachFamilyHasItsClassSoundEffectAndDeath) {
    struct Case {
        int32_t kind;
        std::function<bool(CFish*)> isClass;
        const char* sound;
        bool ring;
        bool swordBurst;  // in the play field
        bool iceBomb;
        bool shake;
        float leaves;  // seconds; 0: the death sheet's five passes
    };
    // Turns a typed null pointer into a class check: only the pointer's type is used, to choose
    // the dynamic_cast, and the pointer is not followed. A class derived from the wanted one
    // passes as well.
    auto is = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return [](CFish* fish) { return dynamic_cast<T*>(fish) != nullptr; };
    };
    // Plain is defined by exclusion, so a new special class has to be added here before the check
    // can notice it.
    auto plain = [](CFish* fish) {
        return !dynamic_cast<CFishBdn*>(fish) && !dynamic_cast<CFishSanSi*>(fish) &&
               !dynamic_cast<CFishKing*>(fish) && !dynamic_cast<CFishPrize*>(fish) &&
               !dynamic_cast<CFish24*>(fish) && !dynamic_cast<CFishFrozen*>(fish);
    };
    const char* catchSound = "FishSounds/effect/catch.ogg";
    const char* electric = "FishSounds/effect/electric_sound.mp3";
    // Some values go together: kinds 5, 9 and 13 pair the sword burst with the ice bomb's sound,
    // while kind 23 has the burst without that sound. A leaving time of 0 stands for a time worked
    // out from the fish's own death action.
    const Case cases[] = {
        {0, plain, catchSound, true, false, false, false, 0},
        {5, plain, catchSound, false, true, true, false, 0},
        {9, plain, catchSound, false, true, true, false, 0},
        {13, plain, "FishSounds/effect/fish14.ogg", false, true, true, false, 0},
        {16, plain, "FishSounds/effect/fish17.ogg", true, false, false, true, 0},
        {18, plain, "FishSounds/effect/dragon_shout.ogg", false, false, false, true, 0},
        {19, plain, "FishSounds/effect/fish20.ogg", false, false, false, true, 0},
        {20, is(static_cast<CFishBdn*>(nullptr)), "FishSounds/effect/fish21.ogg", true, false, false, true,
         0},
        {21, is(static_cast<CFishFrozen*>(nullptr)), "FishSounds/effect/fish22.ogg", false, false, false,
         true, 0},
        {22, is(static_cast<CFishAreaBomb*>(nullptr)), electric, true, false, false, true, 0},
        {23, is(static_cast<CFish24*>(nullptr)), "FishSounds/effect/fish24.ogg", false, true, false, true, 1},
        {24, is(static_cast<CFishSanSi*>(nullptr)), "FishSounds/effect/fish25.ogg", true, false, false, true,
         2.5f},
        {28, is(static_cast<CFishSanSi*>(nullptr)), "FishSounds/effect/fish28.ogg", true, false, false, true,
         2.5f},
        {33, is(static_cast<CFishKing*>(nullptr)), electric, true, false, false, true, 2.5f},
        {40, is(static_cast<CFishPrize*>(nullptr)), catchSound, false, false, false, true, 3},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        CFish* fish = place(++id, c.kind);
        ASSERT_NE(fish, nullptr);
        EXPECT_TRUE(c.isClass(fish));
        step(0.7f);  // the last case's shake is over
        // The three counts are taken after the wait and right before the catch, so what earlier
        // cases left behind drops out of the differences.
        const size_t heard = audio().calls().size();
        const size_t swords = childrenOf<CBoomSword>(room->getGameScene());
        const size_t rings = childrenOf<eng::ParticleSystem>(&fishes());
        // Read while the fish still swims. With a death action of 0.4 s the fish would be due to
        // leave after 2 s; with no action the result is 0, and the check for a positive time below
        // stops the case.
        const float deathPasses = fish->getDeathAction() ? fish->getDeathAction()->getDuration() * 5 : 0;
        ASSERT_TRUE(feed(game::kSubCatchFish, roomtest::catchFish(kOwnSeat, 500, id)));
        EXPECT_EQ(fish->getFishStatus(), kFishDying);
        std::vector<std::string> played = effectsPlayed(heard);
        ASSERT_FALSE(played.empty());
        // The kind's own sound has to come first; further sounds such as the ice bomb's may
        // follow, which is why that one is counted over the whole list.
        EXPECT_EQ(played.front(), c.sound);
        EXPECT_EQ(std::count(played.begin(), played.end(), "FishSounds/effect/ice_bomb.ogg"),
                  c.iceBomb ? 1 : 0);
        EXPECT_EQ(childrenOf<eng::ParticleSystem>(&fishes()) - rings, c.ring ? 1u : 0u);
        EXPECT_EQ(childrenOf<CBoomSword>(room->getGameScene()) - swords, c.swordBurst ? 1u : 0u);
        EXPECT_EQ(room->getActionByTag(CGameManager::kShakeTag) != nullptr, c.shake);
        const float expected = c.leaves > 0 ? c.leaves : deathPasses;
        ASSERT_GT(expected, 0);
        // The tolerance of 0.05 s is three frames, room for the rounding of the action's end to
        // whole frames.
        EXPECT_NEAR(secondsUntilGone(id, 5), expected, 0.05f);
    }
}

TEST_F(FishKindsTest, SpecialDeathsLeaveTheirEffectsBehind) {
    // The dragon drops a ball with a tail on the cannon layer and the mermaid
    // bursts into flowers; both fish turn invisible at once.
    const size_t balls = childrenOf<CMoveBall>(room->getCannonManager());
    CFish* dragon = place(1, fishkind::kDragon);
    CFish* mermaid = place(2, fishkind::kMermaid);
    fishes().CatchFish(kOwnSeat, 1, 10, 0, 0);
    fishes().CatchFish(kOwnSeat, 2, 10, 0, 0);
    EXPECT_EQ(childrenOf<CMoveBall>(room->getCannonManager()) - balls, 1u);
    // The flowers hang on the mermaid's effect sprite, which came with this new fish, so no
    // earlier count is needed. No frame has run since the catch: the effects and the zero opacity
    // must be there as soon as it returns.
    EXPECT_EQ(childrenOf<CBoomFlower>(mermaid->getEffectSprite()), 1u);
    EXPECT_EQ(dragon->getOpacity(), 0);
    EXPECT_EQ(mermaid->getOpacity(), 0);
    EXPECT_FALSE(dragon->getShadow()->isVisible());
    // The freezing fish throws 20 to 49 pieces of ice and freezes the room.
    const size_t before = room->getCannonManager()->getChildrenCount();
    place(3, fishkind::kFreezing);
    fishes().CatchFish(kOwnSeat, 3, 10, 0, 0);
    const size_t pieces = room->getCannonManager()->getChildrenCount() - before;
    EXPECT_GE(pieces, 20u);
    EXPECT_LE(pieces, 49u);
    EXPECT_TRUE(room->isFrozen());
}

TEST_F(FishKindsTest, AFishSweptWithoutItsBoomEffectDiesQuietly) {
    CFish* fish = place(5, 5);
    // Both switches have to be set before the catch, because the sound and the burst start within
    // it.
    fish->setBoomEffect(false);
    fish->setCatchSound(false);
    const size_t swords = childrenOf<CBoomSword>(room->getGameScene());
    const size_t heard = audio().calls().size();
    fishes().CatchFish(kOwnSeat, 5, 10, 0, 0);
    EXPECT_TRUE(effectsPlayed(heard).empty());
    EXPECT_EQ(childrenOf<CBoomSword>(room->getGameScene()), swords);
    EXPECT_EQ(fish->getFishStatus(), kFishDying);
    EXPECT_EQ(fish->getNumberOfRunningActions(), 1u);  // its death
}

TEST_F(FishKindsTest, ThePrizeFishLeavesAtOnceWithoutASeatAndFliesToTheWinnersCannon) {
    CFish* nobody = place(1, fishkind::kPrize);
    nobody->setFishStatus(CFish::kNoSeat, kFishDying);
    EXPECT_EQ(nobody->getFishStatus(), kFishGone);
    // The reference keeps the fish alive after the manager lets it go, so its position and status
    // can still be read once the show is over.
    const eng::RefPtr<CFish> won(place(2, fishkind::kPrize));
    won->setFishStatus(kOwnSeat, kFishDying);
    EXPECT_EQ(won->getShadow(), nullptr);  // taken off for the show
    step(2.0f);
    EXPECT_EQ(won->getFishStatus(), kFishDying);
    // Brings the time to 3.05 s, just past the 3 s in which a won prize fish leaves; at 2 s it was
    // still on its way.
    step(1.05f);
    EXPECT_EQ(won->getPosition(), room->getCannonManager()->GetCannonPos(kOwnSeat));
    EXPECT_EQ(won->getFishStatus(), kFishGone);
}

TEST_F(FishKindsTest, DishesKingsAndTheBossCarryTheirParts) {
    struct Case {
        int32_t kind;
        int dishes;
        int32_t smallKind;
    };
    const Case dishCases[] = {{24, 3, 3}, {25, 3, 4}, {26, 3, 6}, {27, 4, 5}, {28, 4, 7}, {29, 4, 9}};
    int32_t id = 10;
    for (const Case& c : dishCases) {
        SCOPED_TRACE(c.kind);
        auto* dish = dynamic_cast<CFishSanSi*>(place(++id, c.kind));
        ASSERT_NE(dish, nullptr);
        // Has to stop the case on a wrong count, because the last dish is then fetched by index.
        ASSERT_EQ(dish->getDishCount(), c.dishes);
        // Centred on the fish, (box width + 20) / n apart: the box is 100 wide.
        const float spacing = 120.0f / static_cast<float>(c.dishes);
        // Three dishes stand 120 / 3 = 40 apart, at -40, 0 and 40. Four stand 30 apart and start
        // at -45, one and a half steps left of the middle, so the last is at 45.
        EXPECT_FLOAT_EQ(dish->getDish(0)->getPosition().x, -spacing * (c.dishes == 3 ? 1 : 1.5f));
        EXPECT_FLOAT_EQ(dish->getSmallFish(c.dishes - 1)->getPosition().x,
                        spacing * (static_cast<float>(c.dishes) - 1 - (c.dishes == 3 ? 1 : 1.5f)));
    }
    auto* king = dynamic_cast<CFishKing*>(place(++id, 33));
    ASSERT_NE(king, nullptr);
    EXPECT_NE(king->getHalo()->getTexture(), nullptr);
    frames(1);
    EXPECT_NE(king->getInnerFish()->getTexture(), nullptr);  // kind 3 swims inside
    auto* boss = dynamic_cast<CFishBdn*>(place(++id, fishkind::kGrowing));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getMultipleLabel()->getString(), "10");
    // The message carries the fish id, a 16-bit value and the new multiple. The label must follow
    // the multiple and stay a child of the boss.
    ASSERT_TRUE(feed(game::kSubHitFishBdn, GameBytes().i32(id).u16(1).i32(250)));
    EXPECT_EQ(boss->getFishMultiple(), 250);
    EXPECT_EQ(boss->getMultipleLabel()->getString(), "250");
    EXPECT_EQ(boss->getMultipleLabel()->getParent(), boss);
}

TEST_F(FishKindsTest, LooksFollowTheRoomStyle) {
    struct Case {
        int32_t style;
        int32_t kind;
        std::string look;
    };
    // The number in a name is the kind plus one, so kind 10 wears fish11. A suffix belongs to a
    // pair of style and kind and not to the style alone: in style 1 kind 14 has one and kind 10
    // has none. A style or kind outside the tables gives an empty name.
    const Case cases[] = {
        {0, 11, "Animation fish12"},
        {1, 10, "Animation fish11"},
        {2, 10, "Animation fish11_tesmar"},
        {1, 14, "Animation fish15_korvan"},
        {1, 17, "Animation fish18_korvan"},
        {2, 17, "Animation fish18"},
        {2, 22, "Animation fish23_tesmar"},
        {2, 40, "Animation fish41"},
        {1, 30, "Animation fish31"},
        {0, 41, ""},
        {0, -1, ""},
        {3, 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fishkind::lookName(c.style, c.kind), c.look) << c.style << "/" << c.kind;
    // The manager's style by the room's name; a fish of style 2 wears the "_tesmar" sheet.
    EXPECT_EQ(CFishManager::roomStyleOf("万炮房"), 2);
    EXPECT_EQ(CFishManager::roomStyleOf("中级比赛房"), 1);
    EXPECT_EQ(CFishManager::roomStyleOf("百炮房"), 0);
    EXPECT_EQ(CFishManager::roomStyleOf("无名房"), 0);
    // The style is set before the fish is placed, so that the fish is made with the sheets of
    // style 2.
    fishes().setRoomStyle(2);
    CFish* fish = place(1, 10);
    EXPECT_NE(fish->getLiveRecord()->texture.find("tesmar"), std::string::npos);
    EXPECT_NE(fish->getDeathRecord()->texture.find("tesmar_die"), std::string::npos);
}

TEST_F(FishKindsTest, AKindOutsideTheTablesIsDroppedBeforeItIndexesThem) {
    // Kind 40 is the last one in the tables, which makes 41 the nearest wrong value above and -1
    // the nearest below.
    for (int32_t kind : {-1, 41, 60, 1000, INT32_MIN}) {
        EXPECT_EQ(fishes().activeFish(kind, 1, 10, 60, 60, 0, 1), nullptr) << kind;
        EXPECT_EQ(fishkind::catchLook(kind).sound, nullptr);
    }
    GameBytes message;
    roomtest::fishTrace(message, roomtest::Trace{0, 1, 41});
    roomtest::fishTrace(message, roomtest::Trace{0, 2, -7});
    roomtest::fishTrace(message, roomtest::Trace{0, 3, 40});
    ASSERT_TRUE(feed(game::kSubFishTraceEx, message));
    // A bad kind costs its own entry and not the message: of the three announced fish, the one of
    // kind 40 still waits.
    EXPECT_EQ(fishes().pendingCount(), 1u);
}

TEST_F(FishKindsTest, AFishWhoseDeathSheetIsMissingLeavesAtOnce) {
    // A catalogue in front of the pack's with the live look of kind 3 and no death sheets.
    const std::string folder = scratchDir() + "catalogue/";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + CResourcesManager::kFileName)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>Animation fish4</key><dict><key>texture</key><string>fish/fish4.png</string>"
           "<key>wframes</key><string>4</string><key>hframes</key><string>2</string></dict>"
           "</dict></plist>";
    eng::FileUtils::getInstance().addSearchPath(folder, true);
    // The manager is a single shared object that keeps what it has loaded, so it is dropped here
    // to have the next use read the catalogue in the new folder.
    CResourcesManager::destroyInstance();
    for (int32_t kind : {3, fishkind::kSweepAll}) {
        SCOPED_TRACE(kind);
        CFish* fish = place(kind, kind);
        EXPECT_EQ(fish->getDeathAction(), nullptr);
        fishes().CatchFish(kOwnSeat, kind, 10, 0, 0);
        // Without a death action there is nothing whose end could remove the fish, so the catch
        // itself must set it to gone. The list lets it go one frame later, after which the pointer
        // is not used again.
        EXPECT_EQ(fish->getFishStatus(), kFishGone);
        frames(1);
        EXPECT_EQ(fishes().GetFish(kind), nullptr);
    }
    // Dropped once more, so that later tests do not go on with the small catalogue.
    CResourcesManager::destroyInstance();
}

TEST_F(FishKindsTest, TheShadowKeepsItsScreenOffsetWhileTheFishTurns) {
    int32_t id = 0;
    for (float angle : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(angle);
        CFish* fish = place(++id, 2, angle);
        // Turned back by the fish's own (clockwise) turn, it lies at the kind's offset (50, 25) on screen.
        const eng::Vec2 local = fish->getShadow()->getPosition();
        // A child's position turns with its parent, so the stored offset has to be turned the
        // other way. At angle 0 it is (50, 25); at 1 radian it is about (27.0 - 21.0, 42.1 + 13.5)
        // = (6.0, 55.6), equally long.
        EXPECT_NEAR(local.x, 50 * std::cos(angle) - 25 * std::sin(angle), 1e-3f);
        EXPECT_NEAR(local.y, 50 * std::sin(angle) + 25 * std::cos(angle), 1e-3f);
        EXPECT_EQ(fish->getShadow()->getOpacity(), CFish::kShadowOpacity);
        EXPECT_EQ(fish->getShadow()->getColor(), eng::Color3B::BLACK);
    }
}

}  // namespace
