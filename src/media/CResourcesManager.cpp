/*
 * Looks up names in a catalogue dictionary and turns their entries into records, animations,
 * skeletons and textures. entryFor finds the entry, the kind of the name picks the reader that
 * builds the record, and getAnimate or getArmature makes an engine object from that record. The
 * process-wide manager sits in one static pointer, filled on first request and emptied by
 * destroyInstance. With no catalogue entryFor gives null, and the lookups that start from it do
 * the same.
 */
#include "media/CResourcesManager.h"

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Armature.h"
#include "engine/draw/ArmatureDataManager.h"
#include "engine/draw/TextureCache.h"
#include "media/AnimationEntryKeys.h"
#include "media/ResConfigReader.h"
#include "media/ResourceKind.h"

namespace {

constexpr float kDefaultFramesPerSecond = 30;

// Returns a reference, so getInstance and destroyInstance work on the same pointer.
eng::RefPtr<CResourcesManager>& instance() {
    static eng::RefPtr<CResourcesManager> manager;
    return manager;
}

float frameDelay(int32_t fps) {
    // An fps of 0 would mean a division by zero, so it takes the default instead. An fps of 10
    // gives 0.1 seconds a frame, and 0 gives 1/30.
    return 1.0f / (fps != 0 ? static_cast<float>(fps) : kDefaultFramesPerSecond);
}

// Whole frames only: a sheet must have frames on both sides, none thinner than a pixel.
bool hasWholeFrames(const CResAnimate& record, const eng::Texture2D& texture) {
    // The frame counts are compared with the picture's pixels, while frameRect is in content size.
    // Its check also turns away a record whose rectangle was left at zero because the entry names
    // no picture.
    return record.wframes > 0 && record.hframes > 0 && record.wframes <= texture.getPixelsWide() &&
           record.hframes <= texture.getPixelsHigh() && record.frameRect.size.width > 0 &&
           record.frameRect.size.height > 0;
}

}  // namespace

CResourcesManager* CResourcesManager::createWithDictionary(eng::Dictionary* catalogue) {
    auto* manager = new CResourcesManager(catalogue);
    manager->autorelease();
    return manager;
}

CResourcesManager* CResourcesManager::resourcesManager() {
    eng::Dictionary* catalogue = eng::Dictionary::createWithContentsOfFile(kFileName);
    // A failed read is logged but still yields a manager, so callers get empty lookups and not a
    // null manager.
    if (!catalogue) eng::Log::error("resource catalogue %s missing or unreadable", kFileName);
    return createWithDictionary(catalogue);
}

CResourcesManager* CResourcesManager::getInstance() {
    eng::RefPtr<CResourcesManager>& manager = instance();
    if (!manager) {
        // The new manager arrives autoreleased; the reference held here keeps it alive after the
        // pool is drained.
        manager = resourcesManager();
        eng::ResetRegistry::add(&CResourcesManager::destroyInstance);
    }
    return manager.get();
}

void CResourcesManager::destroyInstance() {
    // The next getInstance finds the pointer empty and reads the catalogue file again. A plain
    // pointer taken earlier must not be used after this unless its holder retained it.
    instance().reset();
}

CResourcesManager* GetResourcesManager() {
    return CResourcesManager::getInstance();
}

const eng::Dictionary* CResourcesManager::entryFor(const std::string& name) const {
    return catalogue_ ? catalogue_->dictForKey(name) : nullptr;
}

CResConfig* CResourcesManager::getResConfig(const std::string& name) const {
    const eng::Dictionary* entry = entryFor(name);
    if (!entry) return nullptr;
    switch (resourceKindOf(name)) {
        case ResourceKind::Animation:
            // This reader also gets the whole catalogue, because a frame sheet can take keys from
            // the entries its "super" names.
            return readResAnimate(*catalogue_, *entry);
        case ResourceKind::Armature:
            return readResArmature(*entry);
        case ResourceKind::ArmatureAnimation:
            return readResArmatureAnimation(*entry);
        case ResourceKind::None:
            break;
    }
    return nullptr;
}

CResAnimate* CResourcesManager::getResAnimate(const std::string& name) const {
    // The cast gives null for a record of another kind, so a skeleton's name asked for here yields
    // no record. The unused record is autoreleased and needs no cleanup.
    return dynamic_cast<CResAnimate*>(getResConfig(name));
}

CResArmature* CResourcesManager::getResArmature(const std::string& name) const {
    return dynamic_cast<CResArmature*>(getResConfig(name));
}

CResArmatureAnimation* CResourcesManager::getResArmatureAnimation(const std::string& name) const {
    return dynamic_cast<CResArmatureAnimation*>(getResConfig(name));
}

eng::Animate* CResourcesManager::getAnimate(CResAnimate* record) const {
    if (!record) return nullptr;
    // The picture has to be loaded before the frame check, which needs its size in pixels.
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(record->texture);
    if (!texture) return nullptr;
    if (!hasWholeFrames(*record, *texture)) {
        eng::Log::error("resource catalogue: %s has no whole frames (%d x %d)", record->texture.c_str(),
                        record->wframes, record->hframes);
        return nullptr;
    }
    eng::Animation* animation = eng::Animation::create();
    animation->setDelayPerUnit(frameDelay(record->fps));
    animation->setRestoreOriginalFrame(true);
    const eng::Size frame = record->frameRect.size;
    for (int32_t row = 0; row < record->hframes; ++row) {
        for (int32_t column = 0; column < record->wframes; ++column) {
            // With 4 x 2 frames of 64 by 32, row 1 and column 2 give the rectangle at (128, 32),
            // added as the seventh frame.
            animation->addSpriteFrameWithTexture(
                texture, eng::Rect(static_cast<float>(column) * frame.width,
                                   static_cast<float>(row) * frame.height, frame.width, frame.height));
        }
    }
    return eng::Animate::create(animation);
}

eng::Animate* CResourcesManager::getAnimate(const std::string& name) const {
    CResAnimate* record = getResAnimate(name);
    if (!record) eng::Log::error("resource catalogue: no frame sheet %s", name.c_str());
    // The other overload accepts null, so a missing name needs no early return after the log line.
    return getAnimate(record);
}

eng::Armature* CResourcesManager::getArmature(CResArmature* record) const {
    if (!record) return nullptr;
    // The files must be registered first, since the skeleton is then made by name from the data
    // they supply.
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(record->pngPath, record->plistPath,
                                                                record->xmlPath);
    return eng::Armature::create(record->armatureName);
}

eng::Texture2D* CResourcesManager::getTexture(const std::string& name) const {
    const eng::Dictionary* entry = entryFor(name);
    if (!entry) return nullptr;
    // Reads the entry directly: the kind of the name is not checked and a "super" chain is not
    // followed, so the entry needs a "texture" of its own.
    return eng::TextureCache::getInstance().addImage(entryText(*entry, "texture").value_or(std::string()));
}
