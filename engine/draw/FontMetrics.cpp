/*
 * Measures text, places its glyphs and renders single glyphs with FreeType. Each public call that
 * needs a face asks Impl::faceFor for the name, which ends in a CachedFace shared by the names
 * that map to the same path. Measuring and placing read unscaled advances and kerning and multiply
 * them by the size, while rendering sets a pixel size on the face itself. One mutex guards the
 * caches and the faces; it is not recursive, so a method holding it must not call another that
 * locks.
 */
#include "engine/draw/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Utf8.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

FontMetrics* g_instance = nullptr;

// Bundled fonts in order of preference; the first that opens is the default.
constexpr const char* kDefaultFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The test ignores case, so "A.TTF" counts as a font file; the unsigned char parameter keeps
// std::tolower defined for bytes above 127.
bool hasFontFileExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

// A font named by file goes through the resource search paths like any asset.
std::string resolveFontFile(const std::string& name) {
    auto& files = FileUtils::getInstance();
    return files.isFileExist(name) ? files.fullPathForFilename(name) : std::string();
}

}  // namespace

// A scalable face kept open with its advances in font units, so one cache
// serves every size.
struct CachedFace {
    // A code point's glyph (index 0 is the face's own missing-glyph shape) and its advance.
    struct Glyph {
        FT_UInt index = 0;
        float advanceUnits = 0;
    };

    FT_Face face = nullptr;
    std::string path;
    float unitsPerEm = 1;
    bool hasKerning = false;
    std::unordered_map<char32_t, Glyph> glyphs;

    // Asks FreeType about a code point once and keeps the answer. A code the face lacks gets index
    // 0 and is cached like the others.
    const Glyph& glyphFor(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph glyph;
        glyph.index = FT_Get_Char_Index(face, cp);
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE makes the advance come back in font units, independent of the pixel
        // size set on the face; a failed query counts as zero width.
        if (FT_Get_Advance(face, glyph.index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        glyph.advanceUnits = static_cast<float>(advance);
        return glyphs.emplace(cp, glyph).first->second;
    }

    float kerningUnits(FT_UInt left, FT_UInt right) const {
        // Index 0 stands for both no previous glyph and the missing glyph; neither is kerned.
        if (!hasKerning || left == 0 || right == 0) return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0;
        return static_cast<float>(delta.x);
    }
};

struct FontMetrics::Impl {
    FT_Library library = nullptr;
    std::unordered_map<std::string, std::unique_ptr<CachedFace>> facesByPath;
    // Borrowed pointers into facesByPath, null for a name that found no font.
    std::unordered_map<std::string, CachedFace*> facesByName;

    Impl() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::error("FontMetrics: FreeType did not start");
        }
    }
    ~Impl() {
        for (auto& [path, cached] : facesByPath) {
            // Faces must be closed before the library, since FT_Done_FreeType destroys those still
            // open and their handles would then be dead.
            if (cached && cached->face) FT_Done_Face(cached->face);
        }
        facesByPath.clear();
        if (library) FT_Done_FreeType(library);
    }

    // Opens a face once per path; a file that fails stays recorded as null.
    CachedFace* open(const std::string& path) {
        auto it = facesByPath.find(path);
        if (it != facesByPath.end()) return it->second.get();
        std::unique_ptr<CachedFace> cached;
        FT_Face face = nullptr;
        // Index 0 takes the first face, which matters for .ttc files holding several.
        if (library && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
            if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
                cached = std::make_unique<CachedFace>();
                cached->face = face;
                cached->path = path;
                cached->unitsPerEm = static_cast<float>(face->units_per_EM);
                cached->hasKerning = FT_HAS_KERNING(face);
            } else {
                FT_Done_Face(face);
            }
        }
        if (!cached) Log::error("FontMetrics: cannot use font file %s", path.c_str());
        return facesByPath.emplace(path, std::move(cached)).first->second.get();
    }

    CachedFace* defaultFace() {
        for (const char* path : kDefaultFontFiles) {
            std::error_code ec;
            // Skipping absent files first keeps open() from logging an error and recording a null
            // for each of them.
            if (!std::filesystem::exists(path, ec)) continue;
            if (CachedFace* face = open(path)) return face;
        }
        return nullptr;
    }

    CachedFace* faceFor(const std::string& name) {
        auto it = facesByName.find(name);
        if (it != facesByName.end()) return it->second;
        CachedFace* face = nullptr;
        if (hasFontFileExtension(name)) {
            std::string path = resolveFontFile(name);
            if (path.empty())
                Log::error("FontMetrics: font file %s not found, using the default", name.c_str());
            else
                face = open(path);
        }
        if (!face) face = defaultFace();
        if (!face) Log::error("FontMetrics: no usable font for \"%s\"", name.c_str());
        // The outcome is kept even when it is the default or null, so a name is resolved, and its
        // failure logged, once.
        facesByName.emplace(name, face);
        return face;
    }
};

FontMetrics& FontMetrics::getInstance() {
    if (!g_instance) {
        g_instance = new FontMetrics();
        ResetRegistry::add(&FontMetrics::destroyInstance);
    }
    return *g_instance;
}

void FontMetrics::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}
FontMetrics::~FontMetrics() = default;

