/*
 * Covers the scene graph node: life-cycle order, child ordering, coordinate conversion, bounding
 * boxes, reference counting and the cascade of colour and opacity. Two helper nodes make hidden
 * events visible: one logs its hooks, the other counts its destructions. Both write through
 * references to storage owned by the case or fixture, which must outlive them. Many cases use
 * nodes outside any scene and step no frame; nodes created there stay in the autorelease pool
 * while the case runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/FrameLoop.h"

namespace {

using eng::Node;
using eng::Vec2;

// Records every life-cycle hook as "<name>.<hook>".
class Probe : public Node {
public:
    // The returned node is only autoreleased, so it must join a parent or be retained before the
    // pool is next cleared.
    static Probe* create(std::string name, std::vector<std::string>& log) {
        auto* p = new Probe(std::move(name), log);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        log_.push_back(name_ + ".enter");
        Node::onEnter();
    }
    // The Node version is not called. "c.didFinish" still follows "p.didFinish" below, so a
    // child's notice does not depend on its parent's override passing it on.
    void onEnterTransitionDidFinish() override { log_.push_back(name_ + ".didFinish"); }
    void onExitTransitionDidStart() override { log_.push_back(name_ + ".didStart"); }
    // The entry is written before Node::onExit(), yet the children's exits come earlier in the
    // log. They have therefore left before this hook is called on the parent.
    void onExit() override {
        log_.push_back(name_ + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log_.push_back(name_ + ".cleanup");
        Node::cleanup();
    }

private:
    Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>& log_;
};

// Reports its destruction through an outside counter, which lets a case see when the last
// reference went without touching the freed node.
class Mortal : public Node {
public:
    explicit Mortal(int& deaths) : deaths_(deaths) {}
    ~Mortal() override { ++deaths_; }
    static Mortal* create(int& deaths) {
        auto* m = new Mortal(deaths);
        m->autorelease();
        return m;
    }

private:
    int& deaths_;
};

class NodeTest : public fishtest::EngineTest {
protected:
    std::vector<std::string> log;  // outlives the scene graph of a case
};

TEST_F(NodeTest, EntersParentFirstAndLeavesChildrenFirst) {
    auto* scene = eng::Scene::create();
    Probe* parent = Probe::create("p", log);
    parent->addChild(Probe::create("c", log));
    scene->addChild(parent);

    // The scene enters inside this call, so the log can be checked without stepping a frame.
    eng::Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.didFinish", "c.didFinish"}));
    EXPECT_TRUE(parent->isRunning());

    log.clear();
    Probe* late = Probe::create("late", log);
    parent->addChild(late);  // joining a running tree enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.didFinish"}));

    log.clear();
    // Removal makes three passes over the subtree. The first two, didStart and exit, visit
    // children before the parent; cleanup goes from the parent down.
    parent->removeFromParent();
    EXPECT_EQ(log,
              (std::vector<std::string>{"c.didStart", "late.didStart", "p.didStart", "c.exit", "late.exit",
                                        "p.exit", "p.cleanup", "c.cleanup", "late.cleanup"}));
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    auto* parent = Node::create();
    std::vector<Node*> made;
    for (int z : {3, -1, 3, 0, -1}) {
        made.push_back(Node::create());
        parent->addChild(made.back(), z);
    }
    // made[1] and made[4] share z -1, made[3] has 0, made[0] and made[2] share 3. Equal values
    // keep the order in which the nodes were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[1], made[4], made[3], made[0], made[2]}));

    // The z is unchanged, but the call still counts as a new arrival, so made[0] moves behind
    // made[2].
    parent->reorderChild(made[0], 3);  // the latest arrival among equals goes last
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[1], made[4], made[3], made[2], made[0]}));
    // Setting z on the child also re-sorts the parent's list: 5 is now the highest value, so
    // made[1] goes from first to last.
    made[1]->setZOrder(5);
    EXPECT_EQ(parent->getChildren().back(), made[1]);
    EXPECT_EQ(made[1]->getZOrder(), 5);

    parent->addChild(Node::create(), 0, 42);
    ASSERT_NE(parent->getChildByTag(42), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
}

// nodePoint and worldPoint name the same spot in the two spaces, so a single row checks the
// conversion in both directions.
struct ConversionCase {
    Vec2 position, anchor;
    float scaleX, scaleY, rotation;
    Vec2 nodePoint, worldPoint;
};

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    // A 100x50 child inside a parent at (10, 20) scaled by 2.
    const ConversionCase cases[] = {
        {{0, 0}, {0, 0}, 1, 1, 0, {5, 5}, {20, 30}},
        {{30, 40}, {0.5f, 0.5f}, 1, 1, 0, {50, 25}, {70, 100}},
        {{30, 40}, {0.5f, 0.5f}, 1, 1, 90, {100, 25}, {70, 0}},  // clockwise: +x turns to -y
        {{30, 40}, {0, 0}, 2, 0.5f, 0, {10, 10}, {110, 110}},
        {{30, 40}, {1, 0}, 1, 1, 180, {0, 0}, {270, 100}},
    };
    for (const auto& c : cases) {
        auto* parent = Node::create();
        parent->setPosition(10, 20);
        parent->setScale(2);
        auto* child = Node::create();
        child->setContentSize({100, 50});
        child->setPosition(c.position);
        child->setAnchorPoint(c.anchor);
        child->setScaleX(c.scaleX);
        child->setScaleY(c.scaleY);
        child->setRotation(c.rotation);
        parent->addChild(child);

        // The anchor point lands on the position, and scale and rotation turn about it. In the 90
        // degree row, (100, 25) is 50 right of the anchor (50, 25); turned clockwise that is 50
        // down, giving (30, -10) in the parent and (10 + 2 * 30, 20 - 2 * 10) = (70, 0) in the
        // world.
        Vec2 world = child->convertToWorldSpace(c.nodePoint);
        EXPECT_TRUE(world.equals(c.worldPoint, 1e-3f)) << world.x << "," << world.y;
        EXPECT_TRUE(child->convertToNodeSpace(c.worldPoint).equals(c.nodePoint, 1e-3f));
        // The AR variants measure from the anchor point instead of the lower-left corner: (100,
        // 25) becomes (50, 0) in the 90 degree row.
        Vec2 ar = c.nodePoint - child->getAnchorPointInPoints();
        EXPECT_TRUE(child->convertToNodeSpaceAR(c.worldPoint).equals(ar, 1e-3f));
        EXPECT_TRUE(child->convertToWorldSpaceAR(ar).equals(c.worldPoint, 1e-3f));
    }
}

TEST_F(NodeTest, BoundingBoxIsInParentSpace) {
    auto* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    node->setScale(2);
    // The scaled size is 200x100 with its centre at (200, 100), so the box starts at (100, 50).
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(100, 50, 200, 100));
    node->setRotation(90);
    eng::Rect turned = node->getBoundingBox();
    // A quarter turn swaps width and height, so the left edge is 200 - 100/2 = 150. The rotation
    // goes through trigonometry, hence the tolerance.
    EXPECT_NEAR(turned.getMinX(), 150, 1e-3);
    EXPECT_NEAR(turned.size.width, 100, 1e-3);
    EXPECT_NEAR(turned.size.height, 200, 1e-3);

    node->ignoreAnchorPointForPosition(true);
    node->setRotation(0);
    // The position now places the unscaled lower-left corner, which puts the anchor at (250, 125).
    // Scaling still happens about the anchor, so the box starts at (250 - 100, 125 - 50) = (150,
    // 75).
    EXPECT_EQ(node->getBoundingBox().origin, Vec2(200, 100) + Vec2(50, 25) - Vec2(100, 50));
}

TEST_F(NodeTest, AutoreleasedNodeDiesAtTheEndOfTheFrameUnlessRetained) {
    int deaths = 0;
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    Mortal::create(deaths);
    Mortal* kept = Mortal::create(deaths);
    // This reference belongs to the test and must be matched by the release() below, or the node
    // would never be destroyed.
    kept->retain();
    Mortal* child = Mortal::create(deaths);
    eng::Director::getInstance()->getRunningScene()->addChild(child);

    fishtest::stepFrames(1);
    // Only the first node died: the second is retained by the test and the third is held by the
    // scene.
    EXPECT_EQ(deaths, 1);
    child->removeFromParent();
    EXPECT_EQ(deaths, 2);  // the parent held the last reference
    kept->release();
    EXPECT_EQ(deaths, 3);
}

TEST_F(NodeTest, ColourAndOpacityCascadeWhenEnabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (eng::Color3B{255, 0, 128}));
    // The cascade changes only the displayed value. The child's own opacity is kept, which is why
    // it shows 255 again once it is removed.
    EXPECT_EQ(child->getOpacity(), 255);
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, RefusesItselfOrAnAncestorAsAChild) {
    int errors = 0;
    // The sink holds a reference to a local variable, so it must be taken down before this
    // function returns.
    eng::Log::setSink([&errors](eng::LogLevel level, const std::string&, const std::string&) {
        if (level == eng::LogLevel::Error) ++errors;
    });
    auto* root = Node::create();
    auto* middle = Node::create();
    auto* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);

    struct Case {
        Node* parent;
        Node* child;
    };
    // Covers a grandparent, both direct parents and two nodes given to themselves. All rows run on
    // the same three nodes, so a refused call must leave the tree untouched for the next one.
    const Case cases[] = {{leaf, root}, {middle, root}, {leaf, middle}, {leaf, leaf}, {root, root}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].parent->addChild(cases[i].child);
        // One error per refusal: after case i the running total must be exactly i + 1.
        EXPECT_EQ(errors, static_cast<int>(i) + 1) << "case " << i;
        EXPECT_EQ(root->getParent(), nullptr) << "case " << i;
        EXPECT_EQ(root->getChildren(), std::vector<Node*>{middle}) << "case " << i;
        EXPECT_EQ(middle->getParent(), root) << "case " << i;
        EXPECT_EQ(middle->getChildren(), std::vector<Node*>{leaf}) << "case " << i;
        EXPECT_EQ(leaf->getParent(), middle) << "case " << i;
        EXPECT_TRUE(leaf->getChildren().empty()) << "case " << i;
    }
    // The checks above are EXPECTs, which do not leave the function on failure, so this line is
    // reached. An ASSERT in the loop could return early and leave the sink pointing at a dead
    // counter.
    eng::Log::reset();
}

TEST_F(NodeTest, UserObjectIsRetainedWhileSet) {
    int deaths = 0;
    eng::RefPtr<Node> node = Node::create();
    node->setUserObject(Mortal::create(deaths));
    // Stands in for the end of a frame. The pool gives up its references, so the object now lives
    // only through the node, and the node only through the RefPtr.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 0);
    node->setUserObject(nullptr);
    EXPECT_EQ(deaths, 1);
}

}  // namespace
