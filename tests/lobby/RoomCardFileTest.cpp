/*
 * Checks the lobby's card parsing, prompt filling, amount shortening and calendar days. The card
 * tests build JSON text with two helpers, damage copies of it by text replacement and pass the
 * result straight to the static parser; one fixture test goes through files in the asset pack
 * instead. The prompt, amount and date tests compare plain function results with tables or
 * literals and share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "lobby/CalendarDate.h"
#include "lobby/PromptFormat.h"
#include "scenes/CSingClass.h"
#include "support/EngineTest.h"

namespace {

// The name is pasted in unescaped, so a quote or backslash in it would break the JSON. The extra
// text lands just before the closing brace and has to bring its own leading comma.
std::string card(const std::string& name, const std::string& extra = "") {
    return R"({"imageBackGroud1": "a.png", "imageBackGroud2": "b.png", "imageTitleBg": "c.png",
               "imageTitle": "d.png", "gameRoomName": ")" +
           name + R"(", "imageAction": {"imageActionName": "e.png", "actionWidth": 2, "actionHeight": 4,
               "imageScale": 1.5})" +
           extra + "}";
}

// Elements are joined as raw text, so "42" becomes a bare number among the cards, and an empty
// vector gives an empty array.
std::string list(const std::vector<std::string>& cards) {
    std::string out = R"({"lobbyName": [)";
    for (size_t i = 0; i < cards.size(); ++i) out += (i ? "," : "") + cards[i];
    return out + "]}";
}

TEST(RoomCardFileTest, CardsAreReadInOrderWithTheirAnimation) {
    const std::vector<_LobbyGameRoomButton> cards =
        CSingClass::lobbyGameRoomButtonsFromJson(list({card("一"), card("二")}));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].gameRoomName, "一");
    EXPECT_EQ(cards[1].gameRoomName, "二");
    const _LobbyGameRoomButton& first = cards[0];
    EXPECT_EQ(first.imageBackGroud1, "a.png");
    EXPECT_EQ(first.imageBackGroud2, "b.png");
    EXPECT_EQ(first.imageTitleBg, "c.png");
    EXPECT_EQ(first.imageTitle, "d.png");
    EXPECT_EQ(first.imageActionName, "e.png");
    EXPECT_EQ(first.actionWidth, 2);
    EXPECT_EQ(first.actionHeight, 4);
    EXPECT_FLOAT_EQ(first.imageScale, 1.5f);
}

TEST(RoomCardFileTest, AnyFaultyCardOrListGivesNoCardsAtAll) {
    std::string noTitle = card("二");
    // The quotes are part of the search, so "imageTitleBg", which comes earlier in the text, does
    // not match. The count must equal the length of the searched key, 10 letters plus 2 quotes.
    noTitle.replace(noTitle.find("\"imageTitle\""), 12, "\"imageTitleX\"");
    std::string emptyName = card("");
    std::string numberName = card("x");
    numberName.replace(numberName.find("\"x\""), 3, "7");
    std::string noAction = card("x");
    noAction.replace(noAction.find("\"imageAction\""), 13, "\"imageActionX\"");
    // One bad card discards the good ones beside it: two of these lists open with a valid card and
    // must still yield nothing. The cut at 40 characters keeps the 15 of the list opening and 25
    // of the card, so that text ends inside an object.
    const std::string cases[] = {
        list({card("一"), noTitle}),
        list({emptyName}),
        list({numberName}),
        list({noAction}),
        list({card("一"), "42"}),
        list({}),
        R"({"lobbyName": null})",
        R"({"lobbyName": {"a": 1}})",
        R"({"rooms": []})",
        "[" + card("一") + "]",
        list({card("一")}).substr(0, 40),
        "",
    };
    for (const std::string& text : cases)
        EXPECT_TRUE(CSingClass::lobbyGameRoomButtonsFromJson(text).empty()) << text;
}

TEST(RoomCardFileTest, NumbersOfTheWrongTypeReadAsNoAnimation) {
    std::string odd = card("一");
    // The search text has to match the spacing in card() exactly; if it is not found, replace
    // throws instead of leaving the card unchanged.
    odd.replace(odd.find("\"actionWidth\": 2"), 16, "\"actionWidth\": \"2\"");
    odd.replace(odd.find("\"imageScale\": 1.5"), 17, "\"imageScale\": true");
    const std::vector<_LobbyGameRoomButton> cards = CSingClass::lobbyGameRoomButtonsFromJson(list({odd}));
    ASSERT_EQ(cards.size(), 1u);
    // A number in quotes is not converted: width falls back to 0 and scale to 1, while the height
    // beside them keeps its 4. Unlike a faulty name or title, this does not reject the card.
    EXPECT_EQ(cards[0].actionWidth, 0);
    EXPECT_EQ(cards[0].actionHeight, 4);
    EXPECT_FLOAT_EQ(cards[0].imageScale, 1.0f);
}

class PackCardFileTest : public fishtest::EngineTest {};

TEST_F(PackCardFileTest, ThePackHasFourCardsAndAMissingFileNone) {
    eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
    // The count is tied to the pack's content, so adding or removing a card there means changing
    // it here.
    EXPECT_EQ(CSingClass::lobbyGameRoomButtonJsonAnalytic("Lobby/lobbyGameRoom.json").size(), 4u);
    EXPECT_TRUE(CSingClass::lobbyGameRoomButtonJsonAnalytic("Lobby/none.json").empty());
}

TEST(PromptFormatTest, ConversionsTakeTheValuesInOrderWhateverTheirType) {
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* shown;
    };
    // Values are inserted as given, so "x" passes through %5.2f without padding or rounding. A
    // double percent prints one sign and uses up no value, a conversion without a value left
    // prints nothing, and unknown or unfinished conversions stay in the text.
    const Case cases[] = {
        {"您的金币不足%lld%s，无法进入", {"2", "万"}, "您的金币不足2万，无法进入"},
        {"是否报名参加%s？报名需要%lld万金币（%lld千）。",
         {"初级比赛房", "2", "20"},
         "是否报名参加初级比赛房？报名需要2万金币（20千）。"},
        {"%d%% and %5.2f", {"7", "x"}, "7% and x"},
        {"too few %s %s", {"one"}, "too few one "},
        {"a lone %! and a %q", {"v"}, "a lone %! and a %q"},
        {"ends with %", {}, "ends with %"},
        {"no conversions", {"unused"}, "no conversions"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillPrompt(c.format, c.values), c.shown) << c.format;
}

TEST(PromptFormatTest, AmountsFromTenThousandShowInUnitsOfIt) {
    struct Case {
        int64_t amount;
        int64_t number;
        const char* unit;
    };
    // Division drops the remainder, so 19999 shows as 1 unit, and amounts below 10000, negative
    // ones included, stay whole with no unit. The last amount does not fit in 32 bits.
    for (Case c : {Case{0, 0, ""}, Case{9999, 9999, ""}, Case{10000, 1, "万"}, Case{20000, 2, "万"},
                   Case{1000000, 100, "万"}, Case{19999, 1, "万"}, Case{-50000, -50000, ""},
                   Case{5'000'000'000, 500000, "万"}}) {
        const PromptAmount shown = promptAmount(c.amount, "万");
        EXPECT_EQ(shown.number, c.number) << c.amount;
        EXPECT_EQ(shown.unit, c.unit) << c.amount;
    }
}

TEST(CalendarDateTest, TheDailyMarkerWritesTheDayWithoutPadding) {
    EXPECT_EQ(compactDateText({2026, 1, 5}), "202615");
    EXPECT_EQ(compactDateText({2026, 12, 25}), "20261225");
    EXPECT_LT((CalendarDate{2025, 12, 31}), (CalendarDate{2026, 1, 1}));
    EXPECT_LT((CalendarDate{2026, 1, 31}), (CalendarDate{2026, 2, 1}));
    // Only the order of neighbouring days is checked, not a named date, so the test does not
    // depend on one time zone.
    const CalendarDate day = calendarDateAt(1'700'000'000);
    EXPECT_LT(calendarDateAt(1'700'000'000 - 86400), day);
    EXPECT_GT(calendarDateAt(1'700'000'000 + 86400), day);
}

}  // namespace
