/*
 * Loads skeletons from description files and hands them out by name from one shared store. Each
 * file read leaves a set of the skeleton names it supplied, and removal walks that set to drop
 * them again. Skeletons added directly through addArmatureData belong to no such set, so removing
 * a file touches them only when the names coincide.
 */
#include "engine/draw/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/SpriteFrameCache.h"
#include "engine/platform/Dictionary.h"

namespace eng {
namespace {
ArmatureDataManager* g_instance = nullptr;
}

ArmatureDataManager& ArmatureDataManager::getInstance() {
    if (!g_instance) {
        g_instance = new ArmatureDataManager();
        ResetRegistry::add(&ArmatureDataManager::destroyInstance);
    }
    return *g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& png, const std::string& plist,
                                              const std::string& description) {
    // With a plist given, the atlas step runs even for a description already read, and its failure
    // does not change the result.
    if (!plist.empty() && !SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, png)) {
        Log::error("Armature: atlas %s not loaded", plist.c_str());
    }
    if (namesByFile_.count(description)) return true;
    Dictionary* root = description.empty() ? nullptr : Dictionary::createWithContentsOfFile(description);
    Dictionary* armatures = root ? root->dictForKey("armatures") : nullptr;
    if (!armatures) {
        Log::error("Armature: %s is not a skeleton description", description.c_str());
        return false;
    }
    // The entry is made only once the description has proved readable, so a failed file is tried
    // again on the next call.
    auto& names = namesByFile_[description];
    for (const auto& [name, value] : *armatures) {
        Dictionary* entry = value.asDict();
        ArmatureData* data = entry ? ArmatureData::createWithDictionary(name, *entry) : nullptr;
        if (!data) {
            Log::error("Armature: skeleton %s in %s has no bones", name.c_str(), description.c_str());
            continue;
        }
        addArmatureData(data);
        // Removal erases by this key, so it relies on getName() giving the same string as the
        // dictionary key.
        names.insert(name);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& description) {
    auto it = namesByFile_.find(description);
    if (it == namesByFile_.end()) return;
    for (const std::string& name : it->second) armatures_.erase(name);
    namesByFile_.erase(it);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.get();
}

void ArmatureDataManager::addArmatureData(ArmatureData* data) {
    if (data) armatures_[data->getName()] = data;
}

}  // namespace eng
