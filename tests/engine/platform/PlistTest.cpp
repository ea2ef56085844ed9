/*
 * Checks that plist documents become Dictionary and Array trees, that typed reads convert or fall
 * back, and that bad input gives null. Documents come either from data files or from short
 * strings, which the helpers wrap in a plist element and hand over as byte spans. A log sink
 * counts lines, because a refused document has to be reported as well as rejected. The last case
 * builds a dictionary in code and checks the same key order rules without any parsing.
 */
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "support/EngineTest.h"

namespace {

using eng::Array;
using eng::Dictionary;
using eng::PlistValue;

// The span points into the string and copies nothing, so the string must outlive it. A temporary
// passed straight into createWithData lives until that call has returned.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string plist(const std::string& body) {
    return "<plist version=\"1.0\">" + body + "</plist>";
}

// Puts the given number of arrays inside one another: a depth of 2 gives two opening and two
// closing array tags inside the plist element, which is not counted in the depth.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return plist(text);
}

class PlistTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Log::setSink([this](eng::LogLevel, const std::string&, const std::string&) { ++logLines; });
        eng::FileUtils::getInstance().setResourceRoot(std::string(FISH_TEST_DATA) + "/platform/plist");
    }
    int logLines = 0;
};

TEST_F(PlistTest, ReadsEveryValueTypeInDocumentOrder) {
    Dictionary* root = Dictionary::createWithContentsOfFile("all_types.plist");
    ASSERT_NE(root, nullptr);
    // Keys keep the order of the file, with zeta first and alpha last, where a sorted map would
    // turn them round.
    EXPECT_EQ(root->allKeys(), (std::vector<std::string>{"zeta", "count", "scale", "on", "off", "numberText",
                                                         "blank", "section", "alpha"}));
    EXPECT_EQ(root->count(), 9u);
    EXPECT_TRUE(root->objectForKey("zeta")->isString());
    EXPECT_EQ(root->valueForKey("zeta"), "鱼 & fish");
    EXPECT_TRUE(root->objectForKey("count")->isInteger());
    EXPECT_EQ(root->intForKey("count"), -42);
    EXPECT_TRUE(root->objectForKey("scale")->isReal());
    EXPECT_FLOAT_EQ(root->floatForKey("scale"), 0.25f);
    EXPECT_TRUE(root->objectForKey("on")->isBool());
    EXPECT_TRUE(root->boolForKey("on"));
    // The default is true, so a false result can come from the stored value alone.
    EXPECT_FALSE(root->boolForKey("off", true));
    EXPECT_TRUE(root->objectForKey("blank")->isString());
    EXPECT_EQ(root->objectForKey("missing"), nullptr);

    Dictionary* section = root->dictForKey("section");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->intForKey("Logon_Port"), 8600);
    Array* list = section->arrayForKey("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(list->objectAtIndex(0)->asString(), "a");
    EXPECT_EQ(list->objectAtIndex(1)->asInt(), 2);
    EXPECT_DOUBLE_EQ(list->objectAtIndex(2)->asArray()->objectAtIndex(0)->asDouble(), 1.5);
    EXPECT_EQ(list->objectAtIndex(3), nullptr);
    // Asking for a container as the wrong kind gives null, as section is a dictionary.
    EXPECT_EQ(root->arrayForKey("section"), nullptr);
    EXPECT_EQ(logLines, 0);
}

TEST_F(PlistTest, TypedReadsConvertAndFallBack) {
    Dictionary* root = Dictionary::createWithContentsOfFile("all_types.plist");
    ASSERT_NE(root, nullptr);
    // The fallback of 7 differs from a converted zero: scale holds 0.25 and truncates to 0, while
    // zeta, blank, section and missing have no number to give and return 7. Text reads pass no
    // fallback, so a container or a missing key reads as an empty string.
    struct Case {
        const char* key;
        std::string text;
        int64_t integer;  // fallback 7
        float real;       // fallback 7
        bool flag;        // fallback true
    } cases[] = {
        {"numberText", "12", 12, 12.0f, true}, {"count", "-42", -42, -42.0f, true},
        {"scale", "0.25", 0, 0.25f, true},     {"on", "1", 1, 1.0f, true},
        {"off", "0", 0, 0.0f, false},          {"zeta", "鱼 & fish", 7, 7.0f, true},
        {"blank", "", 7, 7.0f, true},          {"section", "", 7, 7.0f, true},
        {"missing", "", 7, 7.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->valueForKey(c.key), c.text) << c.key;
        EXPECT_EQ(root->intForKey(c.key, 7), c.integer) << c.key;
        EXPECT_FLOAT_EQ(root->floatForKey(c.key, 7), c.real) << c.key;
        EXPECT_EQ(root->boolForKey(c.key, true), c.flag) << c.key;
    }
    // Conversion to an integer cuts towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(PlistValue("1.8").asInt(), 1);
    EXPECT_EQ(PlistValue(-2.9).asInt(), -2);
    EXPECT_FALSE(PlistValue("false").asBool(true));
}

