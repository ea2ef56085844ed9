/*
 * Stores settings as text by key, in memory and in an XML file under the writable path. The
 * constructor loads the file once, and getters then read only the map, converting text through
 * PlistValue. Setters format their value and pass it to store, which rewrites the whole file when
 * the text has changed. dirty_ marks changes that have not reached the disk.
 */
#include "engine/platform/UserDefault.h"

#include <climits>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/PlistValue.h"

namespace eng {
namespace {

constexpr const char* kRoot = "userDefault";
constexpr const char* kEntry = "entry";
constexpr const char* kKey = "key";

UserDefault*& instance() {
    static UserDefault* settings = nullptr;
    return settings;
}

// The map is sorted by key, so equal settings give identical files.
std::string serialise(const std::map<std::string, std::string>& values) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    for (const auto& [key, text] : values) {
        pugi::xml_node entry = root.append_child(kEntry);
        entry.append_attribute(kKey).set_value(key.c_str());
        entry.text().set(text.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    if (!instance()) {
        // The path is built once, here, so FileUtils::setWritablePath has to be called before the
        // first getInstance to affect it.
        instance() = new UserDefault(FileUtils::getInstance().getWritablePath() + kFileName);
        ResetRegistry::add(&UserDefault::destroyInstance);
    }
    return *instance();
}

void UserDefault::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    load();
}

void UserDefault::load() {
    // Checked first because a missing file is normal on a first run, and getFileData would log it
    // as a problem.
    if (!FileUtils::getInstance().isFileExist(path_)) {
        Log::info("settings: no %s yet, using defaults", path_.c_str());
        return;
    }
    std::vector<uint8_t> data = FileUtils::getInstance().getFileData(path_);
    pugi::xml_document document;
    // Keeps blank text, so a setting of only spaces survives a reload. The indentation between
    // entries becomes text nodes as well, which the loop below passes over by asking for entries
    // by name.
    pugi::xml_parse_result parsed =
        document.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    pugi::xml_node root = document.child(kRoot);
    // Well-formed XML with another root is refused too. The map stays empty, so getters give their
    // fallbacks.
    if (!parsed || !root) {
        Log::error("settings: %s is corrupt (%s), using defaults", path_.c_str(), parsed.description());
        return;
    }
    // If a key occurs twice, the last entry wins. Values go straight into the map, not through
    // store, so loading does not trigger a write.
    for (pugi::xml_node entry : root.children(kEntry))
        values_[entry.attribute(kKey).value()] = entry.text().get();
}

// The pointer leads into the map, so use it before the entry changes.
const std::string* UserDefault::find(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) const {
    const std::string* text = find(key);
    if (!text) return fallback;
    int64_t value = PlistValue(*text).asInt(fallback);
    // 3000000000 fits int64_t but not int, and gives the fallback rather than a wrapped number.
    return value < INT_MIN || value > INT_MAX ? fallback : static_cast<int>(value);
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) const {
    const std::string* text = find(key);
    return text ? PlistValue(*text).asFloat(fallback) : fallback;
}

double UserDefault::getDoubleForKey(const std::string& key, double fallback) const {
    const std::string* text = find(key);
    return text ? PlistValue(*text).asDouble(fallback) : fallback;
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) const {
    const std::string* text = find(key);
    return text ? PlistValue(*text).asBool(fallback) : fallback;
}

// Returns the stored text as it is, so an integer set as 5 reads back here as "5".
std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) const {
    const std::string* text = find(key);
    return text ? *text : fallback;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, NumberText::formatInteger(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, NumberText::formatFloat(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, NumberText::formatReal(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // getBoolForKey understands these words, but getIntegerForKey finds no digits in them and
    // gives its fallback.
    store(key, value ? "true" : "false");
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, value);
}

void UserDefault::store(const std::string& key, std::string text) {
    // try_emplace copies the text, which is still needed for the comparison when the key exists.
    auto [found, added] = values_.try_emplace(key, text);
    if (!added) {
        // Setting an unchanged value costs no disk write.
        if (found->second == text) return;
        found->second = std::move(text);
    }
    dirty_ = true;
    // A failed write is not reported to the setter. dirty_ stays set, so the next change or flush
    // call writes the whole map again.
    flush();
}

bool UserDefault::flush() {
    if (!dirty_) return true;
    std::string text = serialise(values_);
    // A view into text, which must outlive the write.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!FileUtils::getInstance().writeFileAtomically(path_, bytes)) return false;
    // Cleared only after the write succeeded, so a failure can be retried.
    dirty_ = false;
    return true;
}

}  // namespace eng
