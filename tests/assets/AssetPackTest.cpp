// Walks the built asset pack the way the client reads it: every dictionary key the
// code asks for, every catalogue entry's sheet, skeleton and atlas, the room names.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Armature.h"
#include "engine/draw/ArmatureData.h"
#include "engine/draw/ArmatureDataManager.h"
#include "engine/draw/BMFontConfiguration.h"
#include "engine/draw/Image.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/Texture2D.h"
#include "engine/draw/TextureCache.h"
#include "engine/draw/Utf8.h"
#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistValue.h"
#include "media/CResConfig.h"
#include "media/CResourcesManager.h"
#include "server/ServerConfig.h"
#include "support/EngineTest.h"

namespace {

// Checks the built asset pack against the names and numbers the client relies on. The fixture
// points the engine's file lookup at the pack, so the tests load dictionaries, pictures,
// skeletons, particles and fonts by the same relative names as the client. Expected names come
// from the hand-written tables in dictionaryCases and pictureCases, from the pack's own numbered
// families, or from the emulated servers' configuration. The tests share the engine's singleton
// caches and managers, so what is loaded at a given moment can decide which atlas a picture comes
// from.
class AssetPackTest : public fishtest::EngineTest {
protected:
    // An override does not run the base version by itself, so the engine set-up has to be called
    // explicitly. The resource root is set after it, and relative names such as
    // "Lobby/strings.xml" then resolve inside FISH_ASSET_PACK, a path the build supplies as a
    // string macro.
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    }

    // The result may be null, so callers assert on it before reading keys; a null then fails the
    // test with a message instead of crashing it.
    static eng::Dictionary* dictionary(const std::string& name) {
        return eng::Dictionary::createWithContentsOfFile(name);
    }
};

// Asks for a file of its own under this name. Use it for sounds; a picture may live only inside an
// atlas, and for that hasPicture is the right question.
bool exists(const std::string& name) {
    return eng::FileUtils::getInstance().isFileExist(name);
}

// A picture file, or a picture packed into one of the pack's atlases.
bool hasPicture(const std::string& name) {
    return eng::TextureCache::getInstance().hasPicture(name);
}

