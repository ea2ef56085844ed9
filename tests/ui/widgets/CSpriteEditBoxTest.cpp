#include <gtest/gtest.h>

#include "../UiTest.h"
#include "ui/widgets/CSpriteEditBox.h"

namespace {

class EditBoxTest : public uitest::UiTest {};

TEST_F(EditBoxTest, ReportsEditingToItsHandlers) {
    CSpriteEditBox* box =
        CSpriteEditBox::spriteEditBox("LayerCommon/edit_zero.png", eng::Size(200, 0), "name");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), eng::Size(200, 20));  // a zero height takes the picture's
    EXPECT_EQ(box->getTouchPriority(), -128);
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getReturnType(), eng::KeyboardReturnType::DONE);
    std::vector<std::string> events;
    box->selector().setSelectorBegan(this, [&](eng::Node*) { events.push_back("began"); });
    box->selector().setSelectorMoved(this, [&](eng::Node*) { events.push_back("changed"); });
    box->selector().setSelectorEnded(this, [&](eng::Node*) { events.push_back("ended"); });
    scene()->addChild(box);
    box->openKeyboard();
    box->hostTextChanged("玩家");
    box->hostReturn();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "ended"}));
    EXPECT_EQ(box->getTextLength(), 6u);
}

}  // namespace
