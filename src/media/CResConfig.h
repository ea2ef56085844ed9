#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

// A description record from the resource catalogue. Each lookup makes a new,
// autoreleased record; keep it by retaining it.
class CResConfig : public eng::Ref {
public:
    int32_t resGroup = 0;

protected:
    CResConfig() = default;
};

// A frame-sheet animation: a picture cut into wframes x hframes equal frames.
class CResAnimate : public CResConfig {
public:
    static CResAnimate* create();

    std::string texture;
    // (0, 0, one frame's width, one frame's height) in the texture's content
    // size; zero when the entry names no picture.
    eng::Rect frameRect;
    int32_t wframes = 0;
    int32_t hframes = 0;
    int32_t fps = 0;  // 0 plays at 30 frames per second
    std::string mode;
    // In frame pixels; fractions of a frame when the entry names no picture.
    eng::Vec2 hotspot;
    bool autorotate = true;

private:
    CResAnimate() = default;
};

// The files of a skeleton and the skeleton's name inside them.
class CResArmature : public CResConfig {
public:
    static CResArmature* create();

    std::string pngPath;
    std::string plistPath;
    std::string xmlPath;
    std::string armatureName;

private:
    CResArmature() = default;
};

// A movement of a skeleton and how the caller places it.
class CResArmatureAnimation : public CResConfig {
public:
    static constexpr int32_t kDefaultFrames = 24;

    static CResArmatureAnimation* create();

    std::string armatureName;
    std::string animationName;
    int32_t frames = kDefaultFrames;  // tween duration handed to the skeleton player
    float offsetX = 0;
    float offsetY = 0;

private:
    CResArmatureAnimation() = default;
};
