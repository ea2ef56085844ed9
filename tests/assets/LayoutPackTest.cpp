// Reads every layout of the pack with the reader its screen uses and finds each
// widget the code looks up by name, of the class the code needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoScreen.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "ui/ext/ControlSliderEx.h"
#include "ui/ext/LayerEx.h"
#include "ui/ext/ScrollViewEx.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/CParseJsonEx.h"
#include "ui/layout/ParseLayerBase.h"
#include "ui/widgets/CSpriteButton.h"
#include "ui/widgets/CSpriteEditBox.h"
#include "ui/widgets/CSpriteImage.h"
#include "ui/widgets/CSpriteLabel.h"

namespace {

// Checks layout files against a hand-written table: each entry says which of two readers takes the
// file and which class is expected of each named widget. The fixture points the file utilities at
// the asset pack, runs an empty scene and collects each log line of warning level or above. Both
// tests walk the same table and split it by whether the file pointer is null: entries with a file
// have their widgets looked up and cast, entries without one only have to read into a layer. Each
// test ends by requiring that nothing was collected from the log.
enum class Kind { Button, Label, Image, Field, Scroll, Slider, LayerEx, Any };

// The check is a dynamic_cast, so a subclass of the expected class passes too. A null node fails
// each kind but Any, which answers true without looking at the pointer, so the caller has to rule
// out null first.
bool isKind(eng::Node* node, Kind kind) {
    switch (kind) {
        case Kind::Button:
            return dynamic_cast<CSpriteButton*>(node) != nullptr;
        case Kind::Label:
            return dynamic_cast<CSpriteLabel*>(node) != nullptr;
        case Kind::Image:
            return dynamic_cast<CSpriteImage*>(node) != nullptr;
        case Kind::Field:
            return dynamic_cast<CSpriteEditBox*>(node) != nullptr;
        case Kind::Scroll:
            return dynamic_cast<ScrollViewEx*>(node) != nullptr;
        case Kind::Slider:
            return dynamic_cast<ControlSliderEx*>(node) != nullptr;
        case Kind::LayerEx:
            return dynamic_cast<LayerEx*>(node) != nullptr;
        case Kind::Any:
            return true;
    }
    // Reached only for a value with no case above: a kind added to the enum but not here fails its
    // widgets instead of passing them.
    return false;
}

struct Widget {
    std::string name;
    Kind kind;
};

struct LayoutCase {
    // Null marks an entry that is only read, not searched. Its widgets list then holds a single
    // element whose name is the base name of the file, not the name of a widget.
    const char* file;
    bool extended;  // read by the second reader
    std::vector<Widget> widgets;
};

void add(std::vector<Widget>& to, Kind kind, std::initializer_list<const char*> names) {
    for (const char* n : names) to.push_back({n, kind});
}

// Gives 66 entries: 16 for each of the four seats, plus two buttons without a seat number.
std::vector<Widget> seatWidgets() {
    std::vector<Widget> w;
    for (int s = 0; s < 4; ++s) {
        const std::string d = std::to_string(s);
        // The parts end in an underscore and the seat digit follows directly, so "_gun_" becomes
        // "_gun_0" to "_gun_3".
        for (const char* part : {"_gun_", "_cannon_frame_", "_cannon_me_", "_cannon_simple_", "_cannon_her_",
                                 "_wait_frame_", "_wait_join_", "_head_frame_", "_lock_", "_huafei_flag_"}) {
            w.push_back({part + d, Kind::Image});
        }
        // The panel holding name, head, score and prize.
        w.push_back({"_info_" + d, Kind::Any});
        for (const char* part : {"_bt_Add_", "_bt_Sub_"}) w.push_back({part + d, Kind::Button});
        for (const char* part : {"_name_", "_prize_", "_score_"}) w.push_back({part + d, Kind::Label});
    }
    add(w, Kind::Button, {"r_User", "l_Set"});
    return w;
}

// The entries with a file hold 201 names, one above the floor of 200 in the first test, and 18
// entries have no file, which the second test matches exactly. Whoever adds or removes entries has
// to keep both numbers in step.
std::vector<LayoutCase> cases() {
    std::vector<LayoutCase> c;
    {
        LayoutCase l{"Json/NewlogScene.json", false, {}};
        add(l.widgets, Kind::Button,
            {"bt_visitor", "bt_start", "bt_360_logout", "lu_btnNotice", "rd_serverQQ"});
        add(l.widgets, Kind::Image, {"Image_21", "Image_360"});
        add(l.widgets, Kind::Label, {"rd_version"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/Lobby_New.json", false, {}};
        add(l.widgets, Kind::Button,
            {"lu_bt_head", "ru_bt_exit", "ru_bt_set", "ru_bt_refresh", "rd_bt_activity", "rd_bt_mission",
             "rd_bt_notice", "rd_bt_exchange", "rd_bt_shop"});
        add(l.widgets, Kind::Image, {"lu_bg_head", "lu_VIPSign", "bt_rightPage", "horn", "uxbar_hornBg"});
        add(l.widgets, Kind::Label, {"lu_name", "lu_ID_num", "goldNum", "phoneNum"});
        add(l.widgets, Kind::LayerEx, {"LayerEx_GameRoom"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/LayerGameRoomFrame.json", false, {}};
        add(l.widgets, Kind::Button, {"_bt_shrink", "_bt_exit", "_bt_setup", "_bt_shop"});
        add(l.widgets, Kind::Image, {"u_img_bottom_frame"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/LayerKernelMenu.json", false, {}};
        add(l.widgets, Kind::Button,
            {"lu_bt_shop", "lu_bt_task", "rd_local_bomb", "rd_global_bomb", "lu_bt_smallGame", "rd_lockfish",
             "rd_acc", "lu_bt_Automatic", "rd_lockroom", "lu_bt_charge", "r_User", "l_Set"});
        add(l.widgets, Kind::Image, {"mission_tip"});
        add(l.widgets, Kind::Label,
            {"rd_lockfish_label", "rd_acc_label", "lu_automatic_label", "lu_automatic_value",
             "rd_lockroom_label"});
        c.push_back(l);
    }
    c.push_back({"Json/LayerGameRoom.json", false, seatWidgets()});
    c.push_back(
        {"Json/GameResultLayer.json", false, {{"LayerEx_Label", Kind::LayerEx}, {"sureBtn", Kind::Button}}});
    c.push_back({"Json/RouletteLayer.json",
                 true,
                 {{"closeBtn", Kind::Button},
                  {"startGame", Kind::Button},
                  {"RouletteImage", Kind::Image},
                  {"LayerEx_RoulettePanel", Kind::LayerEx},
                  {"PointerImage", Kind::Image}}});
    {
        LayoutCase l{"Json/NewSetScene.json", false, {}};
        add(l.widgets, Kind::Slider, {"Slider_music", "Slider_sound"});
        add(l.widgets, Kind::Button,
            {"bt_close", "fishImageBtn", "aboutBtn", "gameHelpBtn", "shareBtn", "serverBtn"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/New_setPersonInformation_0.json", false, {}};
        add(l.widgets, Kind::Field, {"tf_nickName"});
        add(l.widgets, Kind::Button,
            {"bt_close", "bt_right", "bt_right_0", "bt_amendHead", "bt_saveNickName",
             "bt_perfectGetawardInfor", "bt_gold", "bt_phone"});
        add(l.widgets, Kind::Image, {"head", "right", "vipSign", "VIP_Y", "Image_41"});
        add(l.widgets, Kind::Label,
            {"lb_userId_0", "lb_score_0", "lb_gold", "lb_phone_0", "lb_phone", "lb_class_0", "lb_vip_0",
             "Label_VIP"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/HeadChange.json", false, {{"bt_close", Kind::Button}}};
        // The two names count differently: i = 0 gives "head0" and "headBg1_0", i = 7 gives
        // "head7" and "headBg8_0". With the close button that makes 17 widgets.
        for (int i = 0; i < 8; ++i) {
            l.widgets.push_back({"head" + std::to_string(i), Kind::Button});
            l.widgets.push_back({"headBg" + std::to_string(i + 1) + "_0", Kind::Image});
        }
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/perfectAwardInfor.json", false, {}};
        add(l.widgets, Kind::Button, {"bt_sure", "bt_back"});
        add(l.widgets, Kind::Field, {"tf_mobilephone", "tf_realName", "tf_address", "tf_QQ"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/mission.json", false, {}};
        add(l.widgets, Kind::Button, {"bt_close", "mission_a", "mission_b"});
        add(l.widgets, Kind::Scroll, {"scrollview", "scrollview_b"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/mission_a_item.json", false, {}};
        add(l.widgets, Kind::Label,
            {"mission_dis_0", "mission_gold", "mission_type_0", "temp7_0", "mission_grogress_txt",
             "mission_demond"});
        add(l.widgets, Kind::Image, {"Image_27", "Image_76", "temp5_0"});
        add(l.widgets, Kind::Button, {"mission_get_0"});
        c.push_back(l);
    }
    {
        LayoutCase l{"Json/mission_b_item.json", false, {}};
        add(l.widgets, Kind::Label,
            {"mission_dis_0", "mission_demond", "mission_grogress_txt", "mission_type_0"});
        add(l.widgets, Kind::Image, {"Image_27", "Image_76", "temp3", "temp1_0", "temp5_0"});
        add(l.widgets, Kind::Button, {"mission_get_0"});
        c.push_back(l);
    }
    // Only the base name is stored; the second test turns "ServerLayer" into
    // "Json/ServerLayer.json". The kind is not looked at for these entries. These eight go through
    // the second reader, the ten below through the first.
    for (const char* f : {"AbountLayer", "ActivityLayer", "ChangeHelpLayer", "GameHelpLayer",
                          "GoodsExchangeLayer", "GoodsExchangeGold", "PropertyRecordLayer", "ServerLayer"}) {
        c.push_back({nullptr, true, {{f, Kind::Any}}});
    }
    for (const char* f :
         {"GameRoomGuide", "LayerImIdenItem", "LayerImageIdentify", "SevenDay", "SignLayer", "SpecialAward",
          "SpecialAward_VIP", "fishEncyclopediaLayer", "fourteenDayVIP", "stockOperate"}) {
        c.push_back({nullptr, false, {{f, Kind::Any}}});
    }
    return c;
}

class LayoutPackTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance().setResourceRoot(FISH_ASSET_PACK);
        eng::Director::getInstance()->setFrameSize(eng::Size(1024, 640));
        CAutoScreen::SetSceneResolute(1024, 640);
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
        // Installed as the last step, so problems starts with what the reads log, not with what
        // the set-up before it logged.
        eng::Log::setSink([this](eng::LogLevel level, const std::string&, const std::string& text) {
            if (level >= eng::LogLevel::Warning) problems.push_back(text);
        });
    }

    // A null layer is handed back as it is, for the caller to report with the file's name. Nothing
    // takes a layer off the scene between reads, so the layouts of one test gather under the same
    // scene.
    eng::Node* read(bool extended, const std::string& file) {
        eng::Node* layer = extended ? GetParseJsonEx()->parseLayerWithJsonFile(file)
                                    : GetParseJson()->parseLayerWithJsonFile(file);
        if (layer) scene_->addChild(layer);
        return layer;
    }

    eng::Scene* scene_ = nullptr;
    std::vector<std::string> problems;  // a missing picture or an unreadable file logs one
};

TEST_F(LayoutPackTest, EveryWidgetTheScreensLookUpIsThereWithItsClass) {
    size_t named = 0;
    for (const LayoutCase& c : cases()) {
        // The second test skips the opposite half, so between them each entry is read once.
        if (!c.file) continue;
        eng::Node* layer = read(c.extended, c.file);
        ASSERT_NE(layer, nullptr) << c.file;
        for (const Widget& w : c.widgets) {
            // The search starts at the layer just read, not at the scene, where earlier layouts
            // still hang: a name such as "bt_close" occurs in several files and could be found in
            // the wrong one.
            eng::Node* node = findNodeWithName(layer, w.name);
            // A missing widget ends the whole test, because a null node cannot be judged by class.
            // A wrong class is only noted on the next line, and the remaining widgets are still
            // checked.
            ASSERT_NE(node, nullptr) << c.file << ": " << w.name;
            EXPECT_TRUE(isKind(node, w.kind)) << c.file << ": " << w.name;
        }
        named += c.widgets.size();
    }
    // Keeps the loop from passing on a table that has shrunk: the entries now add up to 201.
    EXPECT_GE(named, 200u);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LayoutPackTest, EveryOtherScreenReadsIntoALayer) {
    int files = 0;
    for (const LayoutCase& c : cases()) {
        if (c.file) continue;
        // Index 0 exists because the entries without a file are built with exactly one element.
        const std::string file = "Json/" + c.widgets[0].name + ".json";
        EXPECT_NE(read(c.extended, file), nullptr) << file;
        ++files;
    }
    // 8 for the second reader and 10 for the first. A file that fails to read is counted too, so
    // this checks the length of the table, not the success of the reads.
    EXPECT_EQ(files, 18);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
