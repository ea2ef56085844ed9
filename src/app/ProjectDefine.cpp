/*
 * Loads the project configuration from a dictionary file on first use and keeps the values in one
 * shared instance. getInstance() creates it and runs initProjectDefine(), which fetches the
 * sections, reads their keys through the helpers and lastly puts a server given to
 * setLogonServer() over the file's address and port. A missing section or key or a malformed
 * number is logged, clears complete_ and yields zero or empty text, so the remaining keys are
 * still read.
 */
#include "app/ProjectDefine.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/Dictionary.h"

namespace {

CProjectDefine* instance = nullptr;

constexpr uint32_t kMaxPort = 0xFFFF;
constexpr uint32_t kMaxKindID = UINT32_MAX;  // stored in 16 bits
constexpr uint32_t kMaxVersionNumber = INT_MAX;

// The whole text as a decimal number no greater than max: no sign, space or
// other character around it.
std::optional<uint32_t> parseDecimal(std::string_view text, uint32_t max) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no sign or leading space for an unsigned value and reports overflow as an
    // error. Comparing stop with end refuses trailing characters: "80a" stops after 80.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value > max) return std::nullopt;
    return value;
}

}  // namespace

CProjectDefine* CProjectDefine::getInstance() {
    if (instance == nullptr) {
        instance = new CProjectDefine();
        eng::ResetRegistry::add(&CProjectDefine::destroyInstance);
        // The pointer is already set here, so a getInstance() call during loading would return
        // this object instead of starting a second load.
        instance->initProjectDefine();
    }
    return instance;
}

// Pointers obtained earlier become invalid; the next getInstance() reads the file again.
void CProjectDefine::destroyInstance() {
    delete instance;
    instance = nullptr;
}

eng::Dictionary* CProjectDefine::readSection(eng::Dictionary* root, const char* key) {
    eng::Dictionary* section = root->dictForKey(key);
    if (section == nullptr) {
        eng::Log::error("project configuration: section %s missing in %s", key, kFileName);
        complete_ = false;
    }
    return section;
}

std::optional<std::string> CProjectDefine::readValue(eng::Dictionary* section, const char* sectionKey,
                                                     const char* key) {
    // The missing section has already been logged by readSection(), so its keys add no messages of
    // their own.
    if (section == nullptr) return std::nullopt;
    // Testing for the object first tells an absent key from one whose text is empty.
    if (section->objectForKey(key) == nullptr) {
        eng::Log::error("project configuration: key %s missing in section %s", key, sectionKey);
        complete_ = false;
        return std::nullopt;
    }
    return section->valueForKey(key);
}

std::string CProjectDefine::readText(eng::Dictionary* section, const char* sectionKey, const char* key) {
    return readValue(section, sectionKey, key).value_or(std::string());
}

void CProjectDefine::refuseValue(const char* sectionKey, const char* key, const std::string& text) {
    eng::Log::error("project configuration: key %s in section %s is not a valid number: \"%s\"", key,
                    sectionKey, text.c_str());
    complete_ = false;
}

uint32_t CProjectDefine::readNumber(eng::Dictionary* section, const char* sectionKey, const char* key,
                                    uint32_t max) {
    std::optional<std::string> text = readValue(section, sectionKey, key);
    // An absent value was reported by readValue(); only text that is present but malformed goes to
    // refuseValue().
    if (!text) return 0;
    std::optional<uint32_t> number = parseDecimal(*text, max);
    if (!number) refuseValue(sectionKey, key, *text);
    return number.value_or(0);
}

uint32_t CProjectDefine::readVersion(eng::Dictionary* section, const char* sectionKey, const char* key,
                                     int scratch[4]) {
    std::optional<std::string> text = readValue(section, sectionKey, key);
    if (!text) return 0;
    std::optional<uint32_t> packed = packVersion(*text, scratch);
    if (!packed) refuseValue(sectionKey, key, *text);
    return packed.value_or(0);
}

void CProjectDefine::setLogonServer(const std::string& address, uint32_t port) {
    serverAddress_ = address;
    serverPort_ = port;
    applyLogonServer();
}

void CProjectDefine::applyLogonServer() {
    // An empty address means no server was set, so address and port both stay as they are.
    if (serverAddress_.empty()) return;
    logonAddress = serverAddress_;
    logonPort = serverPort_;
}

void CProjectDefine::initProjectDefine() {
    dictionary_.reset(eng::Dictionary::createWithContentsOfFile(kFileName));
    if (!dictionary_) {
        eng::Log::error("project configuration: %s missing or unreadable", kFileName);
        complete_ = false;
        // A server that was set works even without the file.
        applyLogonServer();
        return;
    }
    // Set before the reads, because the helpers only ever lower it.
    complete_ = true;
    eng::Dictionary* logon = readSection(dictionary_.get(), "Info_Logon");
    eng::Dictionary* game = readSection(dictionary_.get(), "Info_Game");
    eng::Dictionary* version = readSection(dictionary_.get(), "Info_Version");

    logonAddress = readText(logon, "Info_Logon", "Logon_Address");
    logonPort = readNumber(logon, "Info_Logon", "Logon_Port", kMaxPort);
    compilation = readText(logon, "Info_Logon", "Logon_Compilatio");
    gameKindID = static_cast<uint16_t>(readNumber(game, "Info_Game", "Game_KindID", kMaxKindID));
    matchKindID = static_cast<uint16_t>(readNumber(game, "Info_Game", "Match_KindID", kMaxKindID));

    // Numbers missing from the second version are taken from the first: after "6,7,0,1", the text
    // "6,8" counts as 6,8,0,1. The order of the two reads therefore matters.
    int scratch[4] = {0, 0, 0, 0};  // shared by both parses on purpose
    plazaVersion = readVersion(version, "Info_Version", "Version_Plaza", scratch);
    gameClientVersion = readVersion(version, "Info_Version", "Version_GameClient", scratch);
    // Must come last, as the reads above assign the same two fields.
    applyLogonServer();
}

std::optional<uint32_t> packVersion(const std::string& text, int scratch[4]) {
    // Works on a copy, so a refused text leaves scratch untouched.
    int numbers[4] = {scratch[0], scratch[1], scratch[2], scratch[3]};
    std::string_view rest = text;
    for (int i = 0;; ++i) {
        if (i == 4) return std::nullopt;  // a fifth number
        size_t comma = rest.find(',');
        // Without a comma, substr() takes the whole rest. An empty piece is no number, so "6,7,"
        // is refused.
        std::optional<uint32_t> number = parseDecimal(rest.substr(0, comma), kMaxVersionNumber);
        if (!number) return std::nullopt;
        numbers[i] = static_cast<int>(*number);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        scratch[i] = numbers[i];
        // The first number ends up in the highest byte: 6,7,0,1 packs to 0x06070001. Only the low
        // eight bits of each enter the result, while scratch keeps the full number.
        packed = (packed << 8) | (static_cast<uint32_t>(numbers[i]) & 0xFF);
    }
    return packed;
}

CProjectDefine* GetProject() {
    return CProjectDefine::getInstance();
}

void setProjectRelease() {
    CProjectDefine::destroyInstance();
}
