// Every button of the login screen and the lobby, built from the pack's layouts, looks pressed
// while a touch is held on it and goes back when the touch moves off or ends: judged by what the
// frame draws over the button, not by the widget's own flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "LobbyFixture.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"
#include "ui/layout/CParseLayer.h"
#include "ui/widgets/CSpriteButton.h"

namespace {

enum class Screen { Login, Lobby };

struct ButtonCase {
    Screen screen;
    const char* name;
};

// Hidden ones too (the partner channel's pair, the mission button): shown for the test as another
// channel or a later version would show them.
const ButtonCase kButtons[] = {
    {Screen::Login, "bt_visitor"},     {Screen::Login, "bt_start"},      {Screen::Login, "bt_360_logout"},
    {Screen::Login, "lu_btnNotice"},   {Screen::Login, "rd_serverQQ"},   {Screen::Lobby, "lu_bt_head"},
    {Screen::Lobby, "ru_bt_exit"},     {Screen::Lobby, "ru_bt_set"},     {Screen::Lobby, "ru_bt_refresh"},
    {Screen::Lobby, "rd_bt_activity"}, {Screen::Lobby, "rd_bt_mission"}, {Screen::Lobby, "rd_bt_notice"},
    {Screen::Lobby, "rd_bt_exchange"}, {Screen::Lobby, "rd_bt_shop"},
};

// One drawn triangle, as the renderer got it.
struct Triangle {
    const void* texture;
    std::vector<std::tuple<float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t>> corners;
    bool operator==(const Triangle&) const = default;
};
using Look = std::vector<Triangle>;

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

// Enough to tell two looks apart in a failure: the texture and the first corner's colour.
void PrintTo(const Triangle& t, std::ostream* os) {
    const auto& [x, y, u, v, r, g, b, a] = t.corners.front();
    *os << "{texture " << t.texture << " at (" << x << ", " << y << ") uv (" << u << ", " << v << ") colour ("
        << int{r} << ", " << int{g} << ", " << int{b} << ", " << int{a} << ")}";
}

class ButtonPressTest : public lobbytest::LobbyTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    CParseLayer* open(Screen screen) {
        if (screen == Screen::Lobby) return makeLobby() ? lobby->getLayoutLayer() : nullptr;
        login_ = CNewLoginScenLayer::loadLayer();
        if (!login_) return nullptr;
        GetFrameManager()->setRootLayer(login_.get());
        step(0);
        return login_->getLayoutLayer();
    }

    // The triangles of the last frame that lie wholly over the button (its picture, caption and
    // background, and whatever else sits there: with frames of no time nothing else moves).
    Look lookOf(CSpriteButton* button) {
        eng::Director::getInstance()->step(0);
        const eng::Size size = button->getContentSize();
        const eng::Vec2 a = button->convertToWorldSpace({0, 0});
        const eng::Vec2 b = button->convertToWorldSpace({size.width, size.height});
        const eng::Rect box(std::min(a.x, b.x) - 0.5f, std::min(a.y, b.y) - 0.5f, std::abs(b.x - a.x) + 1,
                            std::abs(b.y - a.y) + 1);
        Look look;
        for (const eng::RecordingRenderer::Command& command : renderer.commands()) {
            for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
                Triangle t{command.texture, {}};
                bool inside = true;
                for (size_t k = 0; k < 3 && inside; ++k) {
                    const eng::RenderVertex& v = command.vertices[command.indices[i + k]];
                    inside = box.containsPoint(v.position);
                    t.corners.emplace_back(v.position.x, v.position.y, v.u, v.v, v.color.r, v.color.g,
                                           v.color.b, v.color.a);
                }
                if (inside) look.push_back(std::move(t));
            }
        }
        return look;
    }

    static eng::Vec2 at(CSpriteButton* button, float x, float y) {
        const eng::Size size = button->getContentSize();
        return button->convertToWorldSpace({x * size.width, y * size.height});
    }

    eng::RefPtr<CNewLoginScenLayer> login_;
};

void forEachButton(eng::Node* node, const std::function<void(CSpriteButton*)>& visit) {
    if (auto* button = dynamic_cast<CSpriteButton*>(node)) visit(button);
    for (eng::Node* child : node->getChildren()) forEachButton(child, visit);
}

TEST_P(ButtonPressTest, LooksPressedWhileHeldAndNormalOnceTheTouchMovesOffOrEnds) {
    const ButtonCase& c = GetParam();
    CParseLayer* layout = open(c.screen);
    ASSERT_NE(layout, nullptr);
    auto* button = dynamic_cast<CSpriteButton*>(layout->getNodeWithName(c.name));
    ASSERT_NE(button, nullptr) << c.name;
    button->setVisible(true);
    // Without its handlers a release opens nothing that could cover the button.
    button->selector().resetSpriteSelector();
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    const eng::Vec2 centre = at(button, 0.5f, 0.5f);
    const eng::Vec2 away = at(button, 2.5f, 0.5f);  // beyond the half-size margin a press keeps

    const Look normal = lookOf(button);
    ASSERT_FALSE(normal.empty()) << "nothing is drawn over " << c.name;
    touches->touchBegan(1, centre);
    const Look held = lookOf(button);
    EXPECT_NE(held, normal) << c.name << " does not look pressed while held";

    touches->touchMoved(1, away);
    EXPECT_EQ(lookOf(button), normal) << c.name << " still looks pressed with the touch moved off";
    touches->touchMoved(1, centre);
    EXPECT_EQ(lookOf(button), held) << c.name << " does not look pressed with the touch back on it";
    touches->touchEnded(1, centre);
    EXPECT_EQ(lookOf(button), normal) << c.name << " still looks pressed after the release";
}

INSTANTIATE_TEST_SUITE_P(LoginAndLobby, ButtonPressTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.screen == Screen::Login ? "login_" : "lobby_") +
                                    info.param.name;
                         });

// The table holds every button the two layouts build.
class ButtonTableTest : public ButtonPressTest {};

TEST_F(ButtonTableTest, NamesEveryButtonOfBothScreens) {
    for (Screen screen : {Screen::Login, Screen::Lobby}) {
        CParseLayer* layout = open(screen);
        ASSERT_NE(layout, nullptr);
        std::set<std::string> built, listed;
        forEachButton(layout, [&](CSpriteButton* b) { built.insert(b->getJsonName()); });
        for (const ButtonCase& c : kButtons)
            if (c.screen == screen) listed.insert(c.name);
        EXPECT_EQ(built, listed);
    }
}

}  // namespace
