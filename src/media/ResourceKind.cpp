/*
 * Sorts names by case-sensitive substring search; "ArmatureAnimation" gives Animation, because
 * that word is tested first.
 */
#include "media/ResourceKind.h"

ResourceKind resourceKindOf(std::string_view name) {
    if (name.find("Animation") != std::string_view::npos) return ResourceKind::Animation;
    if (name.find("Armature") != std::string_view::npos) return ResourceKind::Armature;
    if (name.find("ArmAnim") != std::string_view::npos) return ResourceKind::ArmatureAnimation;
    return ResourceKind::None;
}