// Both ends are included and numbers are not padded: numbered("Scene/water", 1, 16, ".png") gives
// Scene/water1.png to Scene/water16.png. Families with padded names need the zero in the prefix
// and a separate call from 10 upwards. If first is greater than last the list is empty.
std::vector<std::string> numbered(const std::string& prefix, int first, int last,
                                  const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

// Takes the first list by value, so the caller's list is untouched. Order and duplicates are kept,
// and a key listed twice would also count twice in the total that the dictionary test checks.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One dictionary file of the pack, with the fixed keys that must be found at its top level.
struct DictionaryCase {
    const char* file;
    std::vector<std::string> keys;
};

// The table is kept by hand: when client code starts or stops reading a key, change it here and
// also change the matching term of the sum in EveryDictionaryHoldsEveryKeyTheCodeReads. Keys that
// stand for open-ended families, such as the further game rooms, are walked with family() in other
// tests.
std::vector<DictionaryCase> dictionaryCases() {
    // The level names leave out number 12, hence the two ranges: 11 keys and 8 keys, 19 in all.
    // With the 11 keys named one by one below they make the 30 expected of Lobby/strings.xml.
    std::vector<std::string> lobbyLevels =
        joined(numbered("LevelItem", 1, 11), numbered("LevelItem", 13, 20));
    return {
        {"getAward/getRewardStrings.xml",
         joined({"tenThousand", "hundredMillion", "billion", "usePropertySuccess", "sellPropertySuccess",
                 "giveAwayPropertySuccess", "exchangeCardSuccess", "amendingBankerPasswordSucceed",
                 "amendingRegisterPasswordSucceed", "perfectAwardPromptSucceed", "getingUserInfor",
                 "amendingUserInfor"},
                numbered("perfectAwardPrompt_", 1, 10))},
        {"LoadingLayer/loginStr.xml", {"notSocketFile"}},
        {"Lobby/strings.xml",
         joined({"find no game room", "LobbyClass", "BaiPaoFangName", "BiSaiFangChujiName", "QianPaoFangName",
                 "BiSaiFangZhongjiName", "WanPaoFangName", "BiSaiFangGaojiName", "changeNick",
                 "changeNickSucceed", "changeUserHead"},
                lobbyLevels)},
        {"LayerGameRoom/LayerGameRoomStrings.xml", joined(joined({"HundredOfGunsRoomPromptLower",
                                                                  "HundredOfGunsRoomPromptHigher",
                                                                  "isRegisterMatch",
                                                                  "isRegisterMatchMark",
                                                                  "MatchRoomPromptLower",
                                                                  "Wan",
                                                                  "leavingRoom",
                                                                  "AreUseAutoFire",
                                                                  "lockfish",
                                                                  "acc",
                                                                  "lockroom",
                                                                  "AreUseLockFish",
                                                                  "automatic",
                                                                  "vip_buy_lockfish_hint",
                                                                  "normal_buy_lockfish_hint",
                                                                  "vip_buy_acc_hint",
                                                                  "normal_buy_acc_hint",
                                                                  "vip_buy_autoFire_room_hint",
                                                                  "normal_buy_autoFire_room_hint",
                                                                  "vip_buy_local_bomb_hint",
                                                                  "vip_buy_global_bomb_hint",
                                                                  "normal_buy_local_bomb_hint",
                                                                  "normal_buy_global_bomb_hint",
                                                                  "vip_buy_lock_room_hint",
                                                                  "normal_buy_lockroom_hint",
                                                                  "usePropertyFail",
                                                                  "GameRoomPrompt",
                                                                  "ModeSceneGunsRoomPrompt",
                                                                  "UpgradeRoomPrompt",
                                                                  "round_fail",
                                                                  "round_fail1",
                                                                  "round_fail2",
                                                                  "round_fail3",
                                                                  "round_fail4",
                                                                  "normal_buy_Roulette",
                                                                  "task_day",
                                                                  "task_progress"},
                                                                 numbered("prize_hint_", 0, 6)),
                                                          numbered("round_result", 1, 6))},
        {"LayerLoad/loadingResourceStr.xml",
         {"game room 1", "game instruction 1", "logonTimeout", "connectFail"}},
    };
}

// Walks the table and looks up each key. A missing dictionary or key stops the test at once,
// because the following lines dereference it; an empty text is only recorded, so one run can
// report several.
TEST_F(AssetPackTest, EveryDictionaryHoldsEveryKeyTheCodeReads) {
    size_t fixedKeys = 0;
    for (const DictionaryCase& c : dictionaryCases()) {
        eng::Dictionary* dict = dictionary(c.file);
        ASSERT_NE(dict, nullptr) << c.file;
        for (const std::string& key : c.keys) {
            const eng::PlistValue* value = dict->objectForKey(key);
            ASSERT_NE(value, nullptr) << c.file << ": " << key;
            // A value passes as a text that is not empty or as a nested dictionary. The second
            // form is needed for entries such as "game room 1", which holds its own "room name"
            // and "resource" keys.
            EXPECT_TRUE(value->isString() ? !value->asString().empty() : value->asDict() != nullptr)
                << c.file << ": " << key;
        }
        fixedKeys += c.keys.size();
    }
    // Guards the table itself, so that a key dropped from it by accident does not quietly shrink
    // the test. The terms follow the order of the files: 22 award texts, 1 login text, 30 lobby
    // texts, 50 room texts and 4 loading entries, 107 together.
    EXPECT_EQ(fixedKeys, 22u + 1 + 30 + 50 + 4);
}

// The names a numbered family holds, from 1 up to the first gap, as the client reads them.
std::vector<std::string> family(const eng::Dictionary& dict, const std::string& prefix) {
    // Counting stops at the first number that is not there, so with keys 1, 2 and 4 the result
    // holds only 1 and 2. A test that must rule out gaps has to compare the size with a known
    // count as well.
    std::vector<std::string> keys;
    for (int i = 1; dict.objectForKey(prefix + std::to_string(i)); ++i)
        keys.push_back(prefix + std::to_string(i));
    return keys;
}

// Names stay in the order of config.rooms. The callers compare whole vectors, so order and number
// of rooms matter as much as the spelling.
std::vector<std::string> serverRoomNames(const fishserver::ServerConfig& config) {
    std::vector<std::string> names;
    for (const auto& room : config.rooms) names.push_back(room.name);
    return names;
}

// Reads the lobby's room cards and checks the pictures of each card on the way. Failures here are
// EXPECTs because the ASSERT macros return without a value and cannot be used in a function that
// returns a vector.
std::vector<std::string> cardRoomNames() {
    const std::string text = eng::FileUtils::getInstance().getStringFromFile("Lobby/lobbyGameRoom.json");
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    std::vector<std::string> names;
    // Text that does not parse, or that has no lobbyName, gives an empty list. The caller's
    // comparison with the server names then reports the problem.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("lobbyName")) return names;
    for (const auto& card : doc["lobbyName"].GetArray()) {
        for (const char* key : {"imageBackGroud1", "imageBackGroud2", "imageTitleBg", "imageTitle"}) {
            EXPECT_TRUE(card[key].IsString() && hasPicture(card[key].GetString())) << key;
        }
        const auto& action = card["imageAction"];
        EXPECT_TRUE(hasPicture(action["imageActionName"].GetString()));
        // A zero width or height makes the product zero, so one check covers both numbers of the
        // action.
        EXPECT_GT(action["actionWidth"].GetInt() * action["actionHeight"].GetInt(), 0);
        names.push_back(card["gameRoomName"].GetString());
    }
    return names;
}

// Four sources must name the same rooms in the same order: the built-in server defaults, the
// server's test configuration file, the lobby cards and the loading screen's dictionary. Renaming,
// adding or moving a room therefore means changing all of them together.
TEST_F(AssetPackTest, RoomNamesAgreeWithTheEmulatedServers) {
    // The file is read into a configuration that already holds the defaults, while the reference
    // list below comes from a fresh defaultConfig(), so nothing read from the file can alter what
    // it is compared with.
    fishserver::ServerConfig fixture = fishserver::defaultConfig();
    std::string error;
    ASSERT_TRUE(fishserver::loadConfigFile(FISH_TEST_DATA "/server/fishserver.json", fixture, error))
        << error;
    const std::vector<std::string> servers = serverRoomNames(fishserver::defaultConfig());
    EXPECT_EQ(serverRoomNames(fixture), servers);

    EXPECT_EQ(cardRoomNames(), servers);

    eng::Dictionary* loading = dictionary("LayerLoad/loadingResourceStr.xml");
    ASSERT_NE(loading, nullptr);
    std::vector<std::string> loadingNames;
    // Rooms and their resources are both numbered families, one nested in the other. A gap in the
    // room numbers shortens loadingNames and shows up in the comparison after the loop; an empty
    // resource list is reported per room.
    for (const std::string& key : family(*loading, "game room ")) {
        eng::Dictionary* room = loading->dictForKey(key);
        ASSERT_NE(room, nullptr) << key;
        loadingNames.push_back(room->valueForKey("room name"));
        const std::vector<std::string> resources = family(*room, "resource ");
        EXPECT_FALSE(resources.empty()) << key;
        for (const std::string& r : resources)
            EXPECT_TRUE(hasPicture(room->valueForKey(r))) << key << " " << r;
    }
    EXPECT_EQ(loadingNames, servers);
    EXPECT_FALSE(family(*loading, "game instruction ").empty());

    // Each emulated room is named by one of the lobby's style texts.
    eng::Dictionary* lobby = dictionary("Lobby/strings.xml");
    ASSERT_NE(lobby, nullptr);
    std::set<std::string> styleNames;
    for (const char* key : {"BaiPaoFangName", "BiSaiFangChujiName", "QianPaoFangName", "BiSaiFangZhongjiName",
                            "WanPaoFangName", "BiSaiFangGaojiName"}) {
        styleNames.insert(lobby->valueForKey(key));
    }
    // The check goes one way only: each server room must carry one of the six style texts, but a
    // style text may be without a room. The atlas test below depends on this match to tell which
    // style a room has.
    for (const std::string& name : servers) EXPECT_TRUE(styleNames.count(name)) << name;
}

// The client's project settings must point at the emulated servers, so host and both kind numbers
// are compared with defaultConfig(). The kinds are stored as text in the plist, which is why the
// numbers are turned into strings for the comparison.
TEST_F(AssetPackTest, ProjectConfigurationNamesTheServersKinds) {
    eng::Dictionary* project = dictionary("LayerCommon/project.plist");
    ASSERT_NE(project, nullptr);
    const fishserver::ServerConfig config = fishserver::defaultConfig();
    eng::Dictionary* logon = project->dictForKey("Info_Logon");
    eng::Dictionary* game = project->dictForKey("Info_Game");
    eng::Dictionary* version = project->dictForKey("Info_Version");
    ASSERT_TRUE(logon && game && version);
    EXPECT_EQ(logon->valueForKey("Logon_Address"), config.host);
    // std::stoul throws on text that does not start with a number, so an empty port fails the test
    // instead of being read as 0.
    EXPECT_GT(std::stoul(logon->valueForKey("Logon_Port")), 0u);
    EXPECT_FALSE(logon->valueForKey("Logon_Compilatio").empty());
    EXPECT_EQ(game->valueForKey("Game_KindID"), std::to_string(config.gameKindId));
    EXPECT_EQ(game->valueForKey("Match_KindID"), std::to_string(config.matchKindId));
    for (const char* key : {"Version_Plaza", "Version_GameClient"}) {
        const std::string text = version->valueForKey(key);
        // Three commas mean four parts, as in "1,2,3,4". Only the number of separators is checked,
        // not the parts.
        EXPECT_EQ(std::count(text.begin(), text.end(), ','), 3) << key;
    }
}

TEST_F(AssetPackTest, SoundListsAreNumberedWithoutGapsAndNameBuiltFiles) {
    const std::pair<const char*, const char*> lists[] = {
        {"FishSounds/FishSoundsBgMusic.xml", "BackGroundMusic_"},
        {"FishSounds/FishSoundsEffect.xml", "Effect_"}};
    // Expected sizes, in the same order as the lists above: 5 pieces of music and 27 effects.
    // Adding a sound means raising the number here.
    const size_t counts[] = {5, 27};
    for (size_t i = 0; i < 2; ++i) {
        eng::Dictionary* dict = dictionary(lists[i].first);
        ASSERT_NE(dict, nullptr);
        const std::vector<std::string> keys = family(*dict, lists[i].second);
        EXPECT_EQ(keys.size(), counts[i]);
        // Together with the check above this rules out gaps and stray keys. If Effect_5 were
        // absent from a list running to Effect_28, the dictionary would still count 27 but
        // family() would stop after 4.
        EXPECT_EQ(dict->count(), counts[i]);
        for (const std::string& key : keys) EXPECT_TRUE(exists(dict->valueForKey(key))) << key;
    }
}

TEST_F(AssetPackTest, UserLevelsRiseFromTheFirstThreshold) {
    eng::Array* levels = eng::Array::createWithContentsOfFile("LayerUserInfo/user_level.plist");
    ASSERT_NE(levels, nullptr);
    ASSERT_GT(levels->count(), 1u);
    // Starting at -1 lets the first threshold be 0, while the strict comparison in the loop still
    // rejects a negative start and two equal thresholds in a row.
    long previous = -1;
    for (const eng::PlistValue& level : *levels) {
        eng::Array* pair = level.asArray();
        // Each level is a pair of texts: a name that must not be empty, then the threshold, which
        // is converted to a number before it is compared.
        ASSERT_TRUE(pair && pair->count() == 2);
        EXPECT_FALSE(pair->objectAtIndex(0)->asString().empty());
        const long threshold = std::stol(pair->objectAtIndex(1)->asString());
        EXPECT_GT(threshold, previous);
        previous = threshold;
    }
}

// The room style's look of a fish kind of 0 ... 22 and 40 (the style's row of the look table).
std::string lookOf(int style, int kind) {
    // These kinds have a look of their own in style 1 or style 2; the others share the plain
    // sheet. Sheet names count from 1 while kinds count from 0, so kind 14 is "Animation fish15"
    // in style 0, "Animation fish15_korvan" in style 1 and "Animation fish15_tesmar" in style 2.
    // Kind 10 changes only in style 2.
    static const std::set<int> korvan = {14, 17, 18, 19, 20, 21, 22};
    static const std::set<int> tesmar = {10, 12, 14, 18, 19, 20, 21, 22};
    std::string name = "Animation fish" + std::to_string(kind + 1);
    if (style == 1 && korvan.count(kind)) name += "_korvan";
    if (style == 2 && tesmar.count(kind)) name += "_tesmar";
    return name;
}

// The atlas that a catalogue sheet's picture comes from, or null.
const eng::Texture2D* atlasOfSheet(const std::string& name) {
    // Null can mean an unknown sheet, a picture that does not load or a texture that belongs to no
    // atlas. Callers assert that their reference atlas is not null first; otherwise two sheets
    // without an atlas would compare as equal.
    CResAnimate* record = GetResourcesManager()->getResAnimate(name);
    eng::Texture2D* texture = record ? eng::TextureCache::getInstance().addImage(record->texture) : nullptr;
    return texture ? texture->getAtlas() : nullptr;
}

// What batches the busy room: after its loading screen's pictures, everything the fish
// layer of the room's style shows (every look and death sheet, dishes, halos, the ray)
// comes from one texture, as do the bullets and nets, and the coins with their digits.
TEST_F(AssetPackTest, EveryRoomDrawsItsFishItsShotsAndItsCoinsEachFromOneAtlas) {
    eng::Dictionary* loading = dictionary("LayerLoad/loadingResourceStr.xml");
    eng::Dictionary* lobby = dictionary("Lobby/strings.xml");
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(lobby, nullptr);
    // Row number is the style number, and two room names share each row. A room's style is found
    // by comparing its name with these lobby texts; a name that matches none of them stays at
    // style 0.
    const char* styleKeys[3][2] = {{"BaiPaoFangName", "BiSaiFangChujiName"},
                                   {"QianPaoFangName", "BiSaiFangZhongjiName"},
                                   {"WanPaoFangName", "BiSaiFangGaojiName"}};
    std::set<int> styles;
    for (const std::string& key : family(*loading, "game room ")) {
        eng::Dictionary* room = loading->dictForKey(key);
        const std::string name = room->valueForKey("room name");
        int style = 0;
        for (int s = 0; s < 3; ++s) {
            for (const char* styleKey : styleKeys[s])
                if (lobby->valueForKey(styleKey) == name) style = s;
        }
        styles.insert(style);
        SCOPED_TRACE(name);
        // Each room must start from an empty cache. A sheet such as "Animation dish" is expected
        // from a different fish atlas in each style, so atlases left over from the previous room
        // could answer for this one and hide a picture absent from this room's own list.
        eng::TextureCache::getInstance().removeAllTextures();
        for (const std::string& r : family(*room, "resource "))
            eng::TextureCache::getInstance().addImage(room->valueForKey(r));

        const eng::Texture2D* fish = atlasOfSheet(lookOf(style, 0));
        ASSERT_NE(fish, nullptr);
        // Ties the shared atlas to the style: a room of style 1 must draw from a texture whose key
        // contains "fish-1". Without this the sheets could agree with each other and still come
        // from another style's atlas.
        EXPECT_NE(fish->getKey().find("fish-" + std::to_string(style)), std::string::npos) << fish->getKey();
        std::vector<std::string> sheets = {"Animation fish24_die", "Animation dish", "Animation halo",
                                           "Animation ray1"};
        for (int kind = 0; kind <= 40; ++kind) {
            // Kinds 23 to 39 are passed over, which leaves 0 to 22 and 40, 24 kinds with a look
            // and a death sheet each. "Animation fish24_die" belongs to the skipped range and so
            // is put in the list by hand above.
            if (kind > 22 && kind < 40) continue;
            sheets.push_back(lookOf(style, kind));
            sheets.push_back(lookOf(style, kind) + "_die");
        }
        for (const std::string& sheet : sheets) EXPECT_EQ(atlasOfSheet(sheet), fish) << sheet;
        EXPECT_EQ(eng::TextureCache::getInstance().addImage("prize/bingo_num.png")->getAtlas(), fish);

        // Shots and coins are each compared with their own first sheet. Nothing here asks for the
        // three groups to use different atlases, only for each group to stay within one.
        const eng::Texture2D* shots = atlasOfSheet("Animation bullet_1");
        ASSERT_NE(shots, nullptr);
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(atlasOfSheet("Animation bullet_" + std::to_string(k)), shots) << k;
            EXPECT_EQ(atlasOfSheet("Animation net_" + std::to_string(k)), shots) << k;
        }
        const eng::Texture2D* coins = atlasOfSheet("Animation coin2");
        ASSERT_NE(coins, nullptr);
        for (const char* sheet : {"Animation bingo", "Animation bingo_num"})
            EXPECT_EQ(atlasOfSheet(sheet), coins);
        EXPECT_EQ(eng::TextureCache::getInstance().addImage("UI/score_num_big.png")->getAtlas(), coins);
    }
    // Makes sure the loop has met all three styles, so that no fish atlas goes unchecked because
    // the room list lost the rooms that use it.
    EXPECT_EQ(styles, (std::set<int>{0, 1, 2}));
}