TEST_F(PlistTest, ReadsBareDictionaryFilesAndArrayRoots) {
    Dictionary* strings = Dictionary::createWithContentsOfFile("bare_strings.xml");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->valueForKey("hundredMillion"), "亿");

    Array* levels = Array::createWithContentsOfFile("levels.plist");
    ASSERT_NE(levels, nullptr);
    std::vector<std::string> names;
    for (const PlistValue& level : *levels) names.push_back(level.asArray()->objectAtIndex(0)->asString());
    EXPECT_EQ(names, (std::vector<std::string>{"novice", "expert"}));
    // Each reader insists on its own root type.
    EXPECT_EQ(Dictionary::createWithContentsOfFile("levels.plist"), nullptr);
    EXPECT_EQ(Array::createWithContentsOfFile("bare_strings.xml"), nullptr);
    // Two refusals, one line each; the two good files add none.
    EXPECT_EQ(logLines, 2);
}

TEST_F(PlistTest, MalformedDocumentsGiveNullAndALogLine) {
    // The integer 12x has text after its digits, and the one with twenty nines exceeds the int64_t
    // maximum of 9223372036854775807. The last entry is well-formed XML, but its plist element
    // holds no value.
    const std::string documents[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>x</string>",  // unclosed
        plist("<dict><key>a</key></dict>"),             // key without value
        plist("<dict><string>x</string></dict>"),       // value without key
        plist("<dict><key>n</key><integer>12x</integer></dict>"),
        plist("<dict><key>n</key><integer>99999999999999999999</integer></dict>"),
        plist("<dict><key>r</key><real>nan</real></dict>"),
        plist("<dict><key>u</key><unknown/></dict>"),
        "<root><dict/></root>",
        plist(""),
    };
    for (const std::string& document : documents) {
        // Reset for each document, so that one which logs twice cannot hide one which logs
        // nothing.
        logLines = 0;
        EXPECT_EQ(Dictionary::createWithData(bytesOf(document)), nullptr) << document;
        EXPECT_EQ(logLines, 1) << document;
    }
}

TEST_F(PlistTest, NestingIsLimited) {
    // The limit itself is still accepted and one level more is not. The run with 100000 levels
    // shows that the reader gives up early instead of following the nesting down, which could
    // exhaust the stack.
    Array* deepest = Array::createWithData(bytesOf(nested(eng::PlistReader::kMaxDepth)));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->count(), 1u);
    EXPECT_EQ(Array::createWithData(bytesOf(nested(eng::PlistReader::kMaxDepth + 1))), nullptr);
    EXPECT_EQ(Array::createWithData(bytesOf(nested(100000))), nullptr);
}

TEST_F(PlistTest, BuildingInCodeKeepsOrderAndReplacesInPlace) {
    Dictionary* dictionary = Dictionary::create();
    dictionary->setObject("b", 1);
    dictionary->setObject("a", "text");
    // Replacing a value changes its type from integer to bool but leaves "b" in first place, ahead
    // of "a".
    dictionary->setObject("b", true);
    dictionary->setObject("child", Array::create());
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"b", "a", "child"}));
    EXPECT_TRUE(dictionary->objectForKey("b")->isBool());
    EXPECT_TRUE(dictionary->removeObjectForKey("b"));
    // Removing the first key moves the others down; both must still be found by name afterwards.
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"a", "child"}));
    EXPECT_EQ(dictionary->valueForKey("a"), "text");
    EXPECT_NE(dictionary->arrayForKey("child"), nullptr);
}

}  // namespace
