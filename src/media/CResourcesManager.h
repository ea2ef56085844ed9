#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Dictionary.h"
#include "media/CResConfig.h"

namespace eng {
class Animate;
class Armature;
class Texture2D;
}  // namespace eng

// The resource catalogue: frame sheets, skeletons and single pictures by name
// ("Animation fish12", "Armature cannon_body", "Sprite lock_flag_1", ...). The
// catalogue file is read once, when the manager is made. Main thread.
class CResourcesManager : public eng::Ref {
public:
    static constexpr const char* kFileName = "content.plist";

    // Reads the catalogue file; when it cannot be read every lookup gives null.
    static CResourcesManager* resourcesManager();
    // Over a catalogue read elsewhere (may be null).
    static CResourcesManager* createWithDictionary(eng::Dictionary* catalogue);

    // The process-wide manager, made on first use.
    static CResourcesManager* getInstance();
    static void destroyInstance();

    // A new record of the kind the name selects; null when the name is missing,
    // its value is no dictionary or the name has no kind.
    CResConfig* getResConfig(const std::string& name) const;
    CResAnimate* getResAnimate(const std::string& name) const;
    CResArmature* getResArmature(const std::string& name) const;
    CResArmatureAnimation* getResArmatureAnimation(const std::string& name) const;

    // A fresh action playing every frame once, row by row and left to right,
    // then putting back the frame shown before. Null (and a log line) without a
    // record, when the picture does not load or the sheet has no whole frames.
    eng::Animate* getAnimate(CResAnimate* record) const;
    eng::Animate* getAnimate(const std::string& name) const;
    // Registers the skeleton's files with the skeleton data store, then makes a
    // skeleton node by the armature name. Null without a record.
    eng::Armature* getArmature(CResArmature* record) const;
    // The entry's "texture" through the texture cache; null when the name is
    // missing, its value is no dictionary or the picture does not load.
    eng::Texture2D* getTexture(const std::string& name) const;

    eng::Dictionary* getCatalogue() const { return catalogue_.get(); }

private:
    explicit CResourcesManager(eng::Dictionary* catalogue) : catalogue_(catalogue) {}
    const eng::Dictionary* entryFor(const std::string& name) const;

    eng::RefPtr<eng::Dictionary> catalogue_;
};

// The process-wide catalogue.
CResourcesManager* GetResourcesManager();
