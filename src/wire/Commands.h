#pragma once

#include <cstdint>

// Main and sub command numbers of the connection, login-server and room-server
// messages. Shared by the client and the emulated servers. Sub commands are
// grouped under the main command they belong to; "request" subs go from the
// client to the server, the others from the server to the client. The fishing
// game's own messages (main 200 subs) are in GameCommands.h.
namespace wire {

// ---- Connection (main 0), both servers -------------------------------------
constexpr uint16_t kMainKernel = 0;
constexpr uint16_t kSubKernelDetect = 1;       // server's connection check; client answers with the same
constexpr uint16_t kSubKernelClose = 2;        // server asks the client to close
constexpr uint16_t kSubKernelIgnore = 3;       // consumed without action
constexpr uint16_t kSubKernelCompilation = 4;  // request: the client's compilation text

// ---- Login server ----------------------------------------------------------
constexpr uint16_t kMainGPServerListCustom = 2;  // ignored by the client

// User services (main 3)
constexpr uint16_t kMainGPUserService = 3;
// requests
constexpr uint16_t kSubGPModifyNickName = 104;
constexpr uint16_t kSubGPModifySystemFace = 201;
constexpr uint16_t kSubGPQueryIndividual = 302;
constexpr uint16_t kSubGPModifyIndividual = 303;
constexpr uint16_t kSubGPQueryCheckIn = 512;
constexpr uint16_t kSubGPWriteCheckIn = 514;
constexpr uint16_t kSubGPGetClaimPrizeRecords = 530;
constexpr uint16_t kSubGPClaimPrize = 540;
constexpr uint16_t kSubGPPropertySell = 543;
constexpr uint16_t kSubGPCheckDaySpecialOrder = 601;
constexpr uint16_t kSubGPQueryUserTasksInfo = 700;
constexpr uint16_t kSubGPTakeUserTaskAward = 703;
constexpr uint16_t kSubGPQueryTaskAward = 706;
constexpr uint16_t kSubGPKickUserFromGame = 800;
constexpr uint16_t kSubGPGetSystemMessage = 802;
// replies
constexpr uint16_t kSubGPFaceChanged = 200;
constexpr uint16_t kSubGPIndividualData = 301;
constexpr uint16_t kSubGPCheckInState = 513;
constexpr uint16_t kSubGPCheckInWritten = 515;
constexpr uint16_t kSubGPPropertyBought = 520;
constexpr uint16_t kSubGPPropertyBuyFailed = 521;
constexpr uint16_t kSubGPBackPack = 523;
constexpr uint16_t kSubGPBackPackFailed = 524;
constexpr uint16_t kSubGPPropertyConfig = 526;
constexpr uint16_t kSubGPPropertyConfigFailed = 527;
constexpr uint16_t kSubGPClaimPrizeRecords = 531;
constexpr uint16_t kSubGPClaimPrizeRecordsFailed = 532;
constexpr uint16_t kSubGPPrizeClaimed = 541;
constexpr uint16_t kSubGPPrizeClaimFailed = 542;
constexpr uint16_t kSubGPPropertySold = 544;
constexpr uint16_t kSubGPPropertySellFailed = 545;
constexpr uint16_t kSubGPSpecialOrderResult = 602;
constexpr uint16_t kSubGPTaskStatus = 701;
constexpr uint16_t kSubGPTaskStatusFailed = 702;
constexpr uint16_t kSubGPTaskAwardTaken = 704;
constexpr uint16_t kSubGPTaskAwardTakeFailed = 705;
constexpr uint16_t kSubGPTaskAwardQueryResult = 707;
constexpr uint16_t kSubGPTaskAwardQueryFailed = 708;
constexpr uint16_t kSubGPKickedFromGame = 801;
constexpr uint16_t kSubGPSystemMessage = 803;
constexpr uint16_t kSubGPOperateSuccess = 900;
constexpr uint16_t kSubGPOperateFailure = 901;

// Logon (main 100)
constexpr uint16_t kMainMBLogon = 100;
constexpr uint16_t kSubMBLogonVisitor = 4;  // request
constexpr uint16_t kSubMBLogonSuccess = 100;
constexpr uint16_t kSubMBLogonFailure = 101;

// Server lists (main 101), sent after a successful logon
constexpr uint16_t kMainMBServerList = 101;
constexpr uint16_t kSubMBListKinds = 100;
constexpr uint16_t kSubMBListServers = 101;
constexpr uint16_t kSubMBListProperties = 103;
constexpr uint16_t kSubMBListTasks = 104;
constexpr uint16_t kSubMBListFinish = 200;

// ---- Room server -----------------------------------------------------------
// Room logon (main 1)
constexpr uint16_t kMainGRLogon = 1;
constexpr uint16_t kSubGRLogonMobile = 2;  // request
constexpr uint16_t kSubGRLogonSuccess = 100;
constexpr uint16_t kSubGRLogonFailure = 101;
constexpr uint16_t kSubGRLogonFinish = 102;

// Room configuration (main 2)
constexpr uint16_t kMainGRConfig = 2;
constexpr uint16_t kSubGRConfigColumn = 100;
constexpr uint16_t kSubGRConfigServer = 101;
constexpr uint16_t kSubGRConfigProperty = 102;
constexpr uint16_t kSubGRConfigFinish = 103;
constexpr uint16_t kSubGRConfigOnlineCount = 301;

// Users (main 3)
constexpr uint16_t kMainGRUser = 3;
// requests
constexpr uint16_t kSubGRUserStandUp = 4;
constexpr uint16_t kSubGRUserRequestInfo = 9;
constexpr uint16_t kSubGRUserChairCutover = 10;
constexpr uint16_t kSubGRUserRequestChairInfo = 11;
constexpr uint16_t kSubGRUserQueryRoomTasks = 60;
constexpr uint16_t kSubGRUserTakeRoomTaskAward = 61;
constexpr uint16_t kSubGRUserUseProperty = 406;
constexpr uint16_t kSubGRUserClaimPrize = 409;
// replies
constexpr uint16_t kSubGRUserWaitDistribute = 12;
constexpr uint16_t kSubGRUserRoomTaskStatus = 66;
constexpr uint16_t kSubGRUserRoomTaskAwardTaken = 67;
constexpr uint16_t kSubGRUserRoomTaskFinished = 68;
constexpr uint16_t kSubGRUserEnter = 100;
constexpr uint16_t kSubGRUserScore = 101;
constexpr uint16_t kSubGRUserStatus = 102;
constexpr uint16_t kSubGRUserRequestFailure = 103;
constexpr uint16_t kSubGRUserIgnored104 = 104;
constexpr uint16_t kSubGRUserGold = 105;
constexpr uint16_t kSubGRUserPropertyGiven = 407;
constexpr uint16_t kSubGRUserPropertyUpdate = 408;
constexpr uint16_t kSubGRUserPrizeClaimed = 410;
constexpr uint16_t kSubGRUserPrizeClaimFailed = 411;
constexpr uint16_t kSubGRUserPropertyUsed = 412;
constexpr uint16_t kSubGRUserPropertyUseFailed = 413;

// Room status (main 4)
constexpr uint16_t kMainGRStatus = 4;
constexpr uint16_t kSubGRStatusOnlineCount = 102;

// Matches (main 7)
constexpr uint16_t kMainGRMatch = 7;
constexpr uint16_t kSubGRMatchResult = 405;
constexpr uint16_t kSubGRMatchRoundFail = 500;
constexpr uint16_t kSubGRMatchRoundPass = 501;
constexpr uint16_t kSubGRMatchEnrolCount = 510;

// Frame messages (main 100)
constexpr uint16_t kMainGFFrame = 100;
constexpr uint16_t kSubGFGameOption = 1;  // request
constexpr uint16_t kSubGFUserChat = 10;
constexpr uint16_t kSubGFUserExpression = 11;
constexpr uint16_t kSubGFGameStatus = 100;
constexpr uint16_t kSubGFGameScene = 101;
constexpr uint16_t kSubGFRoomTaskList = 103;
constexpr uint16_t kSubGFRoomTaskStatus = 104;
constexpr uint16_t kSubGFSystemMessage = 200;

// The game's own messages travel under this main command (subs in GameCommands.h).
constexpr uint16_t kMainGFGame = 200;
constexpr uint16_t kSubGFStockOperate = 75;  // request of the stock-operation screen

// System (main 1000)
constexpr uint16_t kMainCMSystem = 1000;
constexpr uint16_t kSubCMSystemMessage = 1;

// Bits of the system message's type word.
constexpr uint16_t kSystemMessageEject = 0x0002;
constexpr uint16_t kSystemMessageCloseRoom = 0x0100;
constexpr uint16_t kSystemMessageCloseGame = 0x0200;
constexpr uint16_t kSystemMessageCloseLink = 0x0400;

// Behaviour flags of the room logon.
constexpr uint16_t kRoomLogonBehaviour = 0x0002;
constexpr uint16_t kRoomLogonEntryFlag = 0x1000;

}  // namespace wire
