#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/room/FieldGeometry.h"
#include "server/room/FishKinds.h"
#include "server/room/GameFaults.h"
#include "server/room/GameRecords.h"
#include "server/transport/FaultKnobs.h"
#include "server/transport/ServerLog.h"

namespace fishserver {

struct RoomConfig {
    std::string name;
    uint16_t serverId = 0;
    uint16_t port = 0;  // 0: chosen by the system
    bool match = false;
    int64_t minScore = 0;
    int64_t maxScore = 0;  // 0 or less: no maximum
    uint16_t tables = 20;
    std::vector<int32_t> cannonMultiples;  // one per cannon look 1..10, ascending
    std::vector<CannonEntry> cannons;      // given in full, in this order (replaces cannonMultiples)
    bool seatPending = false;              // send "seat allocation pending" before seating
    uint32_t seatDelayMs = 0;              // delay between that notice and the seat
    uint32_t bots = 0;                     // server-side players per table a human sits at
    bool refuseLogon = false;              // every room logon gets a failure with refuseText
    std::string refuseText = "房间暂未开放，请稍后再试";
    bool ignoreLogon = false;         // room logons get no answer at all (connection checks go on)
    uint32_t matchStartSeconds = 30;  // match rooms: a round starts this long after its first enrolment
    uint32_t matchNoticeMs = 1000;    // match rooms: how often waiting players hear the enrolment count
    bool refuseShots = false;         // every shot gets the refusal (bullet id 0 and the real score)
    uint32_t minShotIntervalMs = 0;   // a seat's shots closer than this are refused (0: no limit)
    bool vipNotice = true;            // a member's VIP level is announced at its table
    FaultKnobs faults;
    std::optional<GameFaults> gameFaults;  // the game's faults here (else the top-level ones)
};

// Membership of one account, applied at each of its logons.
struct MemberConfig {
    uint8_t memberOrder = 1;  // the VIP level; 0: none
    int32_t memberDays = 30;  // the membership ends this many days after today (0: today)
};

// The configuration of one fishserver process (JSON file; every key optional).
struct ServerConfig {
    std::string host = "127.0.0.1";
    uint16_t loginPort = 0;
    std::string database = ":memory:";
    std::string traceFile;  // the path library; defaults to the one the build made
    LogLevel logLevel = LogLevel::Info;
    bool dumpPackets = false;
    uint32_t heartbeatMs = 10000;
    uint32_t maxConnections = 4096;
    uint16_t gameKindId = 601;
    uint16_t matchKindId = 602;
    int64_t startGold = 200000;
    int64_t checkInGold = 5000;
    uint32_t startTickets = 0;  // prize tickets (property 1) of a new account
    double returnRatio = 0.97;
    uint64_t seed = 20261223;
    uint32_t fishIntervalMs = 2000;
    uint32_t fishPerBatch = 5;
    uint32_t botFireMs = 400;
    uint32_t fishDelayStepMs = 400;     // between the fish of one batch
    uint32_t secondPathPercent = 20;    // batches that ride a slow drift with a second path
    bool fishKindCycle = false;         // every fish kind in turn, 0..40, instead of by fishWeights
    GameConfigValues game;              // the per-kind tables, bullet speeds and net sizes, area bomb
    uint32_t sceneIntervalMs = 300000;  // a table's scene changes this often (0: never by itself)
    uint32_t sceneFishDelayMs = 2000;   // then the new scene's fish come this much later
    uint32_t sceneFishCount = 30;       // fish in the new scene's opening shoals
    uint32_t freezeMs = 8000;           // catching the freezing fish stops the table's fish this long
    uint32_t lostWinIntervalMs = 0;     // each player hears his spending and winnings this often (0: never)
    uint32_t bulletLifetimeMs = 20000;  // a bullet that never nets is forgotten after this
    uint32_t maxBulletsPerSeat = 128;   // a shot beyond this many bullets in flight is refused
    FieldRules field;                   // fieldWidth, fieldMargin, fieldSlackMs
    GameFaults gameFaults;              // for every room without its own
    std::string ledgerFile;             // each player's ledger as JSON, rewritten as it changes
    // Lobby notices (user service 803): all at logon, then one in turn per interval (0: at logon only).
    std::vector<std::string> systemMessages = {"欢迎来到捕鱼世界，祝您游戏愉快！",
                                               "每日签到可领取金币，连续签到奖励更多！"};
    uint32_t systemMessageIntervalMs = 60000;
    std::string wrongPasswordText = "密码错误，请重新登录";            // login server
    std::string roomWrongPasswordText = "帐号或密码错误，请重新登录";  // room servers
    // A second logon of an account drops the first connection with this notice (empty: both stay).
    std::string duplicateLogonText = "您的账号已在其他地方登录";
    // The room server's notice to a connection it removes (a newer logon of the account, a kick).
    std::string roomKickText = "您的账号已在其他地方登录，您已离开房间";
    std::map<std::string, std::string> refusedAccounts;  // by user uin: logon failure text
    std::map<std::string, MemberConfig> members;         // by user uin
    FaultKnobs loginFaults;
    std::map<std::string, FaultKnobs> accountFaults;  // by user uin, on login and room connections
    std::vector<RoomConfig> rooms;
};

// The built-in configuration: three normal rooms with rising score limits and one match room.
ServerConfig defaultConfig();
// Reads JSON over the defaults; false with a message on a syntax or type error.
bool parseConfig(std::string_view json, ServerConfig& config, std::string& error);
bool loadConfigFile(const std::string& path, ServerConfig& config, std::string& error);

}  // namespace fishserver
