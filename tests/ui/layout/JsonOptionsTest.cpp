/*
 * Checks reading of layout options from JSON, where a missing or wrongly typed value has to yield
 * the caller's default instead of an error. The same rules are tried through free functions that
 * look a member up by name and through an Options object that looks it up by an enumerated key.
 * Several tests compare the two ways directly, so a change to one has to be matched in the other.
 * The last test covers sorting widget names into kinds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "ui/layout/JsonOptions.h"
#include "ui/layout/WidgetKind.h"

namespace {

rapidjson::Document parse(const char* text) {
    rapidjson::Document document;
    // Parse copies the strings into the document, so the text need not outlive it.
    document.Parse(text);
    return document;
}

TEST(JsonOptions, TypedReadsTakeTheDefaultOnWrongTypes) {
    auto d = parse(R"({"i": 7, "f": 2.75, "s": "x", "b": true, "n": null, "o": {"path": "p.png"},
                     "big": 1e300, "neg": -1e300, "u": 18446744073709551615, "i64": -9000000000})");
    EXPECT_EQ(layout::readInt(&d, "i", 0), 7);
    // Fractions are cut off, so 2.75 reads as 2.
    EXPECT_EQ(layout::readInt(&d, "f", 0), 2);
    EXPECT_EQ(layout::readInt(&d, "s", 5), 5);
    EXPECT_EQ(layout::readInt(&d, "missing", -3), -3);
    // Numbers beyond the int range are clamped to the nearer limit, whether stored as a double, as
    // an unsigned 64-bit value or as a signed one.
    EXPECT_EQ(layout::readInt(&d, "big", 0), INT_MAX);
    EXPECT_EQ(layout::readInt(&d, "neg", 0), INT_MIN);
    EXPECT_EQ(layout::readInt(&d, "u", 0), INT_MAX);
    EXPECT_EQ(layout::readInt(&d, "i64", 0), INT_MIN);
    EXPECT_FLOAT_EQ(layout::readFloat(&d, "f", 0), 2.75f);
    EXPECT_FLOAT_EQ(layout::readFloat(&d, "i", 0), 7);
    EXPECT_FLOAT_EQ(layout::readFloat(&d, "o", 1.5f), 1.5f);
    // 1e300 does not fit in a float, and a plain conversion could let infinity into the layout
    // sums.
    EXPECT_TRUE(std::isfinite(layout::readFloat(&d, "big", 0)));
    EXPECT_EQ(layout::readString(&d, "s", "d"), "x");
    EXPECT_EQ(layout::readString(&d, "i", "d"), "d");
    EXPECT_EQ(layout::readPath(&d, "o"), "p.png");
    bool found = true;
    // found separates a missing path from one that is present but empty.
    EXPECT_EQ(layout::readPath(&d, "s", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(layout::readObject(&d, "s"), nullptr);
    EXPECT_EQ(layout::item(nullptr, "i"), nullptr);
}

TEST(JsonOptions, AnItemIsTrueUnlessItIsTheLiteralFalse) {
    auto d = parse(R"({"t": true, "f": false, "zero": 0, "n": null, "s": ""})");
    EXPECT_TRUE(layout::isTrueItem(&d, "t"));
    EXPECT_FALSE(layout::isTrueItem(&d, "f"));
    // Zero, null and an empty string all count as true here, unlike in C++; only false itself and
    // an absent member do not.
    EXPECT_TRUE(layout::isTrueItem(&d, "zero"));
    EXPECT_TRUE(layout::isTrueItem(&d, "n"));
    EXPECT_TRUE(layout::isTrueItem(&d, "s"));
    EXPECT_FALSE(layout::isTrueItem(&d, "absent"));
}

TEST(JsonOptions, TheKeyIndexFindsEveryKeyByItsNameAndTheFirstOfRepeatedKeys) {
    // One member per key, valued by the key's number, after members that are no key.
    std::string text = R"({"notAKey": -1, "x\u0000": -2)";
    // The second member above is named x followed by a zero byte. A lookup that stopped at the
    // zero would take it for the key x and read -2.
    for (size_t k = 0; k < layout::kKeyCount; ++k)
        text +=
            ", \"" + std::string(layout::keyName(static_cast<layout::Key>(k))) + "\": " + std::to_string(k);
    // This repeated member holds a string, so an index that kept the last one would make readInt
    // return the default -5 for name.
    text += R"(, "name": "second"})";
    auto d = parse(text.c_str());
    ASSERT_FALSE(d.HasParseError());
    const layout::Options options(&d);
    for (size_t k = 0; k < layout::kKeyCount; ++k) {
        const auto key = static_cast<layout::Key>(k);
        EXPECT_EQ(options.item(key), layout::item(&d, std::string(layout::keyName(key)).c_str())) << k;
        // The default -5 differs from every key number, so a missed key cannot pass as found.
        EXPECT_EQ(options.readInt(key, -5), static_cast<int>(k)) << layout::keyName(key);
    }
    EXPECT_EQ(layout::keyName(layout::Key::ZOrder), "ZOrder");
}

TEST(JsonOptions, KeyedReadsFollowTheReadsByName) {
    auto d = parse(R"({"x": 2.75, "tag": "7", "text": "t", "visible": false, "flipX": 0, "y": 1e300,
                     "fileNameData": {"path": "p.png"}, "normalData": {"path": 3}, "name": null})");
    const layout::Options options(&d);
    EXPECT_FLOAT_EQ(options.readFloat(layout::Key::x, 0), layout::readFloat(&d, "x", 0));
    EXPECT_EQ(options.readInt(layout::Key::x, 0), 2);
    // The tag is the string "7", which is not converted to a number.
    EXPECT_EQ(options.readInt(layout::Key::tag, 4), 4);
    EXPECT_EQ(options.readFloat(layout::Key::y, 0), layout::readFloat(&d, "y", 0));
    EXPECT_EQ(options.readString(layout::Key::text, "d"), "t");
    EXPECT_EQ(options.readString(layout::Key::name, "d"), "d");
    EXPECT_EQ(options.readString(layout::Key::width, "d"), "d");
    EXPECT_TRUE(options.has(layout::Key::visible));
    EXPECT_FALSE(options.isTrue(layout::Key::visible));
    EXPECT_TRUE(options.isTrue(layout::Key::flipX));
    EXPECT_FALSE(options.isTrue(layout::Key::flipY));
    EXPECT_EQ(options.readPath(layout::Key::fileNameData), "p.png");
    bool found = true;
    EXPECT_EQ(options.readPath(layout::Key::normalData, &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(options.readObject(layout::Key::text), nullptr);
    // A null pointer and a plain number both behave as an object without members.
    const rapidjson::Value* notObjects[] = {nullptr, &d["x"]};
    for (const rapidjson::Value* notAnObject : notObjects)
        EXPECT_FALSE(layout::Options(notAnObject).has(layout::Key::x));
}

// The match is case-sensitive, so bg_Scale9 has no kind. In LayerEx_scale9 the later word wins and
// in Gradient_LayerEx the earlier one, so the order of the checks decides, not the position in the
// name.
TEST(WidgetKind, ClassifiesBySubstringInOrder) {
    struct {
        const char* name;
        WidgetKind kind;
    } cases[] = {{"", WidgetKind::None},
                 {"bg_scale9_1", WidgetKind::Scale9},
                 {"panelGradient", WidgetKind::Gradient},
                 {"myLayerEx", WidgetKind::LayerEx},
                 {"LayerEx_scale9", WidgetKind::Scale9},
                 {"Gradient_LayerEx", WidgetKind::Gradient},
                 {"bg_Scale9", WidgetKind::None},
                 {"panel", WidgetKind::None}};
    for (const auto& c : cases) EXPECT_EQ(classifyWidgetKind(c.name), c.kind) << c.name;
}

}  // namespace
