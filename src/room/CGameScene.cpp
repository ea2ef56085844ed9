/*
 * Shows the room's field: a background, animated water and a slide to the next background.
 * SetSwitchSceneStyle starts a slide and stores a SceneChange with the incoming picture, its sound
 * and a fish mark; the slide's last action calls SetSwitchSceneStyleEnded, which looks up that
 * record and makes the picture the current one. The current background is found by the name
 * kCurrentName, so the old one has to go before the new one takes the name. restoreFirstScene
 * drops unfinished changes and returns to the first picture. Touches choose the fish to lock and
 * then pass on to the cannons.
 */
#include "room/CGameScene.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/AutoScreen.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Clock.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "media/CResourcesManager.h"
#include "media/GameSoundManager.h"
#include "protocol/CGameData.h"
#include "room/CCannonManager.h"
#include "room/CFishManager.h"
#include "room/CGameManager.h"
#include "room/CLockFishManager.h"

namespace {

constexpr float kTurned = 180;

// A picture that fails to load gives an empty sprite, so callers can place and scale the result
// without a null test.
eng::Sprite* pictureOrEmpty(const std::string& file) {
    if (eng::Sprite* sprite = eng::Sprite::create(file)) return sprite;
    return eng::Sprite::create();
}

// Own seats 0 and 1 see the field turned round.
bool ownSeatAtTop() {
    CGameManager* room = CGameManager::GetInstance();
    return room && room->getOwnSeat() < 2;
}

// Returns the id as it stands after the call. SetSwitchSceneStyle stores it with the change and
// hands it back later to stop that same sound.
int playSound(const std::string& path, int action, int id = 0) {
    GetSoundManager()->FishSoundManager(id, path, action);
    return id;
}

}  // namespace

// The scene comes back autoreleased, so the caller must add it to a parent or retain it. A failed
// init deletes it and gives null.
CGameScene* CGameScene::create() {
    auto* scene = new CGameScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    return static_cast<CGameScene*>(scene->autorelease());
}

CGameScene::~CGameScene() {
    // The field of a room that a newer one replaced leaves the newer one's flag.
    CGameManager* room = CGameManager::GetInstance();
    // The flag is cleared if there is no room, if this is the room's own field, or if the room has
    // no field at all.
    if (!room || room->getGameScene() == this || !room->getGameScene())
        CGameData::getInstance()->setRoomSceneFlag(false);
}

bool CGameScene::init() {
    if (!CParseLayer::init()) return false;
    CGameData::getInstance()->setRoomSceneFlag(true);
    setTouchMode(eng::TouchMode::OneByOne);
    setTouchPriority(0);
    // Together with the false from ccTouchBegan, this leaves the touch free for the nodes behind.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    initGameView();
    return true;
}

// Styles count from 0 and files from 1: style 0 is Scene/bg1.jpg.
std::string CGameScene::backgroundFile(int style) {
    return "Scene/bg" + std::to_string(style + 1) + ".jpg";
}

std::string CGameScene::musicFile(int style) {
    // Builds a two-digit number with a leading zero, closed by a null character: style 3 gives
    // FishSounds/bgm/bg_03.ogg.
    const char digits[] = {'0', static_cast<char>('0' + style % 10), 0};
    return std::string("FishSounds/bgm/bg_") + digits + ".ogg";
}

void CGameScene::initGameView() {
    addFirstBackground();
    playSound(kFirstMusic, GameSoundManager::kPlayMusic);
    addWater();
    std::srand(static_cast<unsigned>(eng::Clock::nowMillis()));
}

void CGameScene::addFirstBackground() {
    const eng::Size& size = CAutoScreen::sceneSize;
    eng::Sprite* background = pictureOrEmpty(kFirstBackground);
    background->setScale(CAutoScreen::sceneScale);
    background->setPosition(size.width / 2, size.height / 2);
    // The name is what lets the first slide find this picture and remove it when it ends.
    background->setName(kCurrentName);
    addChild(background);
}

void CGameScene::restoreFirstScene() {
    // Slides still under way are cut short: picture and wave sound go. Once the list is empty,
    // SetSwitchSceneStyleEnded would find no record and do nothing.
    for (const SceneChange& change : changes_) {
        removeChild(change.background.get());
        playSound("", GameSoundManager::kStopEffect, static_cast<int>(change.waveEffect));
    }
    changes_.clear();
    // Only a scene change puts another background in front.
    if (style_ != kInitialStyle) {
        if (eng::Node* current = getChildByName(kCurrentName)) removeChild(current);
        addFirstBackground();
        style_ = kInitialStyle;
    }
    setRotation(0);
    if (eng::Node* background = getCurrentBackground()) background->setRotation(0);
    touched_ = false;
    touchPoint_ = {-1, -1};
    CGameData::getInstance()->setRoomSceneFlag(true);
    playSound(kFirstMusic, GameSoundManager::kPlayMusic);
}

