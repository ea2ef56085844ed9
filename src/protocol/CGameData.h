/*
 * Keeps one shared object with the logon state, identity, personal details and current room,
 * mostly behind plain accessors. A logon fills the tmp fields first, then commitLogon copies
 * several of them next to the values of the reply; a rename goes the same way through
 * setTmpNickName, setPendingOperation and commitModification. Room data comes from three places:
 * the server list kept by the frame manager, the limits added here, and the copies setCurGameRoom
 * takes from both. Setters store what they get without checking it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/BackgroundState.h"
#include "protocol/CPropertyManager.h"
#include "protocol/CTaskManager.h"
#include "protocol/LogonRecords.h"
#include "protocol/RoomRecords.h"
#include "protocol/SharedRecords.h"
#include "protocol/Ucs2Text.h"

// What the client knows about the logged-on user and the current room, for the
// life of the process. Main thread only, except the background flag and stamp:
// the connection's receive thread reads them, so they live in a state of their
// own, behind its own mutex, that the connection shares.
class CGameData {
public:
    using Digest = Ucs2<33>;
    using Name = Ucs2<32>;

    // Creates the object on first use, without a lock, so the first call belongs on the main
    // thread. Pointers and references obtained from it end with destroyInstance.
    static CGameData* getInstance();
    static void destroyInstance();

    // ---- Background (thread-safe) -------------------------------------------
    void setInBgFlg(bool inBackground) { background_->set(inBackground); }  // also stamps the time
    bool getInBgFlg() const { return background_->getInBgFlg(); }
    // In the background for 600 seconds or more (clock differences folded by day).
    bool ReachBgTimeMax() const { return background_->ReachBgTimeMax(); }
    int32_t getBgTimeStamp() const { return background_->stamp(); }
    // What a connection's receive thread reads; it keeps it for as long as it runs.
    std::shared_ptr<const net::BackgroundSource> getBackgroundSource() const { return background_; }

    // ---- Logon bookkeeping ---------------------------------------------------
    uint32_t getPendingOperation() const { return pendingOperation_; }
    // Set this together with the matching tmp value before the reply can arrive;
    // commitModification reads it to decide what to store.
    void setPendingOperation(uint32_t operation) { pendingOperation_ = operation; }
    int32_t getLogonType() const { return logonType_; }
    // Switches which password and nickname slot the accessors below use. Nothing is moved between
    // the slots, so the values of the other type are still there after switching back.
    void setLogonType(int32_t type) { logonType_ = type; }

    int32_t getTmpLogonType() const { return tmpLogonType_; }
    // Kept apart from the logon type in force: commitLogon does not copy it, so the caller has to
    // pass the confirmed type to setLogonType itself.
    void setTmpLogonType(int32_t type) { tmpLogonType_ = type; }
    const std::string& getTmpAccount() const { return tmpAccount_; }
    // Not taken over by commitLogon, which stores the account name found in the reply instead.
    void setTmpAccount(const std::string& account) { tmpAccount_ = account; }
    const Name& getTmpNickName() const { return tmpNickName_; }
    // The name for a pending rename. A logon ignores it and uses the nickname from the reply.
    void setTmpNickName(const Name& name) { tmpNickName_ = name; }
    uint8_t getTmpDevice() const { return tmpDevice_; }
    void setTmpDevice(uint8_t device) { tmpDevice_ = device; }
    uint32_t getTmpGameId() const { return tmpGameId_; }
    void setTmpGameId(uint32_t id) { tmpGameId_ = id; }
    const Ucs2<64>& getTmpUserUin() const { return tmpUserUin_; }
    void setTmpUserUin(const Ucs2<64>& uin) { tmpUserUin_ = uin; }
    const Ucs2<33>& getTmpMachineId() const { return tmpMachineId_; }
    // Has the same type as Digest, so the compiler accepts a machine id where a password digest is
    // expected and the other way round.
    void setTmpMachineId(const Ucs2<33>& id) { tmpMachineId_ = id; }
    const Digest& getTmpPasswordMd5() const { return tmpPasswordMd5_; }
    // Must be in place before commitLogon, which copies it into the slot of the logon type even
    // when it is still empty.
    void setTmpPasswordMd5(const Digest& digest) { tmpPasswordMd5_ = digest; }

    // ---- Identity ------------------------------------------------------------
    const std::string& getAccount() const { return account_; }
    void setAccount(const std::string& account) { account_ = account; }
    void clearAccount() { account_.clear(); }

    // The account slots for logon type 1, the visitor slots otherwise.
    void setPasswordMd5(const Digest& digest);
    void getPasswordMd5(Digest& out) const { out = getPasswordMd5(); }
    // The reference is bound to the slot chosen at the time of the call; a later setLogonType does
    // not redirect it. Use the overload with an out parameter to keep a copy.
    const Digest& getPasswordMd5() const;
    // Empties both slots, whatever the logon type; clearNickName does the same for the names.
    void clearPasswordMd5();
    const Digest& getAccountPasswordMd5() const { return accountPasswordMd5_; }
    const Digest& getVisitorPasswordMd5() const { return visitorPasswordMd5_; }
    void setNickName(const Name& name);
    const Name& getNickName() const;
    void clearNickName();
    const Name& getAccountNickName() const { return accountNickName_; }
    const Name& getVisitorNickName() const { return visitorNickName_; }

    const Ucs2<64>& getUserUin() const { return userUin_; }
    void setUserUin(const Ucs2<64>& uin) { userUin_ = uin; }
    void clearUserUin() { userUin_ = {}; }
    const Ucs2<33>& getMachineId() const { return machineId_; }
    void setMachineId(const Ucs2<33>& id) { machineId_ = id; }
    void clearMachineId() { machineId_ = {}; }

    uint32_t getUserId() const { return userId_; }
    void setUserId(uint32_t id) { userId_ = id; }
    uint32_t getGameId() const { return gameId_; }
    void setGameId(uint32_t id) { gameId_ = id; }
    uint8_t getGender() const { return gender_; }
    void setGender(uint8_t gender) { gender_ = gender; }
    uint16_t getFaceId() const { return faceId_; }
    void setFaceId(uint16_t id) { faceId_ = id; }
    uint8_t getDevice() const { return device_; }
    void setDevice(uint8_t device) { device_ = device; }
    uint16_t getChairId() const { return chairId_; }
    void setChairId(uint16_t id) { chairId_ = id; }
    uint16_t getTableId() const { return tableId_; }
    void setTableId(uint16_t id) { tableId_ = id; }
    // Wider than the uint16_t kind the room lookups take: passing it on keeps the low 16 bits, so
    // 65537 would search for kind 1.
    uint32_t getKindId() const { return kindId_; }
    void setKindId(uint32_t id) { kindId_ = id; }
    uint32_t getExperience() const { return experience_; }
    void setExperience(uint32_t experience) { experience_ = experience; }
    int64_t getScore() const { return score_; }
    void setScore(int64_t score) { score_ = score; }
    bool getAutoEnterRoomFlag() const { return autoEnterRoom_; }
    void setAutoEnterRoomFlag(bool flag) { autoEnterRoom_ = flag; }

    // ---- Personal details ----------------------------------------------------
    const Ucs2<256>& getUserNote() const { return userNote_; }
    void setUserNote(const Ucs2<256>& text) { userNote_ = text; }
    const Ucs2<16>& getCompellation() const { return compellation_; }
    void setCompellation(const Ucs2<16>& text) { compellation_ = text; }
    const Ucs2<32>& getUnderWrite() const { return underWrite_; }
    void setUnderWrite(const Ucs2<32>& text) { underWrite_ = text; }
    const Ucs2<33>& getSeatPhone() const { return seatPhone_; }
    void setSeatPhone(const Ucs2<33>& text) { seatPhone_ = text; }
    const Ucs2<12>& getMobilePhone() const { return mobilePhone_; }
    void setMobilePhone(const Ucs2<12>& text) { mobilePhone_ = text; }
    const Ucs2<16>& getQQ() const { return qq_; }
    void setQQ(const Ucs2<16>& text) { qq_ = text; }
    const Ucs2<33>& getEMail() const { return email_; }
    void setEMail(const Ucs2<33>& text) { email_ = text; }
    const Ucs2<128>& getDwellingPlace() const { return dwellingPlace_; }
    void setDwellingPlace(const Ucs2<128>& text) { dwellingPlace_ = text; }
    // The eight detail fields from (or into) a personal-details record.
    void setIndividual(const tagIndividualUserData& details);
    // Blanks the eight details only; identity and nickname stay.
    void clearIndividual();

    // ---- Room ----------------------------------------------------------------
    void setRoomConfig(const tagRoomConfig& config) { roomConfig_ = config; }
    const tagRoomConfig& getRoomConfig() const { return roomConfig_; }
    uint16_t getCurRoomPort() const { return curRoomPort_; }
    void setCurRoomPort(uint16_t port) { curRoomPort_ = port; }
    // Copies the server and looks up its limits (kept as they were when none).
    void setCurGameRoom(const tagGameServer& server);
    const tagGameServer& getCurGameRoom() const { return curGameRoom_; }
    const tagRoomLimit& getCurRoomLimit() const { return curRoomLimit_; }
    // Independent of setCurGameRoom, which leaves the count as it was, so set it separately after
    // a change of room.
    void setCurGameRoomOnlineCount(uint32_t count) { onlineCount_ = count; }
    uint32_t getCurGameRoomOnlineCount() const { return onlineCount_; }

    // Adding or clearing limits can invalidate iterators and element references taken from this
    // list.
    const std::vector<tagRoomLimit>& getRoomLimits() const { return roomLimits_; }
    void clearRoomLimits() { roomLimits_.clear(); }
    // Appends without looking for duplicates. Since getRoomLimit returns the first match, a second
    // limit for the same server id has no effect until clearRoomLimits has run.
    void addRoomLimit(const tagRoomLimit& limit) { roomLimits_.push_back(limit); }
    bool getRoomLimit(uint16_t serverId, tagRoomLimit& out) const;

    // Lookups in the login server's list of room servers.
    bool getRoomByServerId(tagGameServer& out, uint16_t serverId) const;
    // The n-th server of the kind, counting from 1 (0 also gives the first).
    bool getRoomByKind(tagGameServer& out, uint16_t kindId, unsigned n) const;
    bool getRoomByKindAndPort(tagGameServer& out, uint16_t kindId, uint16_t port) const;
    bool getRoomByKindAndName(tagGameServer& out, uint16_t kindId, const std::string& name,
                              unsigned index) const;
    // Compares the whole name in UTF-8, over servers of every kind, and gives the id of the first
    // match. On false, serverId is unchanged.
    bool getRoomIdByName(const std::string& name, uint16_t& serverId) const;

    // ---- Shared with the room controller -------------------------------------
    int32_t getTableChangeState() const { return tableChangeState_; }
    void setTableChangeState(int32_t state) { tableChangeState_ = state; }
    bool getRoomSceneFlag() const { return roomScenePresent_; }
    void setRoomSceneFlag(bool present) { roomScenePresent_ = present; }

    // ---- Commits -------------------------------------------------------------
    // On the logon reply; the logon type must already be set from it.
    void commitLogon(const CMD_MB_LogonSuccess& reply);
    // On the operation-success reply.
    void commitModification();

    // Both managers are members held by value, so the references are valid just as long as this
    // object.
    CPropertyManager& getPropertyManager() { return propertyManager_; }
    CTaskManager& getTaskManager() { return taskManager_; }

private:
    CGameData() = default;

    // Shared ownership lets a receive thread go on reading after destroyInstance. A new CGameData
    // makes a new state, so a thread holding the old one does not see later changes.
    std::shared_ptr<BackgroundState> background_ = std::make_shared<BackgroundState>();

    // 0 stands for no pending operation; commitModification returns to it.
    uint32_t pendingOperation_ = 0;
    // Starts as the account type, so before any logon the password and nickname accessors work on
    // the account slots.
    int32_t logonType_ = 1;
    int32_t tmpLogonType_ = 0;
    std::string tmpAccount_;
    Name tmpNickName_{};
    uint8_t tmpDevice_ = 0;
    uint32_t tmpGameId_ = 0;
    Ucs2<64> tmpUserUin_{};
    Ucs2<33> tmpMachineId_{};
    Digest tmpPasswordMd5_{};

    std::string account_;
    Digest accountPasswordMd5_{};
    Digest visitorPasswordMd5_{};
    Name visitorNickName_{};
    Name accountNickName_{};
    Ucs2<64> userUin_{};
    Ucs2<33> machineId_{};
    uint32_t userId_ = 0;
    uint32_t gameId_ = 0;
    uint8_t gender_ = 0;
    uint16_t faceId_ = 0;
    uint8_t device_ = 0;
    // commitLogon does not touch the chair, table, kind or auto-enter flag; they carry over into a
    // new logon unless their setters are called.
    uint16_t chairId_ = 0;
    uint16_t tableId_ = 0;
    uint32_t kindId_ = 0;
    uint32_t experience_ = 0;
    int64_t score_ = 0;
    bool autoEnterRoom_ = false;

    Ucs2<256> userNote_{};
    Ucs2<16> compellation_{};
    Ucs2<32> underWrite_{};
    Ucs2<33> seatPhone_{};
    Ucs2<12> mobilePhone_{};
    Ucs2<16> qq_{};
    Ucs2<33> email_{};
    Ucs2<128> dwellingPlace_{};

    tagRoomConfig roomConfig_{};
    uint16_t curRoomPort_ = 0;
    tagGameServer curGameRoom_{};
    // A copy, so clearRoomLimits does not affect it. It is all zero until setCurGameRoom first
    // finds a limit.
    tagRoomLimit curRoomLimit_{};
    uint32_t onlineCount_ = 0;
    std::vector<tagRoomLimit> roomLimits_;

    // This and the scene flag are only stored here; no method of the class acts on them.
    int32_t tableChangeState_ = 0;
    bool roomScenePresent_ = false;

    CPropertyManager propertyManager_;
    CTaskManager taskManager_;
};
