/*
 * Holds one account's fields as plain values, each with a getter and a setter that stores what it
 * is given without checking it. Nothing is announced when a value changes, so code that shows one
 * has to read it again. The constructor runs the same reset that callers use between logons.
 */
#pragma once

#include <cstdint>

#include "protocol/SharedRecords.h"
#include "protocol/Ucs2Text.h"

// The account data of the current logon, kept by the protocol hub.
class CAccountDataDelegate {
public:
    // A virtual call made here runs this class's version even when a derived object is being
    // built, so a derived class has to set up its own fields itself.
    CAccountDataDelegate() { initAccountData(); }
    virtual ~CAccountDataDelegate() = default;

    // Clears every field; chair and table read "none" (0xFFFF).
    virtual void initAccountData();

    // The reference is to the member itself: a later setAccounts or initAccountData changes what
    // it shows, so copy the value to keep it.
    const Ucs2<32>& getAccounts() const { return m_szAccounts; }
    void setAccounts(const Ucs2<32>& accounts) { m_szAccounts = accounts; }
    const Ucs2<32>& getNickName() const { return m_szNickName; }
    void setNickName(const Ucs2<32>& name) { m_szNickName = name; }
    const Ucs2<33>& getMachineID() const { return m_szMachineID; }
    void setMachineID(const Ucs2<33>& id) { m_szMachineID = id; }
    uint8_t getDeviceType() const { return m_cbDeviceType; }
    void setDeviceType(uint8_t device) { m_cbDeviceType = device; }
    uint16_t getChairID() const { return m_wChairID; }
    void setChairID(uint16_t chair) { m_wChairID = chair; }
    uint16_t getTableID() const { return m_wTableID; }
    void setTableID(uint16_t table) { m_wTableID = table; }
    uint32_t getUserID() const { return m_dwUserID; }
    void setUserID(uint32_t id) { m_dwUserID = id; }
    uint32_t getGameID() const { return m_dwGameID; }
    void setGameID(uint32_t id) { m_dwGameID = id; }
    uint32_t getKindID() const { return m_dwKindID; }
    void setKindID(uint32_t id) { m_dwKindID = id; }
    uint16_t getFaceID() const { return m_wFaceID; }
    void setFaceID(uint16_t id) { m_wFaceID = id; }
    uint8_t getUserStatus() const { return m_cbUserStatus; }
    void setUserStatus(uint8_t status) { m_cbUserStatus = status; }
    uint8_t getGender() const { return m_cbGender; }
    void setGender(uint8_t gender) { m_cbGender = gender; }
    uint8_t getMemberOrder() const { return m_cbMemberOrder; }
    void setMemberOrder(uint8_t order) { m_cbMemberOrder = order; }
    const tagDateTime& getMemberOverDate() const { return m_MemberOverDate; }
    void setMemberOverDate(const tagDateTime& date) { m_MemberOverDate = date; }

private:
    Ucs2<32> m_szAccounts{};
    Ucs2<32> m_szNickName{};
    Ucs2<33> m_szMachineID{};
    uint8_t m_cbDeviceType = 0;
    // Unlike the other numbers, chair and table do not start at 0, so test them against the
    // kInvalid constants.
    uint16_t m_wChairID = kInvalidChair;
    uint16_t m_wTableID = kInvalidTable;
    uint32_t m_dwUserID = 0;
    uint32_t m_dwGameID = 0;
    uint32_t m_dwKindID = 0;
    uint16_t m_wFaceID = 0;
    uint8_t m_cbUserStatus = 0;
    uint8_t m_cbGender = 0;
    uint8_t m_cbMemberOrder = 0;
    tagDateTime m_MemberOverDate{};
};
