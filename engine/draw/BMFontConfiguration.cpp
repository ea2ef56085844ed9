/*
 * Reads a text bitmap-font description line by line into glyph and kerning tables, and shares the
 * result per file. createCached resolves the path, looks in the cache and otherwise has
 * createWithText parse the text; parseLine handles one line, using splitFields and number to pick
 * its values. The views handed around point into the text, so whatever must outlast parsing is
 * copied into the object. The tables are filled only during parsing and just read afterwards.
 */
#include "engine/draw/BMFontConfiguration.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/FileUtils.h"

namespace eng {
namespace {

using Fields = std::unordered_map<std::string_view, std::string_view>;

// Splits `key=value key="quoted value"` pairs after the line's tag.
Fields splitFields(std::string_view rest) {
    Fields fields;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
        size_t keyStart = i;
        while (i < rest.size() && rest[i] != '=' && rest[i] != ' ' && rest[i] != '\t') ++i;
        std::string_view key = rest.substr(keyStart, i - keyStart);
        if (i >= rest.size() || rest[i] != '=') continue;
        ++i;
        std::string_view value;
        if (i < rest.size() && rest[i] == '"') {
            size_t close = rest.find('"', i + 1);
            // An unclosed quote runs to the end of the line; i then lands one past the end, which
            // the loop conditions accept.
            if (close == std::string_view::npos) close = rest.size();
            value = rest.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') ++i;
            value = rest.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) fields[key] = value;
    }
    return fields;
}

// A number field; `fallback` when absent or not a finite number in range.
float number(const Fields& fields, std::string_view key, float fallback = 0) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    long long value = 0;
    // Whole numbers only: reading stops at the first character that does not fit, so "12.7" gives
    // 12 and "abc" the fallback.
    auto [ptr, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    // The limit of a million also keeps each value exact as a float.
    if (ec != std::errc() || value < -1'000'000 || value > 1'000'000) return fallback;
    (void)ptr;
    return static_cast<float>(value);
}

// Keeps the trailing slash so a file name can be appended directly: "fonts/a.fnt" gives "fonts/",
// a bare name gives an empty folder.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> configurations;
    return configurations;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::createCached(const std::string& fntFile) {
    auto& files = FileUtils::getInstance();
    if (fntFile.empty() || !files.isFileExist(fntFile)) {
        Log::error("BMFont: no font file %s", fntFile.c_str());
        return nullptr;
    }
    const std::string path = files.fullPathForFilename(fntFile);
    // The key is the full path, so different spellings that resolve to one file share one object.
    if (auto it = cache().find(path); it != cache().end()) return it->second.get();
    BMFontConfiguration* config = createWithText(files.getStringFromFile(path), folderOf(path));
    if (!config) {
        Log::error("BMFont: %s is not a usable font description", path.c_str());
        return nullptr;
    }
    // Registers on the change from empty to filled, so a cache refilled after a purge is
    // registered again.
    if (cache().empty()) ResetRegistry::add(&BMFontConfiguration::purgeCache);
    // The cache's reference keeps the autoreleased object alive until purgeCache; callers receive
    // a plain pointer.
    cache().emplace(path, config);
    return config;
}

void BMFontConfiguration::purgeCache() {
    cache().clear();
}

BMFontConfiguration* BMFontConfiguration::createWithText(std::string_view text, const std::string& folder) {
    auto* config = new BMFontConfiguration();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        config->parseLine(line, folder);
        start = end + 1;
    }
    if (!config->hasCommon_ || config->atlasName_.empty() || config->glyphs_.empty()) {
        delete config;
        return nullptr;
    }
    config->autorelease();
    return config;
}

void BMFontConfiguration::parseLine(std::string_view line, const std::string& folder) {
    size_t space = line.find(' ');
    std::string_view tag = line.substr(0, space);
    if (space == std::string_view::npos) return;
    Fields f = splitFields(line.substr(space + 1));
    if (tag == "info") {
        // The size may be negative in the file; only its magnitude is kept, so -32 becomes 32.
        fontSize_ = std::fabs(number(f, "size"));
    } else if (tag == "common") {
        lineHeight_ = number(f, "lineHeight");
        base_ = number(f, "base");
        // A common line without a positive line height does not count, and createWithText then
        // refuses the font.
        hasCommon_ = lineHeight_ > 0;
    } else if (tag == "page") {
        auto file = f.find("file");
        // A missing id reads as -1, so it is not taken for page 0.
        if (number(f, "id", -1) == 0 && file != f.end() && !file->second.empty()) {
            atlasName_ = folder + std::string(file->second);
        }
    } else if (tag == "char") {
        float id = number(f, "id", -1);
        if (id < 0 || glyphs_.size() >= kMaxGlyphs) return;
        BMFontGlyph g;
        g.rect = Rect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
        if (g.rect.origin.x < 0 || g.rect.origin.y < 0 || g.rect.size.width < 0 || g.rect.size.height < 0)
            return;
        g.xOffset = number(f, "xoffset");
        g.yOffset = number(f, "yoffset");
        g.xAdvance = number(f, "xadvance");
        g.page = static_cast<int>(number(f, "page"));
        glyphs_[static_cast<char32_t>(id)] = g;
    } else if (tag == "kerning") {
        float first = number(f, "first", -1), second = number(f, "second", -1);
        if (first < 0 || second < 0 || kernings_.size() >= kMaxKernings) return;
        // Both codes pack into one key, first in the upper 32 bits: 65 and 86 give 65 * 2^32 + 86.
        // kerning() must build it the same way.
        kernings_[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] = number(f, "amount");
    }
}

// The pointer leads into the table, so it lasts only as long as this configuration.
const BMFontGlyph* BMFontConfiguration::glyph(char32_t code) const {
    auto it = glyphs_.find(code);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace eng
