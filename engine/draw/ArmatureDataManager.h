#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/draw/ArmatureData.h"

namespace eng {

// The skeleton data store: skeletons by name, read from their description
// files; their pictures come from an atlas list loaded into the sprite-frame
// cache. Main thread.
class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();
    static void destroyInstance();

    // Loads the atlas (`plist` over `png`) and the skeletons of `description`;
    // a file already read is not read again. False (and a log line) when the
    // description cannot be read; a missing atlas only logs, as the bones then
    // show no picture.
    bool addArmatureFileInfo(const std::string& png, const std::string& plist,
                             const std::string& description);
    void removeArmatureFileInfo(const std::string& description);

    ArmatureData* getArmatureData(const std::string& name) const;
    void addArmatureData(ArmatureData* data);

private:
    ArmatureDataManager() = default;

    std::unordered_map<std::string, RefPtr<ArmatureData>> armatures_;
    std::unordered_map<std::string, std::unordered_set<std::string>> namesByFile_;
};

}  // namespace eng
