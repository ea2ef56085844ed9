/*
 * Collects the texts of a frame-sheet entry by walking its "super" chain through the catalogue.
 * takeMissingKeys skips keys already in the map, so the order of the walk, nearest entry first,
 * decides which value wins.
 */
#include "media/AnimationEntryKeys.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/platform/Dictionary.h"

namespace {

using Texts = std::unordered_map<std::string, std::string>;

void takeMissingKeys(const eng::Dictionary& entry, Texts& texts) {
    for (const char* key : kAnimationKeys) {
        if (texts.contains(key)) continue;
        if (std::optional<std::string> text = entryText(entry, key)) texts.emplace(key, std::move(*text));
    }
}

}  // namespace

std::optional<std::string> entryText(const eng::Dictionary& entry, const std::string& key) {
    const eng::PlistValue* value = entry.objectForKey(key);
    // A value of another type counts as absent, which lets an entry further up the chain supply
    // the key.
    if (!value || !value->isString()) return std::nullopt;
    return value->asString();
}

Texts gatherAnimationKeys(const eng::Dictionary& catalogue, const eng::Dictionary& entry) {
    Texts texts;
    takeMissingKeys(entry, texts);
    // Entries are told apart by address, and the starting entry counts as seen: A to B and back to
    // A stops after B is read.
    std::unordered_set<const eng::Dictionary*> seen{&entry};
    std::optional<std::string> parentName = entryText(entry, "super");
    while (parentName) {
        const eng::Dictionary* parent = catalogue.dictForKey(*parentName);
        if (!parent) break;
        if (!seen.insert(parent).second) {
            eng::Log::error("resource catalogue: \"super\" chain loops back at %s; the walk stops there",
                            parentName->c_str());
            break;
        }
        takeMissingKeys(*parent, texts);
        parentName = entryText(*parent, "super");
    }
    return texts;
}
