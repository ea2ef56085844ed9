#pragma once

namespace eng {
class Dictionary;
}
class CResAnimate;
class CResArmature;
class CResArmatureAnimation;

// Records built from catalogue entries; a key that is missing (or not text)
// keeps the record's default. Each returns a new autoreleased record.

// Also loads the sheet's picture to size its frames.
CResAnimate* readResAnimate(const eng::Dictionary& catalogue, const eng::Dictionary& entry);
CResArmature* readResArmature(const eng::Dictionary& entry);
CResArmatureAnimation* readResArmatureAnimation(const eng::Dictionary& entry);
