// The room's system-message bar and its texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomFixture.h"
#include "app/AutoScreen.h"
#include "engine/director/Director.h"
#include "engine/draw/LabelTTF.h"
#include "room/CSystemMessageBar.h"
#include "ui/widgets/CRollingSubtitle.h"

namespace {

using roomtest::GameBytes;

// A system message record (type, length, text) of `units` copies of one unit.
GameBytes systemMessage(size_t units, uint16_t unit) {
    GameBytes b;
    // The header takes 4 bytes and each unit 2, so three units make a record of 10 bytes.
    b.u16(0).u16(static_cast<uint16_t>(units));
    for (size_t i = 0; i < units; ++i) b.u16(unit);
    return b;
}

// Takes the character as a string, since one such as 鱼 is several bytes in UTF-8 and std::string's
// fill constructor repeats a single char.
std::string repeated(const std::string& character, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += character;
    return text;
}

class RoomTextsTest : public roomtest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        makeRoom();
    }
    void post(const GameBytes& message) {
        room->OnReceiveSystemMessage(message.bytes.data(), static_cast<uint16_t>(message.bytes.size()));
    }
    // Copies the kept texts into a vector so the cases can index them, whatever container the bar
    // uses.
    const std::vector<std::string> texts() const {
        const auto& kept = room->getSystemMessageBar()->getTexts();
        return {kept.begin(), kept.end()};
    }
};

TEST_F(RoomTextsTest, TheBarSitsAboveTheFieldsMiddle) {
    CSystemMessageBar* bar = room->getSystemMessageBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), eng::Size(768, 32));
    // The bar is 768 wide, so starting half of that left of the middle (x = 128) leaves 128 free
    // on both sides of the 1024 field.
    EXPECT_EQ(bar->getPosition(), eng::Vec2(512 - 384, 0.72f * 640));
    // The texts scroll through the rolling ticker, which queues them in turn.
    ASSERT_NE(bar->getTicker(), nullptr);
    post(systemMessage(3, 'x'));
    // A frame after each post lets the ticker take that text up, which puts "xxx" on label 0 and
    // "yyy" on label 1.
    eng::Director::getInstance()->step(1.0f / 60);
    post(systemMessage(3, 'y'));
    eng::Director::getInstance()->step(1.0f / 60);
    EXPECT_TRUE(bar->getTicker()->isLabelRunning(0));
    EXPECT_EQ(bar->getTicker()->getLabel(0)->getString(), "xxx");
    EXPECT_TRUE(bar->getTicker()->isLabelRunning(1));
    EXPECT_EQ(bar->getTicker()->getLabel(1)->getString(), "yyy");
}

TEST_F(RoomTextsTest, FiveHundredTwelveCharactersOfThreeBytesEachArriveWhole) {
    // The limit counts characters, not bytes: 512 units of 2 bytes come in and 1536 bytes of UTF-8
    // come out. A text buffer sized for 512 bytes would cut this one short.
    post(systemMessage(512, 0x9c7c));  // 鱼
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].size(), 512u * 3);
    EXPECT_EQ(texts()[0], repeated("鱼", 512));
}

TEST_F(RoomTextsTest, AtMostFiveHundredTwelveCharactersAreTakenAndNeverPastTheRecord) {
    post(systemMessage(700, 'a'));
    // The record still announces 5 units but ends after 11 bytes: 4 of header, 6 for three units
    // and one stray byte. The reader has to go by the received size as well as the announced
    // length.
    post(systemMessage(5, 'b').cut(4 + 2 * 3 + 1));  // three whole units and half a fourth
    post(GameBytes().u16(0).u16(0));                 // no text at all
    // Three messages were posted but two texts are kept, because the empty one adds no entry.
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0], std::string(512, 'a'));
    EXPECT_EQ(texts()[1], "bbb");
}

}  // namespace