void CGameScene::addWater() {
    const eng::Size& size = CAutoScreen::sceneSize;
    // The first frame is shown as a still picture until animateWater starts the movement.
    water_ = pictureOrEmpty(waterFile(1));
    water_->setScale(2 * CAutoScreen::sceneScale);
    water_->setPosition(size.width / 2, size.height / 2);
    water_->setOpacity(kWaterOpacity);
    addChild(water_, kWaterZOrder);
    loadWaterFrames();
}

std::string CGameScene::waterFile(int frame) {
    return "Scene/water" + std::to_string(frame) + ".png";
}

// The field is made in the frame that starts the room's fade: decoding the sixteen
// pictures there held that frame up. They decode off the main thread instead, while
// the old screen fades out, and the water moves once they are all in.
void CGameScene::loadWaterFrames() {
    // Shared between the callbacks, which run after this function has returned. Each picture goes
    // into its own slot, so the order of the animation does not depend on which one finishes
    // loading first.
    auto textures = std::make_shared<std::vector<eng::RefPtr<eng::Texture2D>>>(kWaterFrames);
    auto waiting = std::make_shared<int>(kWaterFrames);
    for (int i = 0; i < kWaterFrames; ++i) {
        eng::TextureCache::getInstance().addImageAsync(waterFile(i + 1), this,
                                                       [this, textures, waiting, i](eng::Texture2D* texture) {
                                                           (*textures)[static_cast<size_t>(i)] = texture;
                                                           // A picture that failed still counts down, so one
                                                           // missing file cannot hold the water still;
                                                           // animateWater skips its empty slot.
                                                           if (--*waiting == 0) animateWater(*textures);
                                                       });
    }
}

void CGameScene::animateWater(const std::vector<eng::RefPtr<eng::Texture2D>>& textures) {
    eng::Animation* frames = eng::Animation::create();
    for (const auto& texture : textures)
        if (texture)
            frames->addSpriteFrameWithTexture(texture.get(),
                                              eng::Rect(eng::Vec2(), texture->getContentSize()));
    frames->setDelayPerUnit(kWaterFrameSeconds);
    frames->setRestoreOriginalFrame(true);
    // If no picture could be loaded, the water sprite is simply left without an animation.
    if (!frames->getFrames().empty())
        water_->runAction(eng::RepeatForever::create(eng::Animate::create(frames)));
}

// The loading callbacks hold a plain pointer to this scene and do not keep it alive, so they are
// cancelled by that pointer.
void CGameScene::cleanup() {
    // Gone for good: frames that arrive later have no water to move.
    eng::TextureCache::getInstance().cancelImageAsync(this);
    CParseLayer::cleanup();
}

// Null if no child has the name or if it is not a sprite, so callers must test the result.
eng::Sprite* CGameScene::getCurrentBackground() const {
    return dynamic_cast<eng::Sprite*>(getChildByName(kCurrentName));
}

// The wave is a child of the background, so it slides along with it and needs no movement of its
// own. SetSwitchSceneStyleEnded removes it by its tag.
eng::Sprite* CGameScene::addWave(eng::Sprite* background, bool turned) {
    const eng::Size& size = CAutoScreen::sceneSize;
    eng::Sprite* wave = eng::Sprite::create();
    wave->setScale(2 * CAutoScreen::sceneScale);
    wave->setTag(kWaveTag);
    wave->setName(kWaveName);
    if (eng::Animate* animate = GetResourcesManager()->getAnimate(kWaveAnimation))
        wave->runAction(eng::RepeatForever::create(animate));
    // At the leading edge of the sliding picture.
    if (turned) {
        wave->setRotation(kTurned);
        // The picture slides in from the right, so its leading edge is the left one on screen. On
        // a picture turned by 180 degrees that is its own right edge, hence the position counted
        // back from its width.
        wave->setPosition(background->getContentSize().width - kWaveInset, size.height / 2);
    } else {
        wave->setPosition(kWaveInset, size.height / 2);
    }
    background->addChild(wave);
    return wave;
}

