/*
 * Checks the helpers that post a CNotify through the notification center, and the layout of the
 * payload itself. The fixture's observers turn each received payload into one line of text, so
 * both the delivery order and the contents can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CNotify.h"
#include "app/NotifyPost.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/NotificationCenter.h"
#include "support/EngineTest.h"

namespace {

class NotifyPostTest : public fishtest::EngineTest {
protected:
    // Observers receive a plain Ref, hence the cast. The lambda appends name:first|second|third to
    // seen, and a text that was not given shows up as an empty part.
    void listen(const std::string& name) {
        eng::NotificationCenter::getInstance().addObserver(
            this,
            [this, name](eng::Ref* object) {
                auto* p = dynamic_cast<CNotify*>(object);
                ASSERT_NE(p, nullptr);
                seen.push_back(name + ":" + p->getText(0) + "|" + p->getText(1) + "|" + p->getText(2));
            },
            name);
    }
    std::vector<std::string> seen;
};

TEST_F(NotifyPostTest, HelpersPostFreshPayloadsOrSetTheFirstTextOfAGivenOne) {
    listen("ccNd_Test");
    listen("ccNd_LayerNotify");
    PostNotification("ccNd_Test", "one", "two");
    PostLayerNotification("LobbyScene", "CLayerNone");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ccNd_Test:one|two|", "ccNd_LayerNotify:LobbyScene|CLayerNone|"}));

    // The given payload is changed in place: its first text is replaced before the observers run,
    // the other two stay, and the caller still sees the new text afterwards.
    eng::RefPtr<CNotify> existing(CNotify::create("old", "keep", "3rd"));
    PostNotification("ccNd_Test", "new", existing.get());
    EXPECT_EQ(seen.back(), "ccNd_Test:new|keep|3rd");
    EXPECT_EQ(existing->getText(0), "new");
}

TEST_F(NotifyPostTest, TheRoutingPackSitsInTheParameterBlock) {
    // Held by its own RefPtr, so the target outlives the payload that refers to it.
    eng::RefPtr<CNotify> target(CNotify::create(nullptr));
    eng::RefPtr<CNotify> notify(CNotify::create("GameShopLayer", "sub", "", 7, 9, target.get(), nullptr));
    EXPECT_EQ(notify->texts[0], "GameShopLayer");
    EXPECT_EQ(notify->moreValues[0], 7u);
    EXPECT_EQ(notify->getNumber2(), 9u);
    EXPECT_EQ(notify->firstReference, target.get());
    notify->resetSpriteParamData();
    EXPECT_EQ(notify->getText(0), "");
    EXPECT_EQ(notify->getNumber1(), 0u);
}

}  // namespace
