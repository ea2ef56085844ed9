/*
 * Renders a packet as one line of text, driven by tables instead of code per message.
 * describePacket writes the fixed head, then looks the message up by main command, sub command and
 * direction, first in the kernel table and then in the table of the server's side. A match gives
 * the name and a layout string, which appendFields walks word by word while a ByteReader moves
 * through the payload in step. Without a match the line ends with the first bytes in hex. A
 * payload shorter than its layout ends the field list early, so cut packets can be described too.
 */
#include "server/transport/PacketDescriber.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "server/transport/ByteReader.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace fishserver {

namespace {

// Field layout as "type:name" words: u8 u16 u32 i32 i64 f32, sN (UCS-2 of N units), s* (UCS-2 to the
// record's end), xN (skip N bytes).
struct MessageLayout {
    uint16_t main;
    uint16_t sub;
    // Part of the lookup key, because one main and sub pair can be used in both directions with
    // different meanings, as the connection check and its answer show.
    bool fromClient;
    const char* name;
    // Read strictly in order with no implied padding, so gaps in the record need an xN word. "x4
    // i32:round" takes round from bytes 4 to 7. Payload beyond the last word is not shown.
    const char* fields;
};

using namespace wire;

// Searched before the other tables, so these messages get the same names on the login server and
// in the rooms; an entry here hides one with the same key there.
constexpr MessageLayout kKernelLayouts[] = {
    {kMainKernel, kSubKernelDetect, false, "connection check", ""},
    {kMainKernel, kSubKernelDetect, true, "connection check answer", ""},
    {kMainKernel, kSubKernelCompilation, true, "compilation", "s64:text"},
};

// The login server's and the rooms' main commands overlap in number (100 is the login's logon and
// a room's game frame), so each side has its own table.
constexpr MessageLayout kLoginLayouts[] = {
    {kMainMBLogon, kSubMBLogonVisitor, true, "visitor logon",
     "u16:kind u32:plaza u8:device u8:logonKind x1 s64:uin s33:digest x66 s32:nickname x32 s33:machine x24 "
     "u32:channel"},
    {kMainMBLogon, kSubMBLogonSuccess, false, "logon success",
     "u16:face u8:logonKind u8:gender u32:userId u32:gameId u32:experience x8 i64:score s32:nickname"},
    {kMainMBLogon, kSubMBLogonFailure, false, "logon failure", "i32:code s128:text"},
    {kMainMBServerList, kSubMBListKinds, false, "game kinds", ""},
    {kMainMBServerList, kSubMBListServers, false, "room servers", ""},
    {kMainMBServerList, kSubMBListProperties, false, "property catalogue", ""},
    {kMainMBServerList, kSubMBListTasks, false, "task catalogue", ""},
    {kMainMBServerList, kSubMBListFinish, false, "list finished", ""},
    {kMainGPUserService, kSubGPQueryIndividual, true, "query individual", "u32:userId"},
    {kMainGPUserService, kSubGPIndividualData, false, "individual data", "u32:userId i64:score u32:prize"},
    {kMainGPUserService, kSubGPModifyNickName, true, "modify nickname", "u32:userId x66 s32:nickname"},
    {kMainGPUserService, kSubGPOperateSuccess, false, "operation succeeded", "i32:code s64:text"},
    {kMainGPUserService, kSubGPOperateFailure, false, "operation failed", "i32:code s64:text"},
    {kMainGPUserService, kSubGPWriteCheckIn, true, "write check-in", "u32:userId"},
    {kMainGPUserService, kSubGPCheckInWritten, false, "check-in written", "x2 i32:code i64:score u8:member"},
    {kMainGPUserService, kSubGPKickUserFromGame, true, "kick from game", "u32:userId"},
    {kMainGPUserService, kSubGPKickedFromGame, false, "kicked from game", "u32:userId i32:result"},
    {kMainGPUserService, kSubGPSystemMessage, false, "lobby notice", "u16:type u16:length s*:text"},
};

// Used for any server whose name is not "login". Where a record is long, the words pick single
// values and step over the rest: "i32:multiple0 x160" reads 4 bytes and skips 160, so the next
// field starts 164 bytes further on.
constexpr MessageLayout kRoomLayouts[] = {
    {kMainGRLogon, kSubGRLogonMobile, true, "room logon",
     "u16:kind u32:version u8:device u16:flags u16:pages u32:userId s33:digest"},
    {kMainGRLogon, kSubGRLogonSuccess, false, "room logon success", ""},
    {kMainGRLogon, kSubGRLogonFailure, false, "room logon failure", "i32:code s128:text"},
    {kMainGRLogon, kSubGRLogonFinish, false, "room logon finished", ""},
    {kMainGRConfig, kSubGRConfigServer, false, "server configuration", "u32:tables u32:chairs u16:type"},
    {kMainGRConfig, kSubGRConfigFinish, false, "configuration finished", ""},
    {kMainGRStatus, kSubGRStatusOnlineCount, false, "on-line count", "u32:count"},
    {kMainGRMatch, kSubGRMatchEnrolCount, false, "match enrolment", "u16:players u16:seconds"},
    {kMainCMSystem, kSubCMSystemMessage, false, "system message", "u16:type u16:length s*:text"},
    {kMainGRUser, kSubGRUserEnter, false, "user enters",
     "u32:gameId u32:userId u16:face x4 u8:gender u8:member u16:table u16:chair u8:status i64:score"},
    {kMainGRUser, kSubGRUserStatus, false, "user status", "u32:userId u16:table u16:chair u8:status"},
    {kMainGRUser, kSubGRUserStandUp, true, "stand up", "u16:table u16:chair u8:force"},
    {kMainGRUser, kSubGRUserChairCutover, true, "change table", ""},
    {kMainGRUser, kSubGRUserRequestChairInfo, true, "chair users", "u16:table u16:chair"},
    {kMainGRUser, kSubGRUserRequestFailure, false, "request failed", "i32:code s64:text"},
    {kMainGFFrame, kSubGFGameOption, true, "game option", "u8:lookon u32:version"},
    {kMainGFFrame, kSubGFGameStatus, false, "game status", "u8:status u8:lookon"},
    {kMainGFFrame, kSubGFGameScene, false, "game scene", "x4 u32:user0 u32:user1 u32:user2 u32:user3"},
    {kMainGFGame, kSubCUserFire, true, "user fire", "i32:multiple i32:lockFish f32:angle i32:bulletKind"},
    {kMainGFGame, kSubCCatchFish, true, "catch fish",
     "u16:seat i32:bullet i32:fish i32:multiple i32:bulletKind i32:lockFish"},
    {kMainGFGame, kSubCHitFishBdn, true, "hit growing fish", "i32:fish"},
    {kMainGFGame, kSubCCatchSweepFish, true, "catch sweep fish", "i32:fish u16:seat i32:count"},
    {kMainGFGame, kSubCActivateLocalBomb, true, "local bomb", "u16:seat i32:count"},
    {kMainGFGame, kSubCActivateGlobalBomb, true, "global bomb", "u16:seat i32:count"},
    {kMainGFGame, kSubCActivateLockFish, true, "activate lock fish", "u16:seat"},
    {kMainGFGame, kSubCActivateAcc, true, "activate acceleration", "u16:seat"},
    {kMainGFGame, kSubCActivateAutoFire, true, "activate automatic fire", "u16:seat"},
    {kMainGFGame, kSubCActivateTurntable, true, "activate turntable", "u16:seat"},
    {kMainGFGame, kSubSUserFire, false, "user fire",
     "u16:seat i32:bullet i32:multiple i32:lockFish u16:proxy f32:angle i64:change i32:bulletKind"},
    {kMainGFGame, kSubSCatchFish, false, "catch fish",
     "u16:seat i64:score i32:fish x5 u8:catchByte x1 u32:prize"},
    {kMainGFGame, kSubSGameConfig, false, "game config",
     "i32:minMultiple i32:maxMultiple i32:bombWidth i32:bombHeight i32:multiple0 x160 i32:second0 x160 "
     "i32:boxWidth0 x160 i32:boxHeight0 x160 i32:fifth0 x160 i32:bulletKinds i32:speed0 x24 i32:net0 x24 "
     "i32:cannons i32:multiple i32:look i32:bulletKind i32:vipLevel"},
    {kMainGFGame, kSubSFishTraceEx, false, "fish traces",
     "f32:delay i32:fish i32:kind f32:dx f32:dy i32:path1 i32:path2 i32:start x2 u16:order"},
    {kMainGFGame, kSubSSwitchScene, false, "switch scene", "i32:scene"},
    {kMainGFGame, kSubSLockTimeout, false, "freeze over", ""},
    {kMainGFGame, kSubSAddFishScore, false, "add fish score", "u16:seat i64:change"},
    {kMainGFGame, kSubSVipNotify, false, "VIP notice",
     "u16:seat u8:level u16:expiryYear u16:expiryMonth x2 u16:expiryDay"},
    {kMainGFGame, kSubSLostWinInfo, false, "lost and won", "u16:seat i64:spent i64:won"},
    {kMainGFGame, kSubSUserGameInfo, false, "user game info", "u16:seat u32:userId i32:prize i64:score"},
    {kMainGFGame, kSubSLockFishSuccess, false, "lock fish on", "u16:seat i64:cost"},
    {kMainGFGame, kSubSAccSuccess, false, "acceleration on", "u16:seat i64:cost"},
    {kMainGFGame, kSubSAutoFireSuccess, false, "automatic fire on", "u16:seat i64:cost"},
    {kMainGFGame, kSubSTurntableResult, false, "turntable", "u16:seat i64:cost u16:prizeType u32:prizeValue"},
    {kMainGFGame, kSubSRoundPrepare, false, "round prepare", "x4 i32:round"},
    {kMainGFGame, kSubSRoundStart, false, "round start", "x4 i32:round"},
    {kMainGFGame, kSubSRoundEnd, false, "round end", "x4 i32:round"},
    {kMainGFGame, kSubSCatchSweepFish, false, "sweep fish hit", "i32:fish u16:seat"},
    {kMainGFGame, kSubSCatchSweepFishResult, false, "sweep result", "i32:fish u16:seat i64:score i32:count"},
    {kMainGFGame, kSubSHitFishBdn, false, "growing fish", "i32:fish u16:seat i32:multiple"},
    {kMainGFGame, kSubSLocalBombResult, false, "local bomb", "u16:seat i64:score i32:multiple i32:count"},
    {kMainGFGame, kSubSGlobalBombResult, false, "global bomb", "u16:seat i64:score i32:multiple i32:count"},
    {kMainGFGame, kSubSActivateFailure, false, "activation failed", "i32:kind i32:value"},
    {kMainGFGame, kSubSScoreNotify, false, "score notice", "u16:seat x4 i64:score i32:prize"},
};

// Messages made of equal records back to back: the dump counts them and shows the first.
struct RepeatedRecord {
    uint16_t main;
    uint16_t sub;
    // Bytes per record; must not be zero, since the payload size is divided by it.
    size_t size;
};

// A message listed here also needs an entry in a layout table, because describePacket gives up on
// a packet without a layout before it counts records. That layout describes the first record.
constexpr RepeatedRecord kRepeated[] = {
    {kMainGFGame, kSubSFishTraceEx, kFishTraceRecordSize},
};

// Adds nothing for a message that is not in kRepeated.
void appendRecordCount(std::string& out, uint16_t main, uint16_t sub, size_t payloadSize) {
    for (const auto& r : kRepeated) {
        if (r.main != main || r.sub != sub) continue;
        // Whole records are counted and a cut one at the end is ignored: with a record size of 30,
        // a 95-byte payload would give records=3.
        out.append(" records=").append(std::to_string(payloadSize / r.size));
    }
}

// Takes the table by reference so that N follows from its length and new rows need no other
// change. The first row that matches wins; null means the message is unknown.
template <size_t N>
const MessageLayout* findIn(const MessageLayout (&layouts)[N], uint16_t main, uint16_t sub, bool fromClient) {
    for (const auto& layout : layouts) {
        if (layout.main == main && layout.sub == sub && layout.fromClient == fromClient) return &layout;
    }
    return nullptr;
}

// The caller must pass the exact name "login" to reach the login table, since the same command
// numbers mean other messages in a room.
const MessageLayout* findLayout(const std::string& server, uint16_t main, uint16_t sub, bool fromClient) {
    if (const MessageLayout* kernel = findIn(kKernelLayouts, main, sub, fromClient)) return kernel;
    return server == "login" ? findIn(kLoginLayouts, main, sub, fromClient)
                             : findIn(kRoomLayouts, main, sub, fromClient);
}

// Reads one value and appends it as " name=value". The read happens before the length is known to
// suffice, so the text goes into a local buffer first and is dropped if the reader ran short.
void appendField(std::string& out, ByteReader& reader, std::string_view type, std::string_view name) {
    char value[160] = {};
    if (type == "u8") {
        std::snprintf(value, sizeof value, "%u", reader.u8());
    } else if (type == "u16") {
        std::snprintf(value, sizeof value, "%u", reader.u16());
    } else if (type == "u32") {
        std::snprintf(value, sizeof value, "%u", reader.u32());
    } else if (type == "i32") {
        std::snprintf(value, sizeof value, "%d", reader.i32());
    } else if (type == "i64") {
        std::snprintf(value, sizeof value, "%lld", static_cast<long long>(reader.i64()));
    } else if (type == "f32") {
        std::snprintf(value, sizeof value, "%g", static_cast<double>(reader.f32()));
    } else if (type[0] == 's' || type[0] == 'x') {
        // For s the number counts 2-byte units, for x it counts bytes: s33 covers 66 bytes, the
        // same as x66. "s*" takes what is left, so 10 remaining bytes make 5 units and an odd last
        // byte is not read.
        const size_t n = type == "s*" ? reader.remaining() / 2
                                      : static_cast<size_t>(std::atoi(std::string(type.substr(1)).c_str()));
        if (type[0] == 'x') {
            // Skipped bytes leave no trace in the line. If the skip runs past the end, the loop in
            // appendFields stops on shortRead().
            reader.skip(n);
            return;
        }
        // Text is limited to 120 bytes, which with the two quotes and the terminator stays inside
        // the 160-byte buffer.
        std::snprintf(value, sizeof value, "\"%.120s\"", reader.ucs2(n).c_str());
    }
    // A field cut off by the end of the payload is left out instead of being logged with a made-up
    // value.
    if (reader.shortRead()) return;
    out.append(" ").append(name).append("=").append(value);
}

// Splits the layout at spaces. For "u16:seat i64:cost" the first space is at 8, so the word is
// "u16:seat" and "i64:cost" remains; the next search finds no space, takes the rest as the last
// word and leaves nothing for another pass.
void appendFields(std::string& out, std::span<const uint8_t> payload, std::string_view fields) {
    ByteReader reader(payload);
    while (!fields.empty() && !reader.shortRead()) {
        const size_t end = fields.find(' ');
        const std::string_view word = fields.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps to 0, and substr(0) would hand back
        // the same last word again.
        fields = end == std::string_view::npos ? std::string_view{} : fields.substr(end + 1);
        // Splits "u16:seat" into "u16" and "seat". A word without a colon, such as "x4", becomes
        // the type with an empty name, which a skip does not use.
        const size_t colon = word.find(':');
        appendField(out, reader, word.substr(0, colon),
                    colon == std::string_view::npos ? std::string_view{} : word.substr(colon + 1));
    }
}

// Shows at most 16 bytes, so a 20-byte payload gives 32 hex digits and then "...", while one of
// exactly 16 bytes gets no dots.
void appendHead(std::string& out, std::span<const uint8_t> payload) {
    out += " bytes=";
    const size_t n = payload.size() < 16 ? payload.size() : 16;
    for (size_t i = 0; i < n; ++i) {
        // Two digits and the terminator need 3 bytes.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", payload[i]);
        out += hex;
    }
    if (payload.size() > n) out += "...";
}

}  // namespace

std::string describePacket(const std::string& server, const char* direction, uint16_t main, uint16_t sub,
                           std::span<const uint8_t> payload) {
    // Any direction other than "recv" counts as sent by the server.
    const bool fromClient = std::strcmp(direction, "recv") == 0;
    char head[128];
    // The payload comes without its header, so 8 is added to show the size of the whole packet; an
    // empty payload logs size=8. A very long server name shortens this head, as snprintf stops at
    // the buffer's end.
    std::snprintf(head, sizeof head, "%s %s main=%u sub=%u size=%zu", server.c_str(), direction, main, sub,
                  payload.size() + 8);
    std::string out = head;
    const MessageLayout* layout = findLayout(server, main, sub, fromClient);
    if (!layout) {
        appendHead(out, payload);
        return out;
    }
    out.append(" [").append(layout->name).append("]");
    // Limited to packets from the server, because kRepeated has no direction of its own and a
    // client message could share the pair. The count goes before the fields, which cover the first
    // record.
    if (!fromClient) appendRecordCount(out, main, sub, payload.size());
    appendFields(out, payload, layout->fields);
    return out;
}

}  // namespace fishserver
