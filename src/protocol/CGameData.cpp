/*
 * Creates the shared user and room object on demand, copies server replies into it and searches
 * the stored list of room servers. Values set ahead of a reply wait in the tmp fields until
 * commitLogon or commitModification copies them over. Passwords and nicknames have two slots each,
 * and logonType_ picks the slot on both read and write, so it has to be right before either. The
 * room lookups share findServer and write their out parameter only on a hit.
 */
#include "protocol/CGameData.h"

#include <cstring>

#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/ResetRegistry.h"
#include "protocol/CFrameManager.h"
#include "protocol/CSpriteData.h"
#include "protocol/ProtocolConstants.h"

namespace {

CGameData* gInstance = nullptr;

// Views the item's bytes as a server record without copying, so the pointer lasts only as long as
// the item's buffer. A block shorter than the record gives null; a longer one passes and its tail
// is ignored.
const tagGameServer* serverAt(const CSpriteData& data) {
    if (data.getDataSize() < sizeof(tagGameServer)) return nullptr;
    return reinterpret_cast<const tagGameServer*>(data.getData());
}

// Calls visit(server) for every stored server record until it returns true.
template <typename Visit>
bool findServer(Visit visit) {
    const auto* servers = GetFrameManager()->getManagerArray(kDataTypeGameServer);
    if (!servers) return false;
    for (const auto& item : *servers) {
        const tagGameServer* server = serverAt(*item);
        if (server && visit(*server)) return true;
    }
    return false;
}

}  // namespace

CGameData* CGameData::getInstance() {
    if (!gInstance) {
        gInstance = new CGameData();
        eng::ResetRegistry::add(&CGameData::destroyInstance);
    }
    return gInstance;
}

void CGameData::destroyInstance() {
    delete gInstance;
    // Nulled so that the next getInstance builds a new object with default values instead of
    // returning the deleted one.
    gInstance = nullptr;
}

void CGameData::setPasswordMd5(const Digest& digest) {
    (logonType_ == kLogonTypeAccount ? accountPasswordMd5_ : visitorPasswordMd5_) = digest;
}

const CGameData::Digest& CGameData::getPasswordMd5() const {
    return logonType_ == kLogonTypeAccount ? accountPasswordMd5_ : visitorPasswordMd5_;
}

void CGameData::clearPasswordMd5() {
    accountPasswordMd5_ = {};
    visitorPasswordMd5_ = {};
}

void CGameData::setNickName(const Name& name) {
    (logonType_ == kLogonTypeAccount ? accountNickName_ : visitorNickName_) = name;
}

const CGameData::Name& CGameData::getNickName() const {
    return logonType_ == kLogonTypeAccount ? accountNickName_ : visitorNickName_;
}

void CGameData::clearNickName() {
    accountNickName_ = {};
    visitorNickName_ = {};
}

void CGameData::setIndividual(const tagIndividualUserData& details) {
    userNote_ = details.szUserNote.units();
    compellation_ = details.szCompellation.units();
    underWrite_ = details.szUnderWrite.units();
    seatPhone_ = details.szSeatPhone.units();
    mobilePhone_ = details.szMobilePhone.units();
    qq_ = details.szQQ.units();
    email_ = details.szEMail.units();
    dwellingPlace_ = details.szDwellingPlace.units();
}

void CGameData::clearIndividual() {
    // Going through setIndividual means a detail added there is cleared here as well.
    tagIndividualUserData empty{};
    setIndividual(empty);
}

void CGameData::setCurGameRoom(const tagGameServer& server) {
    curGameRoom_ = server;
    if (!getRoomLimit(server.wServerID, curRoomLimit_)) {
        eng::Log::write(eng::LogLevel::Error, kLogTag,
                        "no room limit found for " + std::to_string(server.wServerID));
    }
}

bool CGameData::getRoomLimit(uint16_t serverId, tagRoomLimit& out) const {
    for (const auto& limit : roomLimits_) {
        if (limit.wServerID == serverId) {
            out = limit;
            return true;
        }
    }
    return false;
}

bool CGameData::getRoomByServerId(tagGameServer& out, uint16_t serverId) const {
    return findServer([&](const tagGameServer& server) {
        if (server.wServerID != serverId) return false;
        out = server;
        return true;
    });
}

bool CGameData::getRoomByKind(tagGameServer& out, uint16_t kindId, unsigned n) const {
    unsigned wanted = n == 0 ? 1 : n;
    unsigned seen = 0;
    return findServer([&](const tagGameServer& server) {
        // The kind test comes first, so seen counts only servers of this kind. With kinds 5, 7, 5
        // and n = 2, seen becomes 1, stays 1, then reaches 2 at the third server.
        if (server.wKindID != kindId || ++seen != wanted) return false;
        out = server;
        return true;
    });
}

bool CGameData::getRoomByKindAndPort(tagGameServer& out, uint16_t kindId, uint16_t port) const {
    return findServer([&](const tagGameServer& server) {
        if (server.wKindID != kindId || server.wServerPort != port) return false;
        out = server;
        return true;
    });
}

bool CGameData::getRoomByKindAndName(tagGameServer& out, uint16_t kindId, const std::string& name,
                                     unsigned index) const {
    unsigned seen = 0;
    return findServer([&](const tagGameServer& server) {
        if (server.wKindID != kindId || toUtf8(server.szServerName) != name) return false;
        // The index counts from 0, unlike n in getRoomByKind: seen is compared before it is
        // raised, so index 0 takes the first match and index 1 the second.
        if (seen++ != index) return false;
        out = server;
        return true;
    });
}

bool CGameData::getRoomIdByName(const std::string& name, uint16_t& serverId) const {
    return findServer([&](const tagGameServer& server) {
        if (toUtf8(server.szServerName) != name) return false;
        serverId = server.wServerID;
        return true;
    });
}

void CGameData::commitLogon(const CMD_MB_LogonSuccess& reply) {
    // Lands in the slot of the current logonType_: with type 1 the account digest changes and the
    // visitor digest keeps its value.
    setPasswordMd5(tmpPasswordMd5_);
    userId_ = reply.dwUserID;
    gameId_ = reply.dwGameID;
    gender_ = reply.cbGender;
    faceId_ = reply.wFaceID;
    score_ = reply.lScore;
    experience_ = reply.dwExperience;
    account_ = toUtf8(reply.szAccounts);
    setNickName(reply.szNickName.units());
    device_ = tmpDevice_;
    userUin_ = tmpUserUin_;
    machineId_ = tmpMachineId_;
}

void CGameData::commitModification() {
    // Only a nickname change has a value to commit; other operations just end. Resetting the mark
    // keeps a second success reply from storing the name again.
    if (pendingOperation_ == kOperateNickName) setNickName(tmpNickName_);
    pendingOperation_ = 0;
}