std::vector<float> FontMetrics::advances(const std::string& fontName, float fontSize,
                                         std::u32string_view text) {
    std::lock_guard lock(mutex_);
    CachedFace* face = impl_->faceFor(fontName);
    if (!face) return {};
    // Turns font units into points: at size 16 with 2048 units per em the scale is 1/128, so an
    // advance of 1024 units becomes 8.
    const float scale = fontSize / face->unitsPerEm;
    std::vector<float> out;
    out.reserve(text.size());
    FT_UInt previous = 0;
    for (char32_t cp : text) {
        const CachedFace::Glyph& glyph = face->glyphFor(cp);
        // A pair's kerning counts towards the right-hand glyph, so the entries add up to the same
        // line width that penPositions walks.
        float units = glyph.advanceUnits + face->kerningUnits(previous, glyph.index);
        out.push_back(units * scale);
        previous = glyph.index;
    }
    return out;
}

float FontMetrics::lineHeight(const std::string& fontName, float fontSize) {
    std::lock_guard lock(mutex_);
    CachedFace* face = impl_->faceFor(fontName);
    if (!face) return 0;
    return static_cast<float>(face->face->height) * fontSize / face->unitsPerEm;
}

Size FontMetrics::measure(const std::string& fontName, float fontSize, const std::string& utf8Text) {
    if (utf8Text.empty() || fontSize <= 0) return {};
    std::vector<float> widths = advances(fontName, fontSize, utf8ToCodePoints(utf8Text));
    if (widths.empty()) return {};
    float width = 0;
    for (float w : widths) width += w;
    // The sum is rounded up once, not glyph by glyph: three advances of 6.75 give 20.25 and so 21.
    // A negative sum becomes 0.
    return {std::ceil(std::max(width, 0.0f)), std::ceil(lineHeight(fontName, fontSize))};
}

float FontMetrics::ascender(const std::string& fontName, float fontSize) {
    std::lock_guard lock(mutex_);
    CachedFace* face = impl_->faceFor(fontName);
    if (!face) return 0;
    return static_cast<float>(face->face->ascender) * fontSize / face->unitsPerEm;
}

namespace {

bool setPixelSize(CachedFace& face, float fontSize) {
    // FreeType takes the size in 64ths of a point, so 12.5 goes in as 800; at 72 dpi a point is
    // one pixel, and a width of 0 means the same as the height.
    return FT_Set_Char_Size(face.face, 0, static_cast<FT_F26Dot6>(std::lround(fontSize * 64)), 72, 72) == 0;
}

// The pen moves by the kerned advances; each glyph sits at the pen rounded.
std::vector<FontMetrics::PlacedGlyph> penPositions(CachedFace& face, float fontSize, std::u32string_view text,
                                                   float x, float baseline) {
    const float scale = fontSize / face.unitsPerEm;
    const int row = static_cast<int>(std::lround(baseline));
    std::vector<FontMetrics::PlacedGlyph> placed;
    placed.reserve(text.size());
    float pen = x;
    FT_UInt previous = 0;
    for (char32_t cp : text) {
        const CachedFace::Glyph glyph = face.glyphFor(cp);
        pen += face.kerningUnits(previous, glyph.index) * scale;
        // Only the stored position is rounded while the pen stays fractional, so errors do not
        // build up: advances of 7.4 from 0 place glyphs at 0, 7 and 15.
        placed.push_back({glyph.index, static_cast<int>(std::lround(pen)), row});
        pen += glyph.advanceUnits * scale;
        previous = glyph.index;
    }
    return placed;
}

// Outlines only: the grey levels, never a face's one-bit strikes.
FT_GlyphSlot renderedGlyph(CachedFace& face, uint32_t index) {
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return nullptr;
    // The slot belongs to the face and the next load overwrites it, so the bitmap must be copied
    // out while the lock is held.
    return face.face->glyph;
}

}  // namespace

// Empty text succeeds with nothing placed. facePath is written only on success and names the face
// the indices belong to, since an index means nothing in another face.
bool FontMetrics::placeGlyphs(const std::string& fontName, float fontSize, std::u32string_view text, float x,
                              float baseline, std::vector<PlacedGlyph>& placed, std::string& facePath) {
    placed.clear();
    if (fontSize <= 0) return false;
    std::lock_guard lock(mutex_);
    CachedFace* face = impl_->faceFor(fontName);
    if (!face) return false;
    placed = penPositions(*face, fontSize, text, x, baseline);
    facePath = face->path;
    return true;
}

FontMetrics::GlyphBitmap FontMetrics::renderGlyph(const std::string& fontName, float fontSize,
                                                  uint32_t glyphIndex) {
    GlyphBitmap out;
    if (fontSize <= 0) return out;
    std::lock_guard lock(mutex_);
    CachedFace* face = impl_->faceFor(fontName);
    if (!face || !setPixelSize(*face, fontSize)) return out;
    const FT_GlyphSlot slot = renderedGlyph(*face, glyphIndex);
    // A blank such as a space renders to a zero-sized bitmap and leaves here with the empty
    // result.
    if (!slot || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || slot->bitmap.width == 0 ||
        slot->bitmap.rows == 0)
        return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows));
    for (int row = 0; row < out.rows; ++row) {
        // Rows in FreeType's buffer start pitch bytes apart, which can be more than the width; the
        // copy packs them tightly.
        const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy_n(src, out.width, out.coverage.begin() + static_cast<ptrdiff_t>(row) * out.width);
    }
    return out;
}

bool FontMetrics::isAvailable(const std::string& fontName) {
    std::lock_guard lock(mutex_);
    return impl_->faceFor(fontName) != nullptr;
}

// Takes no lock because it uses none of the caches. It goes by whether the files exist and opens
// nothing.
std::string FontMetrics::fontPathFor(const std::string& fontName) const {
    if (hasFontFileExtension(fontName)) {
        std::string path = resolveFontFile(fontName);
        if (!path.empty()) return path;
    }
    for (const char* path : kDefaultFontFiles) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

}  // namespace eng
