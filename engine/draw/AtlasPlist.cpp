/*
 * Turns an atlas property list, already loaded as a Dictionary, into a plain list of frames. parse
 * reads the metadata first, because the format number there picks which of the three readers
 * handles the frame entries. A reader that cannot get a rectangle returns false, and parse then
 * drops that frame and goes on with the rest.
 */
#include "engine/draw/AtlasPlist.h"

#include <cmath>

#include "engine/draw/PlistGeometry.h"
#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"

namespace eng {
namespace {

// Bounds every side and coordinate to 0 to 100000; a NaN fails the comparisons and is refused as
// well.
bool sane(const Rect& r) {
    return r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0 &&
           r.size.width <= 1e5f && r.size.height <= 1e5f && r.origin.x <= 1e5f && r.origin.y <= 1e5f;
}

bool readFormat0(const Dictionary& d, AtlasPlist::Frame& f) {
    f.rect = Rect(d.floatForKey("x"), d.floatForKey("y"), d.floatForKey("width"), d.floatForKey("height"));
    f.offset = Vec2(d.floatForKey("offsetX"), d.floatForKey("offsetY"));
    f.originalSize =
        Size(std::fabs(d.floatForKey("originalWidth")), std::fabs(d.floatForKey("originalHeight")));
    // Without an original size the frame counts as untrimmed, so the original takes the size of
    // the rectangle.
    if (f.originalSize == Size()) f.originalSize = f.rect.size;
    return true;
}

bool readFormat1or2(const Dictionary& d, int format, AtlasPlist::Frame& f) {
    auto rect = parsePlistRect(d.valueForKey("frame"));
    if (!rect) return false;
    f.rect = *rect;
    f.offset = parsePlistPoint(d.valueForKey("offset")).value_or(Vec2());
    f.originalSize = parsePlistSize(d.valueForKey("sourceSize")).value_or(f.rect.size);
    // Rotation is read for format 2 only; in format 1 the key is ignored.
    f.rotated = format == 2 && d.boolForKey("rotated");
    return true;
}

bool readFormat3(const Dictionary& d, AtlasPlist::Frame& f) {
    auto size = parsePlistSize(d.valueForKey("spriteSize"));
    auto rect = parsePlistRect(d.valueForKey("textureRect"));
    if (!rect) return false;
    // spriteSize wins over the size inside textureRect: {{2,3},{40,20}} with spriteSize {30,20}
    // gives a 30 x 20 frame at (2,3).
    f.rect = size ? Rect(rect->origin, *size) : *rect;
    f.offset = parsePlistPoint(d.valueForKey("spriteOffset")).value_or(Vec2());
    f.originalSize = parsePlistSize(d.valueForKey("spriteSourceSize")).value_or(f.rect.size);
    f.rotated = d.boolForKey("textureRotated");
    if (Array* aliases = d.arrayForKey("aliases")) {
        for (const PlistValue& alias : *aliases) {
            if (alias.isString()) f.aliases.push_back(alias.asString());
        }
    }
    return true;
}

}  // namespace

bool AtlasPlist::parse(const Dictionary& root) {
    *this = AtlasPlist();
    Dictionary* framesDict = root.dictForKey("frames");
    if (!framesDict) return false;
    if (Dictionary* metadata = root.dictForKey("metadata")) {
        format = static_cast<int>(metadata->intForKey("format", 0));
        textureFileName = metadata->valueForKey("realTextureFileName");
        if (textureFileName.empty()) textureFileName = metadata->valueForKey("textureFileName");
    }
    // A list without metadata keeps format 0, and past this check a format other than 0 and 3 can
    // only be 1 or 2.
    if (format < 0 || format > 3) return false;
    for (const auto& [name, value] : *framesDict) {
        if (frames.size() >= kMaxFrames) break;
        Dictionary* d = value.asDict();
        if (!d || name.empty()) continue;
        Frame f;
        f.name = name;
        bool ok = format == 0   ? readFormat0(*d, f)
                  : format == 3 ? readFormat3(*d, f)
                                : readFormat1or2(*d, format, f);
        if (ok && sane(f.rect)) frames.push_back(std::move(f));
    }
    return true;
}

}  // namespace eng
