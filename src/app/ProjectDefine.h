#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"

namespace eng {
class Dictionary;
}

// The project configuration "LayerCommon/project.plist": the login server and the
// game kinds. One instance for the process, read when it is first reached.
class CProjectDefine {
public:
    static constexpr const char* kFileName = "LayerCommon/project.plist";

    static CProjectDefine* getInstance();
    static void destroyInstance();

    // Reads the file into the fields. Every section and key is required: each one
    // missing is logged by name and leaves the configuration incomplete, and so
    // does a number that is not one whole decimal in range (the field is then 0).
    void initProjectDefine();
    // False when the file, a section or a key was missing; a logon must then fail
    // as if the server could not be reached.
    bool isComplete() const { return complete_; }

    eng::Dictionary* getDictionary() const { return dictionary_.get(); }

    // Points the logon at another server than the file names (the desktop host's
    // --server); it holds across later reads of the file.
    void setLogonServer(const std::string& address, uint32_t port);

    std::string logonAddress;
    uint32_t logonPort = 0;   // read only when it fits in 16 bits
    std::string compilation;  // sent to the login server right after every connect
    uint16_t gameKindID = 0;  // any 32-bit number is read, its low 16 bits kept
    uint16_t matchKindID = 0;
    // Not read from the file: the lobby sets it to gameKindID or matchKindID before
    // it logs on to a room server.
    uint16_t currentKindID = 0;
    uint32_t plazaVersion = 0;
    uint32_t gameClientVersion = 0;

private:
    CProjectDefine() = default;
    // Null when the section or the key is missing (logged).
    std::optional<std::string> readValue(eng::Dictionary* section, const char* sectionKey, const char* key);
    std::string readText(eng::Dictionary* section, const char* sectionKey, const char* key);
    uint32_t readNumber(eng::Dictionary* section, const char* sectionKey, const char* key, uint32_t max);
    uint32_t readVersion(eng::Dictionary* section, const char* sectionKey, const char* key, int scratch[4]);
    void refuseValue(const char* sectionKey, const char* key, const std::string& text);
    eng::Dictionary* readSection(eng::Dictionary* root, const char* key);

    void applyLogonServer();

    eng::RefPtr<eng::Dictionary> dictionary_;
    bool complete_ = false;
    std::string serverAddress_;  // set by setLogonServer; empty: the file's
    uint32_t serverPort_ = 0;
};

// Packs "a,b,c,d" as (a << 24) + (b << 16) + (c << 8) + d, each cut to 8 bits. The
// four scratch numbers are the caller's: numbers missing from the text keep the
// values they had, so a short second version carries the first one's over.
// Null, with the scratch numbers untouched, unless the text is one to four
// comma-separated decimals, each a whole non-negative int.
std::optional<uint32_t> packVersion(const std::string& text, int scratch[4]);

// The configuration, read on first call.
CProjectDefine* GetProject();
void setProjectRelease();
