#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NotifyPost.h"
#include "engine/base/Ref.h"
#include "engine/platform/NotificationCenter.h"
#include "support/EngineTest.h"

namespace {

struct TextPayload : eng::Ref {
    TextPayload(std::string a, std::string b, std::string c) : first(a), second(b), third(c) { ++alive; }
    ~TextPayload() override { --alive; }
    std::string first, second, third;
    static inline int alive = 0;
};

struct TextFactory : NotifyPayloadFactory {
    eng::Ref* createPayload(const std::string& a, const std::string& b, const std::string& c) override {
        return new TextPayload(a, b, c);
    }
    void setFirstText(eng::Ref* payload, const std::string& first) override {
        static_cast<TextPayload*>(payload)->first = first;
    }
};

class NotifyPostTest : public fishtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setNotifyPayloadFactory(&factory);
    }
    void TearDown() override {
        setNotifyPayloadFactory(nullptr);
        EngineTest::TearDown();
    }
    void listen(const std::string& name) {
        eng::NotificationCenter::getInstance().addObserver(
            this,
            [this, name](eng::Ref* object) {
                auto* p = static_cast<TextPayload*>(object);
                seen.push_back(name + ":" + p->first + "|" + p->second + "|" + p->third);
            },
            name);
    }
    TextFactory factory;
    std::vector<std::string> seen;
};

TEST_F(NotifyPostTest, HelpersPostFreshPayloadsThatLiveOnlyForTheCall) {
    listen("ccNd_Test");
    listen("ccNd_LayerNotify");
    PostNotification("ccNd_Test", "one", "two");
    PostLayerNotification("LobbyScene", "CLayerNone");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ccNd_Test:one|two|", "ccNd_LayerNotify:LobbyScene|CLayerNone|"}));
    EXPECT_EQ(TextPayload::alive, 0);

    auto* existing = new TextPayload("old", "keep", "3rd");
    PostNotification("ccNd_Test", "new", existing);
    EXPECT_EQ(seen.back(), "ccNd_Test:new|keep|3rd");
    existing->release();

    setNotifyPayloadFactory(nullptr);
    PostLayerNotification("CGameLayer", "");
    EXPECT_EQ(seen.size(), 3u);  // without a factory nothing is posted
}

}  // namespace
