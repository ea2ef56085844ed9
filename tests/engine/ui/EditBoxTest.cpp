/*
 * Exercises an edit box through the path the platform keyboard would use: a tap or openKeyboard
 * starts editing, hostTextChanged delivers whole texts, and hostReturn finishes. A recording
 * delegate keeps the callbacks in one list, so the tests can check their order as well as their
 * content. The other tests cover calls made before initialisation and a delegate that removes the
 * box in the middle of a callback.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

using eng::EditBox;

struct Recorder : eng::EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
    std::vector<std::string> events;
};

class EditBoxTest : public uitest::UiTest {};

TEST_F(EditBoxTest, TextFromTheHostWithLimitsAndEvents) {
    EditBox* box = EditBox::create(eng::Size(200, 40), eng::Scale9Sprite::create("panel.png"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBackground()->getContentSize(), eng::Size(200, 40));
    Recorder recorder;
    box->setDelegate(&recorder);
    box->setPlaceHolder("账号");
    // The limit counts characters, not bytes: "ab金币xyz" is cut to "ab金币", which is four characters
    // but eight bytes in UTF-8.
    box->setMaxLength(4);
    box->setReturnType(eng::KeyboardReturnType::DONE);
    box->setPosition(300, 300);
    box->setTouchPriority(-128);
    scene->addChild(box);
    EXPECT_EQ(box->getDisplayedText(), "账号");

    touches()->touchBegan(1, eng::Vec2(310, 305));  // a tap on the box opens the keyboard
    touches()->touchEnded(1, eng::Vec2(310, 305));
    EXPECT_TRUE(box->isEditing());
    box->hostTextChanged("ab");
    box->hostTextChanged("ab金币xyz");  // cut to four characters
    box->hostReturn();
    EXPECT_EQ(box->getText(), "ab金币");
    EXPECT_FALSE(box->isEditing());
    // The order matters: the return callback comes while the edit is being finished, before
    // "ended". The second change reports the text after the cut, not what the host sent.
    const std::vector<std::string> expected = {"began", "changed ab", "changed ab金币", "return", "ended"};
    EXPECT_EQ(recorder.events, expected);

    box->setInputFlag(eng::EditBoxInputFlag::PASSWORD);
    // The mask has one star per character, so four stars stand for eight bytes. Only the display
    // changes; getText still gives the real text.
    EXPECT_EQ(box->getDisplayedText(), "****");
    EXPECT_EQ(box->getLabel()->getString(), "****");
    box->hostTextChanged("ignored");  // not editing: nothing happens
    EXPECT_EQ(box->getText(), "ab金币");
    touches()->touchBegan(1, eng::Vec2(10, 10));  // elsewhere: not for the box
    touches()->touchEnded(1, eng::Vec2(10, 10));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::create(eng::Size(10, 10), nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(EditBoxTest, FontCallsBeforeInitialisationAreIgnoredAndASecondInitKeepsOneCaption) {
    struct Bare : EditBox {};
    eng::RefPtr<EditBox> box;
    auto* bare = new Bare;
    box = bare;
    // The RefPtr took its own reference in the line above, so this drops the one from new and
    // leaves the RefPtr as sole owner. Releasing first would destroy the box.
    bare->release();
    box->setFont("Arial", 18);
    box->setFontSize(12);
    ASSERT_TRUE(box->initWithSizeAndBackgroundSprite(eng::Size(100, 30), nullptr));
    const size_t children = box->getChildrenCount();
    ASSERT_TRUE(box->initWithSizeAndBackgroundSprite(eng::Size(100, 30), nullptr));
    EXPECT_EQ(box->getChildrenCount(), children);
}

// A form that closes when the keyboard's return key is pressed: its edit box goes
// with it, from inside the delegate call.
struct ClosingForm : Recorder {
    void editBoxReturn(EditBox* box) override {
        Recorder::editBoxReturn(box);
        box->removeFromParent();
    }
};

TEST_F(EditBoxTest, BoxRemovedByItsDelegateOnReturnFinishesTheCallSafely) {
    ClosingForm form;
    EditBox* box = EditBox::create(eng::Size(200, 40), eng::Scale9Sprite::create("panel.png"));
    box->setDelegate(&form);
    scene->addChild(box);
    // Stepping a frame empties the autorelease pool, which held the reference from create. Without
    // it the removal inside the callback would not drop the last reference, and the test would
    // prove nothing.
    frames(1);  // the scene is its only owner now
    box->openKeyboard();
    // The box may be destroyed by the time this returns, so the checks below use only the form and
    // the scene.
    box->hostReturn();
    EXPECT_EQ(form.events, (std::vector<std::string>{"began", "return", "ended"}));
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
