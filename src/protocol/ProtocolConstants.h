#pragma once

#include <cstdint>

// Values the protocol hub, the session store and the frame manager must agree on.

// The session store's logon type, taken from the logon reply's kind.
inline constexpr int32_t kLogonTypeVisitor = 0;
inline constexpr int32_t kLogonTypeAccount = 1;
inline constexpr int32_t kLogonTypeOther = 3;

// The session store's pending operation while a nickname change awaits the server's answer.
inline constexpr uint32_t kOperateNickName = 7;

// The session store's table-change state: none, a table change asked for, the room being left.
inline constexpr int32_t kTableChangeIdle = 0;
inline constexpr int32_t kTableChangeRequested = 1;
inline constexpr int32_t kTableChangeLeaving = 2;

// Codes of "ccNd_Socket_ConnectResult" (connected, failed) and
// "ccNd_Socket_Disconnect" (closed by this side, lost).
inline constexpr int32_t kSocketConnected = 1;
inline constexpr int32_t kSocketConnectFailed = 2;
inline constexpr int32_t kSocketClosedByClient = 1;
inline constexpr int32_t kSocketConnectionLost = 2;

// The hub's room phase: no game for this client, or seated with the game option sent.
inline constexpr uint8_t kRoomPhaseNone = 0;
inline constexpr uint8_t kRoomPhasePlaying = 2;

// System alerts: the type with one confirming button, and the alert ids that
// tell the hub's button handler which alert was confirmed.
inline constexpr int kAlertTypeOk = 1;
inline constexpr uint8_t kAlertRoomLogonFailure = 2;
inline constexpr uint8_t kAlertRequestFailure = 7;
inline constexpr uint8_t kAlertSystemClose = 19;
inline constexpr uint8_t kAlertSystemNotice = 20;
