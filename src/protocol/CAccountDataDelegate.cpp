/*
 * Puts each field back to the same starting value that its member initializer gives, so cleared
 * and new objects match.
 */
#include "protocol/CAccountDataDelegate.h"

void CAccountDataDelegate::initAccountData() {
    m_szAccounts = {};
    m_szNickName = {};
    m_szMachineID = {};
    m_cbDeviceType = 0;
    m_wChairID = kInvalidChair;
    m_wTableID = kInvalidTable;
    m_dwUserID = 0;
    m_dwGameID = 0;
    m_dwKindID = 0;
    m_wFaceID = 0;
    m_cbUserStatus = 0;
    m_cbGender = 0;
    m_cbMemberOrder = 0;
    m_MemberOverDate = {};
}
