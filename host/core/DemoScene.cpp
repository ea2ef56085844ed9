/*
 * Builds a small animated scene from engine nodes, with the fish image drawn in code rather than
 * loaded. create makes the layer, and build fills it once with a background, five tinted sprites
 * sharing one texture, and two labels. From then on the fish swim by their own repeating actions,
 * update rewrites the counter, and touches find fish by name, so the names given in addFish must
 * keep the prefix that ccTouchBegan looks for.
 */
#include "host/core/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/draw/LabelTTF.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/Texture2D.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

namespace fishhost {

namespace {

constexpr int kFishCount = 5;
constexpr int kFishSide = 64;

// A soft-edged oval facing right, with a darker gill line: white, so each sprite's colour tints it.
eng::Texture2D* makeFishTexture() {
    std::vector<uint8_t> rgba(kFishSide * kFishSide * 4);
    const float r = kFishSide / 2.0f;
    for (int y = 0; y < kFishSide; ++y) {
        for (int x = 0; x < kFishSide; ++x) {
            // Sampled at pixel centres, so the oval is symmetric. d is 1 on its outline, which
            // reaches 32 pixels sideways and 19.2 up and down.
            float dx = (static_cast<float>(x) + 0.5f - r) / r;
            float dy = (static_cast<float>(y) + 0.5f - r) / (r * 0.6f);
            float d = std::sqrt(dx * dx + dy * dy);
            // Opaque up to d = 0.875, then fading to nothing at 1; d = 0.9375 gives half, stored
            // as 127.
            float alpha = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            bool stripe = std::fabs(dx - 0.35f) < 0.08f;  // the gill, behind a head on the right
            uint8_t shade = stripe ? 140 : 255;
            uint8_t* p = &rgba[static_cast<size_t>((y * kFishSide + x) * 4)];
            p[0] = p[1] = p[2] = shade;
            p[3] = static_cast<uint8_t>(alpha * 255.0f);
        }
    }
    return eng::Texture2D::createWithPixels(kFishSide, kFishSide, std::move(rgba));
}

class DemoLayer : public eng::Layer {
public:
    static DemoLayer* create(float width, float height) {
        auto* layer = new DemoLayer();
        // Until autorelease the layer belongs to this function, so a failed init has to delete it.
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->build(width, height);
        return layer;
    }

    bool ccTouchBegan(eng::Touch* touch) override {
        eng::Vec2 p = touch->getLocation();
        for (eng::Node* child : getChildren()) {
            // The prefix test leaves out the title and the counter. The box is in this layer's
            // space and the point in the world's, so the test relies on the layer staying at the
            // origin, unscaled.
            if (child->getName().rfind("fish", 0) != 0 || !child->getBoundingBox().containsPoint(p)) continue;
            eng::Log::info("demo: touch on %s", child->getName().c_str());
            child->runAction(eng::TintTo::create(0.2f, 255, 80, 80));
            return true;
        }
        eng::Log::info("demo: touch at %.0f,%.0f", static_cast<double>(p.x), static_cast<double>(p.y));
        return true;
    }
    void keyBackClicked() override { eng::Log::info("demo: back key"); }

    void update(float) override {
        ++frames_;
        counter_->setString("frame " + std::to_string(frames_));
    }

private:
    void build(float width, float height) {
        auto* water = eng::LayerGradient::create({10, 24, 60, 255}, {30, 110, 150, 255});
        water->setContentSize({width, height});
        addChild(water, -2);
        addChild(eng::LayerColor::create({150, 120, 70, 255}, width, height * 0.08f), -1);  // the sea bed
        eng::Texture2D* texture = makeFishTexture();
        // One colour per fish: raising kFishCount needs more entries here.
        const eng::Color3B colours[kFishCount] = {
            {255, 200, 60}, {120, 220, 255}, {255, 120, 180}, {140, 255, 140}, {255, 255, 255}};
        for (int i = 0; i < kFishCount; ++i) addFish(texture, i, colours[i], width, height);
        auto* title = eng::LabelTTF::create("fishgame: demo scene (engine nodes)", "", 32);
        title->setName("title");
        title->setPosition(width / 2, height - 48);
        addChild(title, 1);
        counter_ = eng::LabelTTF::create("frame 0", "", 20);
        counter_->setName("counter");
        // Anchored at its lower left, the text grows to the right as the number gets longer.
        counter_->setAnchorPoint({0, 0});
        counter_->setPosition(16, 12);
        addChild(counter_, 1);
        setTouchMode(eng::TouchMode::OneByOne);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        // Comes after counter_ is set, because update writes through it.
        scheduleUpdate();
    }

    void addFish(eng::Texture2D* texture, int i, eng::Color3B colour, float width, float height) {
        auto* fish = eng::Sprite::createWithTexture(texture);
        fish->setName("fish" + std::to_string(i + 1));
        fish->setColor(colour);
        // Scales cycle through 1.0, 1.4, 1.8, 1.0, 1.4, while the fish sit from 0.2 to 0.76 of the
        // height.
        fish->setScale(1.0f + 0.4f * static_cast<float>(i % 3));
        float y = height * (0.2f + 0.14f * static_cast<float>(i));
        fish->setPosition(width * (0.15f + 0.15f * static_cast<float>(i)), y);
        float swim = width * 0.25f;
        const float seconds = 3.0f + static_cast<float>(i) * 0.5f;
        // A fish faces the way it swims: right on the way there, turned round on the way back.
        auto face = [fish](bool left) { return eng::CallFunc::create([fish, left] { fish->setFlipX(left); }); };
        // The two moves cancel out, so the fish does not wander off however long it loops. The
        // swimming in one round takes twice the seconds value: 6 s for the first fish, 10 s for
        // the last.
        fish->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {face(false), eng::MoveBy::create(seconds, {swim, 20}), face(true),
             eng::MoveBy::create(seconds, {-swim, -20})})));
        addChild(fish, i);
    }

    eng::LabelTTF* counter_ = nullptr;
    int frames_ = 0;
};

}  // namespace

// Returns null when the layer's init fails.
eng::Layer* createDemoLayer(float width, float height) {
    return DemoLayer::create(width, height);
}

}  // namespace fishhost
