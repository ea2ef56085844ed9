/*
 * Opens alerts on the test scene and checks their buttons, pictures, text place, animation and
 * ways of closing. Touches go through the real dispatcher, so a tap passes from a world point to
 * the button under it and on to the handler, which stores the result in the fixture's Answers
 * object. A counter on the removal notice tells an answered alert from one closed by the back key.
 * Cases that depend on time step the director themselves, while closing by a tap or by the back
 * key takes effect within the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UiTest.h"
#include "engine/draw/FontMetrics.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "support/FrameLoop.h"
#include "ui/alerts/CSpriteAlert.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Keeps what each answered alert reported.
class Answers : public eng::Ref {
public:
    // Reads the index and kind during the callback, because the alert leaves the scene once it is
    // answered. The values 999 and 0 mark an object that is not an alert, so a wrong argument
    // fails the comparison instead of crashing the case.
    void onAlert(eng::Ref* alert) {
        auto* answer = dynamic_cast<CSpriteAlert*>(alert);
        clicked.push_back(answer ? answer->getClickedIndex() : 999);
        kinds.push_back(answer ? answer->getKindValue() : 0);
    }
    std::vector<uint32_t> clicked;
    std::vector<uint8_t> kinds;
};

class AlertTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::NotificationCenter::getInstance().addObserver(
            this, [this](eng::Ref*) { ++removedPosts; }, "ccNd_SpriteAlertRemove");
    }
    // Uses the kind value 9, which the handler must read back unchanged. The alert keeps reporting
    // to the fixture's Answers object, so that object has to outlive it. The high z order puts the
    // alert above the other children of the scene.
    CSpriteAlert* open(int type, const std::string& text = "提示") {
        CSpriteAlert* alert = CSpriteAlert::spriteAlertWithSystemTips(
            text, &answers, static_cast<SEL_AlertHandler>(&Answers::onAlert), type, 9);
        scene()->addChild(alert, 9999);
        return alert;
    }
    // The centre of a button in the scene.
    static eng::Vec2 centreOf(CSpriteButton* button) {
        // The centre is taken in the button's own coordinates and then converted, so the position
        // of the box and the button's scale are counted in the touch point.
        const eng::Size& size = button->getContentSize();
        return button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    void tap(eng::Vec2 point) {
        // The id is raised here and used again for the end, so both halves belong to one touch and
        // successive taps do not share an id.
        touches().touchBegan(++touchId, point);
        touches().touchEnded(touchId, point);
    }
    Answers answers;
    int removedPosts = 0;
    int touchId = 0;
};

TEST_F(AlertTest, TypeTwoReportsCancelAsZeroAndOkAsOneThenGoes) {
    // The reported index is not the button's place in the row: OK stands at place 0 and reports 1,
    // Cancel stands at place 1 and reports 0.
    for (uint32_t which : {1u, 0u}) {
        CSpriteAlert* alert = open(SpriteAlert_OkCancel);
        ASSERT_EQ(alert->getButtonCount(), 2u);
        // OK first, Cancel second.
        tap(centreOf(alert->getSpriteAlertButtonWithIndex(which == 1 ? 0 : 1)));
        // No frame is stepped between the tap and this check, so the alert must leave the scene
        // during the touch itself.
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
    }
    EXPECT_EQ(answers.clicked, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(answers.kinds, (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(removedPosts, 2);  // once per alert
}

TEST_F(AlertTest, ButtonsOfEachTypeSitInTheirColumns) {
    struct Case {
        int type;
        std::vector<float> columns;  // fractions of the box width
        std::vector<uint32_t> indices;
        float scale;
    };
    for (int style : {0, 1}) {
        // The style is static and shared by alerts, so it is set before the alert whose buttons it
        // shapes is opened. Style 0 gives buttons with a text label, style 1 gives buttons without
        // one.
        CSpriteAlert::m_eButtonType = style;
        // The types 0, 3 and 6 have no button layout and must open with no buttons at all. The
        // three-button type is the only one listed with a smaller scale, 0.8.
        for (const Case& c :
             {Case{SpriteAlert_Ok, {0.5f}, {1}, 1}, Case{SpriteAlert_OkCancel, {0.25f, 0.75f}, {1, 0}, 1},
              Case{SpriteAlert_ExitRetry, {0.25f, 0.75f}, {3, 2}, 1},
              Case{SpriteAlert_LoginChoice, {0.2f, 0.5f, 0.8f}, {4, 3, 5}, 0.8f}, Case{0, {}, {}, 1},
              Case{3, {}, {}, 1}, Case{6, {}, {}, 1}}) {
            CSpriteAlert* alert = open(c.type);
            const float bw = alert->getBox()->getContentSize().width;
            ASSERT_EQ(alert->getButtonCount(), c.columns.size()) << c.type;
            for (size_t i = 0; i < c.columns.size(); ++i) {
                CSpriteButton* button = alert->getSpriteAlertButtonWithIndex(i);
                // Columns are measured from the left edge of the box: in a box 500 wide, the three
                // login buttons would stand at 100, 250 and 400.
                EXPECT_FLOAT_EQ(button->getPosition().x, bw * c.columns[i]) << c.type << " " << i;
                EXPECT_FLOAT_EQ(button->getPosition().y, 100);
                EXPECT_FLOAT_EQ(button->getScaleX(), c.scale);
                // The first parameter value carries the index that the alert reports when the
                // button is pressed, and the button's name ends with the same number.
                EXPECT_EQ(button->paramData().values[0], c.indices[i]);
                EXPECT_EQ(button->getName(), "alert_button_" + std::to_string(c.indices[i]));
                EXPECT_EQ(button->getTouchPriority(), CSpriteAlert::kButtonPriority);
                EXPECT_EQ(button->getButtonLabel() != nullptr, style == 0) << style;
            }
            alert->removeFromParent();
        }
    }
}

TEST_F(AlertTest, PictureButtonsCarryTheirPicturesAndTheFirstTwoTheirMarks) {
    CSpriteAlert::m_eButtonType = 1;
    struct Case {
        int type;
        std::vector<const char*> normal;
        std::vector<const char*> pressed;  // "" for none
        std::vector<const char*> marks;    // "" for none
    };
    // Textures are compared by pointer. This works because the cache gives the same texture for a
    // path it has already loaded.
    auto texture = [](const char* path) { return eng::TextureCache::getInstance().addImage(path); };
    for (const Case& c : {
             Case{SpriteAlert_Ok, {"NewSetPersonInf/VIP_Bt_normal.png"}, {""}, {"common/sure.png"}},
             Case{SpriteAlert_OkCancel,
                  {"NewSetPersonInf/VIP_Bt_normal.png", "common/cancelBt_N.png"},
                  {"NewSetPersonInf/VIP_Bt_light.png", "common/cancelBt_S.png"},
                  {"common/sure.png", "common/cancel.png"}},
             Case{SpriteAlert_ExitRetry,
                  {"DiaLog/exit.png", "DiaLog/again.png"},
                  {"DiaLog/exit-1.png", "DiaLog/again-1.png"},
                  {"common/sure.png", "common/cancel.png"}},
             Case{SpriteAlert_LoginChoice,
                  {"DiaLog/account.png", "common/cancelItem.png", "DiaLog/visitorLogin.png"},
                  {"DiaLog/account-1.png", "common/cancelItem-1.png", "DiaLog/visitorLogin-1.png"},
                  {"", "", ""}},
         }) {
        CSpriteAlert* alert = open(c.type);
        ASSERT_EQ(alert->getButtonCount(), c.normal.size()) << c.type;
        for (size_t i = 0; i < c.normal.size(); ++i) {
            CSpriteButton* button = alert->getSpriteAlertButtonWithIndex(i);
            ASSERT_NE(button->getNormalPicture(), nullptr);
            EXPECT_EQ(button->getNormalPicture()->getTexture(), texture(c.normal[i])) << c.type << " " << i;
            if (*c.pressed[i] == 0) {
                EXPECT_EQ(button->getPressedPicture(), nullptr);
            } else {
                ASSERT_NE(button->getPressedPicture(), nullptr);
                EXPECT_EQ(button->getPressedPicture()->getTexture(), texture(c.pressed[i]));
            }
            eng::Sprite* mark = nullptr;
            // The mark has no accessor, so it is found by elimination: a sprite child that is
            // neither of the button's two pictures and does not draw the normal picture's texture.
            // If several children fit, the last one is taken.
            for (eng::Node* child : button->getChildren()) {
                auto* sprite = dynamic_cast<eng::Sprite*>(child);
                if (sprite && sprite != button->getNormalPicture() && sprite != button->getPressedPicture() &&
                    sprite->getTexture() != texture(c.normal[i]))
                    mark = sprite;
            }
            if (*c.marks[i] == 0) {
                EXPECT_EQ(mark, nullptr) << c.type << " " << i;
                continue;
            }
            ASSERT_NE(mark, nullptr) << c.type << " " << i;
            EXPECT_EQ(mark->getTexture(), texture(c.marks[i]));
            const eng::Size& size = button->getContentSize();
            // The mark sits 4 points above the centre of the button.
            EXPECT_EQ(mark->getPosition(), eng::Vec2(size.width / 2, size.height / 2 + 4));
        }
        alert->removeFromParent();
    }
}

TEST_F(AlertTest, ATouchOutsideTheBoxReachesNothingBeneath) {
    int pressed = 0;
    CSpriteButton* beneath = CSpriteButton::spriteButtonWithStatus1("btn_normal.png");
    beneath->setPosition(60, 40);
    beneath->setTouchEndedTarget(this, [&pressed](eng::Node*) { ++pressed; });
    scene()->addChild(beneath);
    // The first tap proves that the button reacts at this point; without it, the unchanged count
    // after the alert opens would prove nothing.
    tap({60, 40});
    ASSERT_EQ(pressed, 1);
    open(SpriteAlert_Ok);
    tap({60, 40});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(answers.clicked.empty());
    // The button and the alert are both still there: a touch outside the box is swallowed but does
    // not dismiss the alert.
    EXPECT_EQ(scene()->getChildrenCount(), 2u);
}

TEST_F(AlertTest, TheBackKeyNoticeClosesEveryOpenAlertWithoutItsHandler) {
    open(SpriteAlert_Ok);
    open(SpriteAlert_OkCancel);
    CSpriteAlert::setAndroidCancel(true);
    CSpriteAlert::postAndroidNotifyCancel();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(answers.clicked.empty());
    // Closing through the back key notice posts no removal notice, unlike an answer given by a
    // button.
    EXPECT_EQ(removedPosts, 0);
    EXPECT_FALSE(CSpriteAlert::getAndroidCancel(true));
    EXPECT_TRUE(CSpriteAlert::getAndroidCancel());
}

TEST_F(AlertTest, LongerMessagesStartHigherByFifteenPointsPerFourHundred) {
    // Texts of about 300 and 900 points on one line.
    auto textOfWidth = [](float wanted) {
        std::string text;
        auto& metrics = eng::FontMetrics::getInstance();
        // Adds characters until one more would pass the wanted width, so the text ends less than
        // one character short of it. The measure uses the label's default font at size 30.
        while (metrics.measure(CSpriteLabel::getDefaultFontName(), 30, text + "鱼").width <= wanted)
            text += "鱼";
        return text;
    };
    CSpriteAlert* narrow = open(SpriteAlert_Ok, textOfWidth(300));
    CSpriteAlert* wide = open(SpriteAlert_Ok, textOfWidth(900));
    const float bh = narrow->getBox()->getContentSize().height;
    EXPECT_FLOAT_EQ(narrow->getTextLabel()->getPosition().y, bh / 2 + 50);
    // Only whole steps of 400 count: 900 / 400 gives 2 steps and 2 * 15 = 30 points, while 300
    // gives none. A proportional rise would give about 34 for the wide text alone.
    EXPECT_FLOAT_EQ(wide->getTextLabel()->getPosition().y - narrow->getTextLabel()->getPosition().y, 30);
    // The label keeps a fixed area of 420 x 180, although the text measures about 900 on one line.
    EXPECT_EQ(wide->getTextLabel()->getDimensions(), eng::Size(420, 180));
}

TEST_F(AlertTest, PopInScalesTheBoxUpDownAndBack) {
    CSpriteAlert* alert = open(SpriteAlert_Ok);
    alert->setShowAction();
    eng::Node* box = alert->getBox();
    struct Step {
        float dt;
        float scale;
    };
    // The times add up to 0, 0.05, 0.15 and 0.2 seconds, which are the ends of the three phases:
    // up to 1.1, down to 0.9 and back to 1. Sampling at those ends makes the expected scales
    // exact.
    for (const Step& s : {Step{0.0f, 1.0f}, Step{0.05f, 1.1f}, Step{0.1f, 0.9f}, Step{0.05f, 1.0f}}) {
        eng::Director::getInstance()->step(s.dt);
        EXPECT_NEAR(box->getScaleX(), s.scale, 1e-3) << s.dt;
    }
}

TEST_F(AlertTest, TheTimedUpdateCountsDownThenCloses) {
    CSpriteAlert* alert = open(SpriteAlert_Ok);
    std::vector<float> seen;
    alert->setUpdateButtonSelector([&seen](CSpriteAlert*, float remaining) { seen.push_back(remaining); },
                                   0.1f);
    // Ten frames are about 0.167 seconds, enough to run out the 0.1 seconds given.
    fishtest::stepFrames(10);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.back(), 0);
    // Exactly one call carries a negative remainder: the last one, after which the alert closes.
    // The call before it still had time left.
    EXPECT_GE(seen[seen.size() - 2], 0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    const size_t calls = seen.size();
    // The alert is gone by now, so only the recorded values are used from here on. More frames
    // must not bring another call.
    fishtest::stepFrames(10);
    EXPECT_EQ(seen.size(), calls);
}

TEST_F(AlertTest, AMissingBoxPictureLeavesOnlyTheVeil) {
    CSpriteAlert* alert =
        CSpriteAlert::spriteAlertWithBackFile("t", "x", "no/such.png", SpriteAlert_OkCancel);
    // A box picture that cannot be loaded still gives an alert object, but no box and none of the
    // two buttons its type asks for.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getBox(), nullptr);
    EXPECT_EQ(alert->getButtonCount(), 0u);
    EXPECT_EQ(alert->getChildrenCount(), 1u);
}

}  // namespace
