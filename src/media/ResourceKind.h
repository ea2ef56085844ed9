#pragma once

#include <string_view>

// How a catalogue entry is read, chosen by the kind word in its name.
enum class ResourceKind { None, Animation, Armature, ArmatureAnimation };

// By substring, in this order: "Animation", then "Armature", then "ArmAnim".
ResourceKind resourceKindOf(std::string_view name);
