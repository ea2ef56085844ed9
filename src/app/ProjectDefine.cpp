#include "app/ProjectDefine.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "engine/platform/Dictionary.h"

namespace {

CProjectDefine* instance = nullptr;

uint32_t toUnsigned(const std::string& text) {
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

CProjectDefine* CProjectDefine::getInstance() {
    if (instance == nullptr) {
        instance = new CProjectDefine();
        eng::ResetRegistry::add(&CProjectDefine::destroyInstance);
        instance->initProjectDefine();
    }
    return instance;
}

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

std::string CProjectDefine::readText(eng::Dictionary* section, const char* sectionKey, const char* key) {
    if (section == nullptr) return {};
    if (section->objectForKey(key) == nullptr) {
        eng::Log::error("project configuration: key %s missing in section %s", key, sectionKey);
        complete_ = false;
        return {};
    }
    return section->valueForKey(key);
}

void CProjectDefine::setLogonServer(const std::string& address, uint32_t port) {
    serverAddress_ = address;
    serverPort_ = port;
    applyLogonServer();
}

void CProjectDefine::applyLogonServer() {
    if (serverAddress_.empty()) return;
    logonAddress = serverAddress_;
    logonPort = serverPort_;
}

void CProjectDefine::initProjectDefine() {
    dictionary_.reset(eng::Dictionary::createWithContentsOfFile(kFileName));
    if (!dictionary_) {
        eng::Log::error("project configuration: %s missing or unreadable", kFileName);
        complete_ = false;
        applyLogonServer();
        return;
    }
    complete_ = true;
    eng::Dictionary* logon = readSection(dictionary_.get(), "Info_Logon");
    eng::Dictionary* game = readSection(dictionary_.get(), "Info_Game");
    eng::Dictionary* version = readSection(dictionary_.get(), "Info_Version");

    logonAddress = readText(logon, "Info_Logon", "Logon_Address");
    logonPort = toUnsigned(readText(logon, "Info_Logon", "Logon_Port"));
    compilation = readText(logon, "Info_Logon", "Logon_Compilatio");
    gameKindID = static_cast<uint16_t>(toUnsigned(readText(game, "Info_Game", "Game_KindID")));
    matchKindID = static_cast<uint16_t>(toUnsigned(readText(game, "Info_Game", "Match_KindID")));

    int scratch[4] = {0, 0, 0, 0};  // shared by both parses on purpose
    plazaVersion = packVersion(readText(version, "Info_Version", "Version_Plaza"), scratch);
    gameClientVersion = packVersion(readText(version, "Info_Version", "Version_GameClient"), scratch);
    applyLogonServer();
}

uint32_t packVersion(const std::string& text, int scratch[4]) {
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &scratch[0], &scratch[1], &scratch[2], &scratch[3]);
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) packed = (packed << 8) | (static_cast<uint32_t>(scratch[i]) & 0xFF);
    return packed;
}

CProjectDefine* GetProject() {
    return CProjectDefine::getInstance();
}

void setProjectRelease() {
    CProjectDefine::destroyInstance();
}
