/*
 * Checks what nodes hand to the renderer when drawn: vertex positions, texture coordinates,
 * colours, texture, blend function and how the quads split into commands. Most tests build a node,
 * pass it to drawnBy and compare the returned commands; the particle blend test runs a scene
 * through the director and reads the renderer's own list. Quads are read as four vertices in the
 * order bottom-left, bottom-right, top-left, top-right, so quad k starts at vertex k * 4. The
 * sprite frames looked up by name come from atlas.plist, which the fixture loads before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "DrawTestSupport.h"
#include "RenderTestSupport.h"
#include "engine/director/Director.h"
#include "engine/draw/Armature.h"
#include "engine/draw/ArmatureDataManager.h"
#include "engine/draw/LabelAtlas.h"
#include "engine/draw/LabelBMFont.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Scale9Sprite.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/draw/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

using drawtest::drawnBy;
using eng::Color4B;
using eng::Rect;
using eng::Sprite;
using eng::Vec2;

class DrawSpriteTest : public drawtest::DrawTest {
protected:
    // The base set-up has to come first, because it sets the resource root under which atlas.plist
    // is found. A failed ASSERT here makes gtest skip the test body, so no test runs without its
    // frames.
    void SetUp() override {
        DrawTest::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist"));
    }
};

// Texture coordinates on the 64 x 32 atlas page, from its pixels.
Vec2 px(float x, float y) {
    // The v coordinate grows down the page, with 0 at its top row. px(16, 8) gives (0.25, 0.25).
    return Vec2(x / 64, y / 32);
}

// One row of the sprite table. Entry i of corners and entry i of uv describe the same vertex, so a
// row tells where a corner lands and which page pixel it shows.
struct SpriteCase {
    const char* name;
    const char* frame;
    // Runs on a freshly created sprite before it is drawn, so a row states only what differs from
    // the defaults.
    std::function<void(Sprite&)> setUp;
    // Corners bottom-left, bottom-right, top-left, top-right: canvas points and texture coordinates.
    std::array<Vec2, 4> corners;
    // A flip swaps entries here and leaves the corners in place.
    std::array<Vec2, 4> uv;
};

// The first row also pins the default anchor at the centre: a 16 x 8 sprite at (100, 100) spans x
// 92 to 108 and y 96 to 104. The flip, rotated-frame and trimmed rows move the anchor to (0, 0),
// so their corners can be read from the origin.
TEST_F(DrawSpriteTest, SpriteCornersFollowTransformFlipsAndFrames) {
    // The inner lambda captures x and y by value, as it is called long after at has returned.
    auto at = [](float x, float y) { return [x, y](Sprite& s) { s.setPosition(x, y); }; };
    const SpriteCase cases[] = {
        {"plain, centred on (100, 100)",
         "plain.png",
         at(100, 100),
         {Vec2(92, 96), Vec2(108, 96), Vec2(92, 104), Vec2(108, 104)},
         {px(0, 8), px(16, 8), px(0, 0), px(16, 0)}},
        {"turned a quarter clockwise",
         "plain.png",
         [](Sprite& s) {
             s.setPosition(100, 100);
             // Positive angles turn clockwise with y pointing up. The bottom-left corner lies (-8,
             // -4) from the centre; a quarter turn maps (x, y) to (y, -x), giving (-4, 8) and so
             // (96, 108). The texture coordinates stay with their corners.
             s.setRotation(90);
         },
         {Vec2(96, 108), Vec2(96, 92), Vec2(104, 108), Vec2(104, 92)},
         {px(0, 8), px(16, 8), px(0, 0), px(16, 0)}},
        {"flipped across",
         "plain.png",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
             // The left corners now read page x 16 and the right ones page x 0, while the
             // positions match an unflipped sprite.
             s.setFlipX(true);
         },
         {Vec2(0, 0), Vec2(16, 0), Vec2(0, 8), Vec2(16, 8)},
         {px(16, 8), px(0, 8), px(16, 0), px(0, 0)}},
        {"flipped upside down",
         "plain.png",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
             s.setFlipY(true);
         },
         {Vec2(0, 0), Vec2(16, 0), Vec2(0, 8), Vec2(16, 8)},
         {px(0, 0), px(16, 0), px(0, 8), px(16, 8)}},
        {"stored rotated in the atlas",
         "turned.png",
         [](Sprite& s) {
             // The picture is shown 12 x 20 but stored 20 x 12 at page (16, 0), turned clockwise.
             // Going right in the picture goes down the page, and going up goes right on the page,
             // hence bottom-right at px(16, 12) and top-left at px(36, 0).
             s.setAnchorPoint({0, 0});
         },
         {Vec2(0, 0), Vec2(12, 0), Vec2(0, 20), Vec2(12, 20)},
         {px(16, 0), px(16, 12), px(36, 0), px(36, 12)}},
        {"trimmed: drawn at its offset in the untrimmed box",
         "trimmed.png",
         [](Sprite& s) {
             // Just the 10 x 10 kept pixels are drawn. They start at x 3 because the sprite's box
             // is still the untrimmed one, so the anchor refers to that box and not to the visible
             // part.
             s.setAnchorPoint({0, 0});
         },
         {Vec2(3, 0), Vec2(13, 0), Vec2(3, 10), Vec2(13, 10)},
         {px(40, 10), px(50, 10), px(40, 0), px(50, 0)}},
        {"trimmed and flipped: the offset mirrors",
         "trimmed.png",
         [](Sprite& s) {
             s.setAnchorPoint({0, 0});
             // The untrimmed box is 14 wide, so the gap of 3 on the left moves to the right and
             // the quad starts at 14 - 3 - 10 = 1. The pixels themselves are mirrored too.
             s.setFlipX(true);
         },
         {Vec2(1, 0), Vec2(11, 0), Vec2(1, 10), Vec2(11, 10)},
         {px(50, 10), px(40, 10), px(50, 0), px(40, 0)}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr);
        c.setUp(*sprite);
        const drawtest::Commands commands = drawnBy(sprite);
        // The sizes are checked with ASSERT because the lines below index into both lists.
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0].vertices.size(), 4u);
        EXPECT_EQ(commands[0].texture, sprite->getTexture());
        for (size_t i = 0; i < 4; ++i) {
            const eng::RenderVertex& v = commands[0].vertices[i];
            // The quarter turn goes through floating-point trigonometry, so positions are compared
            // within a thousandth of a point and not exactly.
            EXPECT_TRUE(v.position.equals(c.corners[i], 1e-3f))
                << "corner " << i << " at " << v.position.x << "," << v.position.y;
            EXPECT_TRUE(Vec2(v.u, v.v).equals(c.uv[i], 1e-5f))
                << "corner " << i << " uv " << v.u << "," << v.v;
        }
        // Two triangles on four vertices have to share two of them, so the quad is drawn through
        // shared corners and not as six separate vertices.
        EXPECT_EQ(commands[0].triangleCount(), 2u);
    }
}

// With cascading on, the parent's opacity scales the child's: 200 * 128 / 255 is about 100.4,
// stored as 100. The sprite's colour and blend function pass through unchanged.
TEST_F(DrawSpriteTest, SpriteColourOpacityAndBlend) {
    eng::Node* parent = eng::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    sprite->setColor({10, 20, 30});
    sprite->setOpacity(200);
    sprite->setBlendFunc(eng::BlendFunc::additive());
    parent->addChild(sprite);
    const drawtest::Commands commands = drawnBy(parent);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::additive());
    for (const eng::RenderVertex& v : commands[0].vertices) EXPECT_EQ(v.color, Color4B(10, 20, 30, 100));
    // A hidden sprite yields no command at all, which differs from one drawn with zero alpha. The
    // plain parent node adds nothing of its own.
    sprite->setVisible(false);
    EXPECT_TRUE(drawnBy(parent).empty());
}

// The sprites are added at z 1, -1, 0, 1, so the sorted order is x 20, 30, 10, 40; the two of z 1
// keep the order in which they were added.
TEST_F(DrawSpriteTest, BatchDrawsItsSpritesInZOrderAsOneCommand) {
    eng::Texture2D* page = eng::TextureCache::getInstance().addImage("atlas.png");
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(page);
    // The blend function is set on the batch and not on its sprites, since the single command can
    // carry just one.
    batch->setBlendFunc(eng::BlendFunc::alphaPremultiplied());
    const float xs[] = {10, 20, 30, 40};
    const int zs[] = {1, -1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        Sprite* s = Sprite::createWithTexture(page, Rect(0, 0, 2, 2));
        s->setPosition(xs[i], 0);
        batch->addChild(s, zs[i]);
    }
    // The index counts in z order even before the first draw. In order of adding, index 2 would be
    // the sprite at x 30.
    batch->getChildren()[2]->setVisible(false);  // the first of z 1 (x 10)
    const drawtest::Commands commands = drawnBy(batch);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, page);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::alphaPremultiplied());
    std::vector<float> order;
    // The 2 x 2 sprites are anchored at their centres, so the middle of a quad gives back the x
    // the sprite was placed at.
    for (const Rect& r : drawtest::quadRects(commands[0])) order.push_back(r.getMidX());
    EXPECT_EQ(order, (std::vector<float>{20, 30, 40}));

    // Another kind of node under a sprite is drawn in its place, between two runs.
    eng::LayerColor* mark = eng::LayerColor::create(Color4B(1, 2, 3, 4), 5, 5);
    // The middle visible sprite is chosen so that quads remain on both sides of the mark. Its own
    // quad is drawn before its child and therefore stays in the first run.
    batch->getChildren()[1]->addChild(mark);  // on the sprite at x 30
    const drawtest::Commands split = drawnBy(batch);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(drawtest::quadRects(split[0]).size(), 2u);  // x 20 and x 30
    // The colour layer has no texture, so it cannot join a command that uses the atlas page, and
    // the batch has to be split around it.
    EXPECT_EQ(split[1].texture, nullptr);
    EXPECT_EQ(split[1].vertices[0].color, Color4B(1, 2, 3, 4));
    EXPECT_EQ(drawtest::quadRects(split[2]).size(), 1u);  // x 40
}

// A target size and the stretched centre expected for it.
struct NinePatchCase {
    eng::Size size;
    // What is left after the fixed borders: width - 20 and height - 10. For 100 x 60 that is 80 x
    // 50.
    float midWidth, midHeight;
};

// The last row asks for the picture's own size, where nothing stretches, and still expects nine
// quads.
TEST_F(DrawSpriteTest, NinePatchCornersKeepTheirSize) {
    // panel.png is 30 x 20; the stretching centre (10, 5, 10, 10) leaves corners of 10 x 5.
    const NinePatchCase cases[] = {{{100, 60}, 80, 50}, {{40, 30}, 20, 20}, {{30, 20}, 10, 10}};
    for (const NinePatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
        // The empty second argument selects the whole picture, as the divisions by 30 and 20 in
        // the texture checks below bear out.
        eng::Scale9Sprite* patch = eng::Scale9Sprite::create("panel.png", Rect(), Rect(10, 5, 10, 10));
        ASSERT_NE(patch, nullptr);
        patch->setAnchorPoint({0, 0});
        patch->setContentSize(c.size);
        const drawtest::Commands commands = drawnBy(patch);
        ASSERT_EQ(commands.size(), 1u);
        const std::vector<Rect> rects = drawtest::quadRects(commands[0]);
        ASSERT_EQ(rects.size(), 9u);
        const float w = c.size.width, h = c.size.height;
        // For 100 x 60 the corners start at (0, 0), (90, 0), (0, 55) and (90, 55).
        for (const Rect& corner :
             {Rect(0, 0, 10, 5), Rect(w - 10, 0, 10, 5), Rect(0, h - 5, 10, 5), Rect(w - 10, h - 5, 10, 5)}) {
            // The rectangles are searched for and not indexed, so the order in which the nine
            // parts are emitted stays free.
            EXPECT_NE(std::find(rects.begin(), rects.end(), corner), rects.end())
                << "corner at " << corner.origin.x << "," << corner.origin.y;
        }
        EXPECT_NE(std::find(rects.begin(), rects.end(), Rect(10, 5, c.midWidth, c.midHeight)), rects.end());
        // The bottom-left part shows the picture's bottom-left 10 x 5 pixels.
        const size_t bottomLeft =
            static_cast<size_t>(std::find(rects.begin(), rects.end(), Rect(0, 0, 10, 5)) - rects.begin());
        // quadRects keeps the order of the vertices, so the position found in its list also
        // locates the quad's four vertices. Offset 0 is the bottom-left corner and offset 3 the
        // top-right one.
        const eng::RenderVertex& lo = commands[0].vertices[bottomLeft * 4];
        const eng::RenderVertex& hi = commands[0].vertices[bottomLeft * 4 + 3];
        // v is 1 at the bottom row of the picture. Five pixels up from there is row 15 of 20,
        // which gives the 15 / 20 below.
        EXPECT_TRUE(Vec2(lo.u, lo.v).equals(Vec2(0, 1)));
        EXPECT_TRUE(Vec2(hi.u, hi.v).equals(Vec2(10.0f / 30, 15.0f / 20)));
    }
}

TEST_F(DrawSpriteTest, NinePatchOfARotatedFrameTakesTheShownPicture) {
    // The centre is given in the shown 12 x 20 picture and not in the stored 20 x 12 one. It
    // leaves borders of 4 on all sides: 12 - 4 - 4 across and 20 - 4 - 12 upwards.
    eng::Scale9Sprite* patch = eng::Scale9Sprite::createWithSpriteFrameName("turned.png", Rect(4, 4, 4, 12));
    ASSERT_NE(patch, nullptr);
    patch->setAnchorPoint({0, 0});
    const drawtest::Commands commands = drawnBy(patch);  // at its own size, 12 x 20
    ASSERT_EQ(commands.size(), 1u);
    const std::vector<Rect> rects = drawtest::quadRects(commands[0]);
    const size_t bottomLeft =
        static_cast<size_t>(std::find(rects.begin(), rects.end(), Rect(0, 0, 4, 4)) - rects.begin());
    // A failed search yields rects.size(), which would index past the vertices, so the test ends
    // here in that case.
    ASSERT_LT(bottomLeft, rects.size());
    // Same corners as the sprite of that frame shows there.
    const eng::RenderVertex& lo = commands[0].vertices[bottomLeft * 4];
    EXPECT_TRUE(Vec2(lo.u, lo.v).equals(px(16, 0)));
    const eng::RenderVertex& right = commands[0].vertices[bottomLeft * 4 + 1];
    // Four pixels to the right in the shown picture are four pixels down the page, so x stays at
    // 16 and y goes from 0 to 4.
    EXPECT_TRUE(Vec2(right.u, right.v).equals(px(16, 4)));
}

TEST_F(DrawSpriteTest, BitmapFontAndAtlasLabelsDrawTheirCells) {
    eng::LabelBMFont* font = eng::LabelBMFont::create("AB", "font.fnt");
    font->setColor({1, 2, 3});
    const drawtest::Commands fontCommands = drawnBy(font);
    ASSERT_EQ(fontCommands.size(), 1u);
    EXPECT_EQ(fontCommands[0].texture, font->getTexture());
    const auto& glyphs = font->getGlyphQuads();
    ASSERT_EQ(drawtest::quadRects(fontCommands[0]).size(), glyphs.size());
    // Glyph positions are relative to the label. The label has no parent here, so its own
    // transform already leads to canvas points.
    const eng::AffineTransform toWorld = font->getNodeToParentTransform();
    EXPECT_EQ(drawtest::quadRects(fontCommands[0])[0].origin, toWorld.apply(glyphs[0].position));
    EXPECT_EQ(fontCommands[0].vertices[0].color, Color4B(1, 2, 3, 255));

    // Cells are 24 high, the full height of the map, so there is a single row and '0' names its
    // first cell.
    eng::LabelAtlas* digits = eng::LabelAtlas::create("09", "digits.png", 4, 24, '0');
    digits->setAnchorPoint({0, 0});
    const drawtest::Commands digitCommands = drawnBy(digits);
    ASSERT_EQ(digitCommands.size(), 1u);
    const std::vector<Rect> cells = drawtest::quadRects(digitCommands[0]);
    EXPECT_EQ(cells, (std::vector<Rect>{Rect(0, 0, 4, 24), Rect(4, 0, 4, 24)}));
    // '9' is the tenth cell of the 40-wide map: its left edge at x 36.
    EXPECT_FLOAT_EQ(digitCommands[0].vertices[4].u, 36.0f / 40);
}

// The system is put into a running scene because it emits only while on screen; stepping the
// director both advances and draws it.
TEST_F(DrawSpriteTest, ParticlesDrawWithTheirBlendFunction) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    eng::ParticleSystem* bubbles = eng::ParticleSystem::create("bubbles.plist");
    ASSERT_NE(bubbles, nullptr);
    bubbles->setPosition(300, 200);
    scene->addChild(bubbles);
    for (int i = 0; i < 10; ++i) eng::Director::getInstance()->step(1.0f / 60);
    ASSERT_GT(bubbles->getParticleCount(), 0u);
    const auto& commands = renderer.commands();
    // One command after ten steps shows that the renderer's list holds a single frame and does not
    // pile up. All particles of the system share that command.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::additive());
    EXPECT_EQ(commands[0].texture, bubbles->getTexture());
    const std::vector<Rect> squares = drawtest::quadRects(commands[0]);
    ASSERT_EQ(squares.size(), bubbles->getParticleCount());
    const eng::ParticleSystem::Particle& first = bubbles->getParticles()[0];
    // Quad 0 belongs to particle 0. The particle's place is first worked out in the system's own
    // space and then taken to the canvas, which brings in the system's position of (300, 200).
    const Vec2 centre = bubbles->convertToWorldSpace(bubbles->particlePosition(first));
    EXPECT_TRUE(Vec2(squares[0].getMidX(), squares[0].getMidY()).equals(centre, 1e-3f));
    EXPECT_NEAR(squares[0].size.width, first.size, 1e-3);
}

TEST_F(DrawSpriteTest, FreeParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    eng::ParticleSystem* bubbles = eng::ParticleSystem::create("bubbles.plist");
    scene->addChild(bubbles);
    eng::Director::getInstance()->step(0.1f);
    ASSERT_GT(bubbles->getParticleCount(), 0u);
    // Copied by value, so both position types below are tried on the same particle data.
    const eng::ParticleSystem::Particle first = bubbles->getParticles()[0];
    const Vec2 before = bubbles->convertToWorldSpace(bubbles->particlePosition(first));
    // No step follows the move, so a change in the result can come only from the emitter's new
    // position and not from the particle's flight.
    bubbles->setPosition(500, 0);
    EXPECT_TRUE(bubbles->convertToWorldSpace(bubbles->particlePosition(first)).equals(before, 1e-3f));
    // Grouped particles belong to the emitter's space, so the same data now lands elsewhere on the
    // canvas.
    bubbles->setPositionType(eng::ParticleSystem::PositionType::GROUPED);
    EXPECT_FALSE(bubbles->convertToWorldSpace(bubbles->particlePosition(first)).equals(before, 1e-3f));
}

TEST_F(DrawSpriteTest, SkeletonDrawsItsBonesSprites) {
    // The bone data has to be registered before create can find the skeleton by name.
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance().addArmatureFileInfo("atlas.png", "atlas.plist",
                                                                            "cannon.xml"));
    eng::Armature* armature = eng::Armature::create("cannon_body");
    ASSERT_EQ(armature->getBoneCount(), 2u);
    const drawtest::Commands commands = drawnBy(armature);
    // Both bones use the same page, yet each gives a command of its own.
    ASSERT_EQ(commands.size(), 2u);
    for (const auto& command : commands)
        EXPECT_EQ(command.texture, armature->getBone("barrel")->getTexture());
    const Sprite* barrel = armature->getBone("barrel");
    // The barrel's transform is applied first and the skeleton's second. The box starts at the
    // offset position, since a trimmed frame does not begin at the sprite's origin.
    const Rect barrelBox = armature->getNodeToParentTransform()
                               .after(barrel->getNodeToParentTransform())
                               .applyRect(Rect(barrel->getOffsetPosition(), barrel->getTextureRect().size));
    // Which bone is drawn first is left open, so either command may match.
    EXPECT_TRUE(commands[0].bounds() == barrelBox || commands[1].bounds() == barrelBox);
}

}  // namespace