void CGameScene::SetSwitchSceneStyle() {
    const eng::Size& size = CAutoScreen::sceneSize;
    // Wraps round after the last style: with three styles the order is 0, 1, 2 and then 0 again.
    style_ = (style_ + 1) % kStyleCount;
    playSound(musicFile(style_), GameSoundManager::kPlayMusic);
    eng::Sprite* background = pictureOrEmpty(backgroundFile(style_));
    background->setScale(CAutoScreen::sceneScale);
    // Starts just off the right side: for a scene 1280 wide the centre is at 1920 plus the wave's
    // inset, and the slide ends at 640.
    background->setPosition(1.5f * size.width + kWaveInset, size.height / 2);
    const bool turned = ownSeatAtTop();
    if (turned) background->setRotation(kTurned);
    addWave(background, turned);
    background->runAction(eng::Sequence::create(
        {eng::MoveTo::create(slideSeconds(size.width), eng::Vec2(size.width / 2, size.height / 2)),
         eng::CallFuncN::create([this](eng::Node* node) { SetSwitchSceneStyleEnded(node); })}));
    addChild(background, kSlideZOrder);
    CGameManager* room = CGameManager::GetInstance();
    // Taken at the start of the slide; it separates the fish of the old scene from those that
    // arrive while the picture is moving.
    const uint64_t mark = room && room->getFishManager() ? room->getFishManager()->additionMark() : 0;
    const unsigned wave = static_cast<unsigned>(playSound(kWaveSound, GameSoundManager::kPlayEffect));
    // The record holds a reference to the picture, so the pointer compared at the end of the slide
    // still belongs to this sprite.
    changes_.push_back({eng::RefPtr<eng::Sprite>(background), wave, mark});
}

void CGameScene::SetSwitchSceneStyleEnded(eng::Node* background) {
    auto change = std::find_if(changes_.begin(), changes_.end(), [background](const SceneChange& c) {
        return c.background.get() == background;
    });
    // No record means the change was already dropped, so the picture must not become the current
    // one.
    if (change == changes_.end()) return;
    // Copied before the erase, which destroys the entry; the copy also keeps the background alive
    // to the end of this function.
    const SceneChange ended = *change;
    changes_.erase(change);
    background->removeChildByTag(kWaveTag);
    reorderChild(background, 0);
    // The old picture leaves before the new one gets the name, or a search by name could find
    // either of the two.
    if (eng::Node* old = getChildByName(kCurrentName); old && old != background) removeChild(old);
    background->setName(kCurrentName);
    CGameManager* room = CGameManager::GetInstance();
    // Removes what is left of the old scene; fish added since the slide began stay.
    if (room && room->getFishManager()) room->getFishManager()->removeFishAddedBefore(ended.fishMark);
    playSound("", GameSoundManager::kStopEffect, static_cast<int>(ended.waveEffect));
    playSound("", GameSoundManager::kResumeMusic);
}

void CGameScene::removeAllFish() {
    CGameManager* room = CGameManager::GetInstance();
    if (room && room->getFishManager()) room->getFishManager()->removeAllFish();
}

bool CGameScene::ccTouchBegan(eng::Touch* touch) {
    touched_ = true;
    touchPoint_ = convertTouchToNodeSpace(touch);
    pickLockTarget(touchPoint_);
    // Not claimed: the cannons take the same touch.
    return false;
}

// Turns a touch into a lock for the own seat, but only while the lock skill is running or already
// holds a fish. In other states the touch changes no lock.
void CGameScene::pickLockTarget(const eng::Vec2& point) {
    CGameManager* room = CGameManager::GetInstance();
    if (!room || !room->getFishManager() || !room->getLockFishManager()) return;
    const int32_t state = room->getFishLockStatus();
    if (state != kSkillRunning && state != kSkillLocked) return;
    const uint16_t own = room->getOwnSeat();
    int32_t kind = 0;
    // SelectFish also writes the kind of the fish it found; a negative id means that no fish was
    // hit.
    const int32_t fishId = room->getFishManager()->SelectFish(point, kind);
    CLockFishManager* locks = room->getLockFishManager();
    if (fishId < 0) {
        locks->ClearLockTrace(own);
        // A touch beside the fish releases the target but not the skill, so the next touch can
        // choose another one.
        room->setFishLockStatus(kSkillRunning);
        return;
    }
    // Id and kind are set together, just as aimLockedShot clears them together.
    locks->SetLockFishId(own, fishId);
    locks->SetLockFishKind(own, kind);
    room->setFishLockStatus(kSkillLocked);
    if (room->getCannonManager()) room->getCannonManager()->setLockFireFlag(true);
}