// The space after the kind is part of the match, so the kind has to be the whole first word of the
// name. rfind with position 0 looks only at the start of the name and acts as a starts-with test.
std::vector<std::string> entriesOfKind(const eng::Dictionary& catalogue, const std::string& kind) {
    std::vector<std::string> names;
    for (const auto& [name, value] : catalogue) {
        if (name.rfind(kind + " ", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST_F(AssetPackTest, EveryFrameSheetOfTheCatalogueSplitsIntoItsFrames) {
    CResourcesManager* resources = GetResourcesManager();
    ASSERT_NE(resources->getCatalogue(), nullptr);
    // The sheets counted below come to 103 and the "ArmAnim" entries to 40. The remaining 6 equal
    // the two "Armature" and four "Sprite" names used in the next two tests.
    EXPECT_EQ(resources->getCatalogue()->count(), 149u);
    const std::vector<std::string> sheets = entriesOfKind(*resources->getCatalogue(), "Animation");
    // The first three terms are the looks: 24 plain ones, 7 for style 1 and 8 for style 2. Those
    // 39 with one death sheet each, plus "Animation fish24_die", give the 40. A new sheet changes
    // this sum and the catalogue total above.
    EXPECT_EQ(sheets.size(), 24u + 7 + 8 + 40 + 3 + 14 + 7);
    for (const std::string& name : sheets) {
        CResAnimate* record = resources->getResAnimate(name);
        ASSERT_NE(record, nullptr) << name;
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(record->texture);
        ASSERT_NE(texture, nullptr) << name;
        // Both frame counts must be above zero before the remainders are taken, since a remainder
        // by zero is undefined. These are ASSERTs for that reason, while the size checks after
        // them may fail and let the loop go on.
        ASSERT_GT(record->wframes, 0) << name;
        ASSERT_GT(record->hframes, 0) << name;
        EXPECT_EQ(texture->getPixelsWide() % record->wframes, 0) << name;
        EXPECT_EQ(texture->getPixelsHigh() % record->hframes, 0) << name;
        eng::Animate* animate = resources->getAnimate(record);
        ASSERT_NE(animate, nullptr) << name;
        // The whole grid has to become frames: a sheet of 4 columns and 3 rows must give 12, with
        // no cell left out at the end.
        EXPECT_EQ(animate->getAnimation()->getFrames().size(),
                  static_cast<size_t>(record->wframes * record->hframes))
            << name;
    }
    // The loop only proves that a sheet agrees with its own record, and a record of 1 by 1 would
    // pass for any picture. These two lines pin column counts that such a mistake would change.
    EXPECT_GE(resources->getResAnimate("Animation fish24_die")->wframes, 2);
    EXPECT_EQ(resources->getResAnimate("Animation bingo_num")->wframes, 10);
}

TEST_F(AssetPackTest, EveryLookHasItsDeathSheet) {
    CResourcesManager* resources = GetResourcesManager();
    int looks = 0;
    for (const std::string& name : entriesOfKind(*resources->getCatalogue(), "Animation")) {
        // Death sheets are skipped so that only looks are counted and no "_die_die" name is asked
        // for. "Animation fish24_die" has no look beside it and drops out here too.
        if (name.rfind("Animation fish", 0) != 0 || name.ends_with("_die")) continue;
        ++looks;
        EXPECT_NE(resources->getCatalogue()->dictForKey(name + "_die"), nullptr) << name;
    }
    EXPECT_EQ(looks, 24 + 7 + 8);
    for (int lock = 1; lock <= 4; ++lock) {
        EXPECT_NE(resources->getTexture("Sprite lock_flag_" + std::to_string(lock)), nullptr) << lock;
    }
}

TEST_F(AssetPackTest, CannonSkeletonsPlayEveryLookFromTheirAtlases) {
    CResourcesManager* resources = GetResourcesManager();
    // The armature is requested from its files first, and only then are its data and pictures
    // looked up by plain name in the shared managers. The second half of the test reads the same
    // managers without requesting an armature itself, so keep this loop ahead of it.
    for (const char* part : {"cannon_body", "cannon_effect"}) {
        CResArmature* files = resources->getResArmature(std::string("Armature ") + part);
        ASSERT_NE(files, nullptr) << part;
        ASSERT_NE(resources->getArmature(files), nullptr) << part;
        const eng::ArmatureData* data = eng::ArmatureDataManager::getInstance().getArmatureData(part);
        ASSERT_NE(data, nullptr) << part;
        for (const eng::BoneData& bone : data->getBones()) {
            EXPECT_NE(eng::SpriteFrameCache::getInstance().spriteFrameByName(bone.display), nullptr)
                << bone.display;
        }
    }
    int rotated = 0;
    for (const std::string& name : entriesOfKind(*resources->getCatalogue(), "ArmAnim")) {
        CResArmatureAnimation* anim = resources->getResArmatureAnimation(name);
        ASSERT_NE(anim, nullptr) << name;
        const eng::ArmatureData* data =
            eng::ArmatureDataManager::getInstance().getArmatureData(anim->armatureName);
        ASSERT_NE(data, nullptr) << name;
        // An animation entry only holds names. They are followed step by step, from armature to
        // movement to the pictures shown by the keys of each bone, so a misspelt name is reported
        // at the step where it breaks.
        const eng::MovementData* movement = data->getMovement(anim->animationName);
        ASSERT_NE(movement, nullptr) << name;
        for (const auto& [bone, keys] : movement->tracks) {
            for (const auto& key : keys) {
                // A key with an empty display name shows no picture, so there is no frame to look
                // up.
                if (key.display.empty()) continue;
                eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().spriteFrameByName(key.display);
                ASSERT_NE(frame, nullptr) << name << " " << key.display;
                // Adds 1 for each key whose frame is stored turned, so a frame used by several
                // keys counts several times. The final check needs only one, to be sure that
                // turned frames are covered at all.
                rotated += frame->isRotated();
            }
        }
    }
    EXPECT_EQ(entriesOfKind(*resources->getCatalogue(), "ArmAnim").size(), 40u);
    EXPECT_GT(rotated, 0);  // the tall barrels lie turned in their atlas
}

struct PictureCase {
    std::string name;
    int width, height;  // 0: any
};

std::vector<PictureCase> pictureCases() {
    // Sizes of digit strips are written as cell width times number of cells, so the cell layout
    // can be read off: 36 * 10 is a 360 pixel strip of ten digits. A strip of another width would
    // make the cells cut through the characters.
    std::vector<PictureCase> cases = {{"UI/score_num_big.png", 36 * 10, 44},
                                      {"UI/ticket_num.png", 27 * 18, 33},
                                      {"prize/bingo_num.png", 31 * 10, 37},
                                      {"cannon/pao_mul_text.png", 19 * 13, 17},
                                      {"NewSetPersonInf/shuzi.png", 27 * 10, 35},
                                      {"Scene/bg1.jpg", 1024, 640},
                                      {"Scene/bg2.jpg", 1024, 640},
                                      {"Scene/bg3.jpg", 1024, 640},
                                      {"LogScene/bg.jpg", 0, 0},
                                      {"LayerLoad/enter_room_bg.jpg", 0, 0}};
    for (const std::string& n : numbered("Scene/water", 1, 16, ".png")) cases.push_back({n, 512, 320});
    // The file names contain a space and brackets, as in "fish (1).png". The prefix ends with the
    // opening bracket and the suffix begins with the closing one.
    for (const std::string& n : numbered("fishEncyclopediaImage/fish (", 1, 41, ").png"))
        cases.push_back({n, 0, 0});
    for (const std::string& n : numbered("changeHead/", 0, 7, ".png")) cases.push_back({n, 0, 0});
    // The spinner is 4 x 3 equal frames; the ticket is 18 cells.
    cases.push_back({"common/buff.png", 64 * 4, 64 * 3});
    const char* singles[] = {"common/cancel.png",
                             "common/sure.png",
                             "common/cancelBt_N.png",
                             "common/cancelBt_S.png",
                             "common/cancelItem.png",
                             "common/cancelItem-1.png",
                             "common/systemAlert.png",
                             "DiaLog/exit.png",
                             "DiaLog/exit-1.png",
                             "DiaLog/again.png",
                             "DiaLog/again-1.png",
                             "DiaLog/account.png",
                             "DiaLog/account-1.png",
                             "DiaLog/visitorLogin.png",
                             "DiaLog/visitorLogin-1.png",
                             "DiaLog/cancelItem.png",
                             "NewSetPersonInf/VIP_Bt_normal.png",
                             "NewSetPersonInf/VIP_Bt_light.png",
                             "NewSetPersonInf/VIP_sign.png",
                             "SetScene/popBox.png",
                             "LayerCommon/bt_alert0.png",
                             "LayerCommon/edit_zero.png",
                             "LayerCommon/im_lockbg.png",
                             "LayerUserInfo/im_headtime.png",
                             "LogScene/light.png",
                             "LogScene/fish7.png",
                             "Fish_Bodan/fish5.png",
                             "Fish_Bodan/fish24.png",
                             "Fish_Bodan/telFareAward.png",
                             "Lobby/lobbySelect1.png",
                             "LayerLoad/progressBg.png",
                             "LayerLoad/progress.png",
                             "LayerLoad/load_title.png",
                             "LayerLoad/star.png",
                             "LayerLoad/load_startTime.png",
                             "LayerLoad/seconds.png",
                             "LayerLoad/load_Register_person.png",
                             "LayerLoad/person.png",
                             "GameMenu/bt_lockfish_progress.png",
                             "GameMenu/bt_acc_progress.png",
                             "GameMenu/lu_bt_Automatic_progress.png",
                             "GameMenu/bt_acc_normal.png",
                             "GameMenu/bt_lockfish_normal.png",
                             "GameMenu/lu_bt_Automatic_normal.png",
                             "LayerGameRoom/vip_lock.png",
                             "LayerGameRoom/keep_silent_warning_bg.png",
                             "LayerGameRoom/keep_silent_warning_text.png",
                             "LayerGameRoom/blastMachineTitle.png",
                             "UI/ding.png",
                             "UI/fish_fork.png",
                             "UI/boomingEffects/ice.png",
                             "UI/boomingEffects/sword.png",
                             "UI/boomingEffects/greenParticle.png",
                             "UI/boomingEffects/shashen1_1.png",
                             "mission/mission_complete.png",
                             "mission/mission_b_complete.png",
                             "mission/mission_progress.png"};
    for (const char* n : singles) cases.push_back({n, 0, 0});
    // The head effect is split at 10 because its numbers are padded to two digits: the prefix
    // carries the zero for 01 to 09 and drops it for 10 to 32. The lightning pictures come in two
    // formats of different length, five png and four jpg.
    const std::vector<std::string> families[] = {numbered("headAction/UIEffect_027_0", 1, 9, ".png"),
                                                 numbered("headAction/UIEffect_027_", 10, 32, ".png"),
                                                 numbered("GameMenu/local_bomb_0", 1, 8, ".png"),
                                                 numbered("UI/boomingEffects/coin0", 1, 5, ".png"),
                                                 numbered("UI/boomingEffects/leaf", 1, 8, ".png"),
                                                 numbered("UI/boomingEffects/flower", 1, 22, ".png"),
                                                 numbered("UI/boomingEffects/shashen2_", 1, 4, ".png"),
                                                 numbered("UI/electronic/spr_lightning_0", 1, 5, ".png"),
                                                 numbered("UI/electronic/spr_lightning_0", 1, 4, ".jpg"),
                                                 numbered("Roulette/grief/grief_", 1, 10, ".png")};
    for (const auto& names : families) {
        for (const std::string& n : names) cases.push_back({n, 0, 0});
    }
    // Task numbers are not continuous, so they are listed one by one; each needs a picture in both
    // folders.
    for (int task : {1, 2, 3, 11, 12}) {
        cases.push_back({"missionTag/mission-" + std::to_string(task) + ".png", 0, 0});
        cases.push_back({"missionComplete/mission-" + std::to_string(task) + ".png", 0, 0});
    }
    return cases;
}

TEST_F(AssetPackTest, PicturesNamedByTheCodeLoadAtTheirCellSizes) {
    for (const PictureCase& c : pictureCases()) {
        // The measured size must be that of the named picture, also when it is packed:
        // "prize/bingo_num.png" comes from a fish atlas in the room test and must still report 310
        // by 37 here.
        eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        if (c.width) {
            EXPECT_EQ(texture->getPixelsWide(), c.width) << c.name;
        }
        if (c.height) {
            EXPECT_EQ(texture->getPixelsHigh(), c.height) << c.name;
        }
    }
}

// The backgrounds' sand reaches both side edges: an edge that stopped short showed as a
// dark strip at the side of a wide screen.
TEST_F(AssetPackTest, BackgroundSandReachesBothEdges) {
    for (const char* name : {"LayerLoad/enter_room_bg.jpg", "LogScene/bg.jpg", "Scene/bg1.jpg"}) {
        const std::vector<uint8_t> bytes = eng::FileUtils::getInstance().getFileData(name);
        eng::Image image;
        ASSERT_TRUE(image.initWithBytes(bytes)) << name;
        const int w = image.getWidth(), h = image.getHeight();
        // Integer arithmetic picks a row near the bottom: a height of 640 gives 640 * 97 / 100 =
        // 620.
        const int y = h * 97 / 100;  // below the sand's wavy edge and the rocks
        for (int x : {0, w - 1}) {
            // Pixels lie row by row with four bytes each, red first and blue third. For a picture
            // 1024 wide, x 1023 in row 620 is pixel 635903 and starts at byte 2543612. The casts
            // make the multiplication run in size_t instead of int.
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            const uint8_t red = image.getPixels()[at], blue = image.getPixels()[at + 2];
            EXPECT_GT(red, blue) << name << " at x " << x;  // sand, not the blue water
        }
    }
}

TEST_F(AssetPackTest, ParticleEffectsLoadWithTheirTexturesAndEndAsTheirUseNeeds) {
    // The flag must match how an effect is used: one that is meant to end must have a finite
    // duration, while bubbles and dragon tails go on until something stops them.
    const std::pair<const char*, bool> cases[] = {
        // file, emits for ever
        {"LoadingLayer/manyBubblesParticle.plist", true},   {"UI/boomingEffects/ExplodingRing.plist", false},
        {"UI/boomingEffects/ExplodingRing3.plist", false},  {"UI/boomingEffects/ExplodingRing4.plist", false},
        {"UI/boomingEffects/ExplodingRing8.plist", false},  {"UI/boomingEffects/dragon_tail.plist", true},
        {"UI/boomingEffects/dragon_tail_blue.plist", true}, {"particles/achievement_star.plist", false},
        {"Roulette/bigwin_blowout_2.plist", false}};
    for (const auto& [file, endless] : cases) {
        eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
        ASSERT_NE(particles, nullptr) << file;
        EXPECT_NE(particles->getTexture(), nullptr) << file;
        // A negative duration means that the system emits without end, so the sign alone is
        // compared with the flag.
        EXPECT_EQ(particles->getDuration() < 0, endless) << file;
        EXPECT_GT(particles->getConfig().maxParticles, 0) << file;
    }
}

TEST_F(AssetPackTest, BitmapFontsHoldEveryCharacterOfTheTextsTheyShow) {
    eng::Dictionary* room = dictionary("LayerGameRoom/LayerGameRoomStrings.xml");
    ASSERT_NE(room, nullptr);
    // Collects the digits and signs the client may put in, then the fixed texts from the
    // dictionary. That those keys exist and are not empty is checked by
    // EveryDictionaryHoldsEveryKeyTheCodeReads. Both fonts must cover the whole collection, not
    // just the texts of their own screen.
    std::string shown = "0123456789X/%";
    for (const std::string& key : numbered("prize_hint_", 0, 6)) shown += room->valueForKey(key);
    shown += room->valueForKey("task_day") + room->valueForKey("task_progress");
    for (const char* file : {"LayerGameRoom/prizeHint.fnt", "mission/mission.fnt"}) {
        eng::BMFontConfiguration* font = eng::BMFontConfiguration::createCached(file);
        ASSERT_NE(font, nullptr) << file;
        EXPECT_NE(eng::TextureCache::getInstance().addImage(font->getAtlasName()), nullptr) << file;
        // The text is split into code points because fonts are indexed by character; a Chinese
        // character takes three bytes in UTF-8, and looking up single bytes would ask for glyphs
        // that do not exist. Only the percent sign is skipped, so a letter that follows it in a
        // format is still looked up.
        for (char32_t c : eng::utf8ToCodePoints(shown)) {
            if (c == U'%') continue;  // only inside formats
            EXPECT_NE(font->glyph(c), nullptr) << file << " U+" << std::hex << static_cast<uint32_t>(c);
        }
    }
}

}  // namespace
