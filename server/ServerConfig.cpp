/*
 * Builds the server's configuration from built-in defaults and a JSON text laid over them.
 * loadConfigFile() reads the file and hands it to parseConfig(), which reads the top-level keys
 * first and the rooms after them, because a room depends on the top-level bullet kinds and game
 * faults. The read functions share one Reader, which leaves a default in place when its key is
 * absent and keeps the first error found. Reading goes on after most errors, and the outcome is
 * decided at the end by whether that error text is still empty.
 */
#include "server/ServerConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <climits>
#include <fstream>
#include <sstream>

namespace fishserver {

namespace {

using Value = rapidjson::Value;

// Ten steps, one for each cannon look. With factor 10 the list runs 10, 20, 50, 100 and so on up
// to 1000.
std::vector<int32_t> multiplesTimes(int32_t factor) {
    std::vector<int32_t> out;
    for (int32_t m : {1, 2, 5, 10, 20, 30, 50, 70, 90, 100}) out.push_back(m * factor);
    return out;
}

// Fields not passed here keep the defaults of RoomConfig, such as 20 tables and a port chosen by
// the system.
RoomConfig room(const char* name, uint16_t serverId, int64_t minScore, int64_t maxScore, int32_t factor) {
    RoomConfig r;
    r.name = name;
    r.serverId = serverId;
    r.minScore = minScore;
    r.maxScore = maxScore;
    r.cannonMultiples = multiplesTimes(factor);
    return r;
}

// Small typed readers: a key that is absent keeps the default; a key of the wrong type is an error.
class Reader {
public:
    // `error` must be empty at this point and outlive the Reader: text already in it would count
    // as a failure and hide the real one.
    explicit Reader(std::string& error) : error_(error) {}

    template <typename T>
    void integer(const Value& obj, const char* key, T& out) {
        if (!obj.HasMember(key)) return;
        const Value& v = obj[key];
        // RapidJSON goes by how the number is written, so 5 is accepted here and 5.0 is refused.
        if (!v.IsInt64()) return fail(key, "an integer");
        out = static_cast<T>(v.GetInt64());
    }
    void boolean(const Value& obj, const char* key, bool& out) {
        if (!obj.HasMember(key)) return;
        if (!obj[key].IsBool()) return fail(key, "true or false");
        out = obj[key].GetBool();
    }
    void real(const Value& obj, const char* key, double& out) {
        if (!obj.HasMember(key)) return;
        // Integers count as numbers too, so a ratio may be written as 1 as well as 1.0.
        if (!obj[key].IsNumber()) return fail(key, "a number");
        out = obj[key].GetDouble();
    }
    void text(const Value& obj, const char* key, std::string& out) {
        if (!obj.HasMember(key)) return;
        if (!obj[key].IsString()) return fail(key, "a string");
        out = obj[key].GetString();
    }
    void texts(const Value& obj, const char* key, std::vector<std::string>& out) {
        if (!obj.HasMember(key)) return;
        const Value& list = obj[key];
        if (!list.IsArray()) return fail(key, "an array of strings");
        // The list replaces the defaults instead of adding to them, so an empty array leaves no
        // texts at all.
        out.clear();
        for (const Value& item : list.GetArray()) {
            if (!item.IsString()) return fail(key, "an array of strings");
            out.emplace_back(item.GetString());
        }
    }
    // Exactly one integer per fish kind, each at least `least`.
    template <typename T>
    void perKind(const Value& obj, const char* key, std::array<T, 41>& out, int64_t least) {
        if (!obj.HasMember(key)) return;
        const Value& list = obj[key];
        if (!list.IsArray() || list.Size() != out.size()) return fail(key, "an array of 41 integers");
        // Values are collected in a local array and copied only when all 41 are good, so a bad
        // entry leaves the old table whole.
        std::array<T, 41> read{};
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            // `least` is checked before the cast, because T may be unsigned and a negative number
            // would turn into a huge one.
            if (!list[i].IsInt() || list[i].GetInt() < least)
                return fail(key, "an array of 41 integers in range");
            read[i] = static_cast<T>(list[i].GetInt());
        }
        out = read;
    }
    // 1 to `most` positive integers.
    void positives(const Value& obj, const char* key, std::vector<int32_t>& out, size_t most) {
        if (!obj.HasMember(key)) return;
        const Value& list = obj[key];
        // An empty list is refused, so a list that is given has at least one entry. The messages
        // spell out 7, the limit both callers pass.
        if (!list.IsArray() || list.Size() == 0 || list.Size() > most)
            return fail(key, "an array of 1 to 7 positive integers");
        std::vector<int32_t> read;
        for (const Value& v : list.GetArray()) {
            if (!v.IsInt() || v.GetInt() <= 0) return fail(key, "an array of 1 to 7 positive integers");
            read.push_back(v.GetInt());
        }
        out = read;
    }
    // An object keyed by user uin; `each` reads one member's value.
    template <typename T, typename Each>
    void byUin(const Value& obj, const char* key, std::map<std::string, T>& out, Each each) {
        if (!obj.HasMember(key)) return;
        const Value& map = obj[key];
        if (!map.IsObject()) return fail(key, "an object keyed by user uin");
        // The `[]` creates an entry with its default values or finds the present one, and `each`
        // reads over it. So "members": {"5": {}} gives user 5 memberOrder 1 and memberDays 30, and
        // entries the JSON does not name stay.
        for (auto it = map.MemberBegin(); it != map.MemberEnd(); ++it)
            each(it->value, out[it->name.GetString()]);
    }
    void fail(const char* key, const char* expected) {
        // Only the first error is kept, since later ones may merely follow from it. A bad port
        // reads: "port" must be an integer.
        if (error_.empty()) error_ = std::string("\"") + key + "\" must be " + expected;
    }
    void failWith(const std::string& text) {
        // Takes a complete message, for checks such as setGameFault() that word their own.
        if (error_.empty()) error_ = text;
    }
    bool ok() const { return error_.empty(); }

private:
    std::string& error_;
};

// Serves rooms, the login server and single accounts alike; knobs not named in `obj` keep the
// value `f` came with.
void readFaults(Reader& r, const Value& obj, FaultKnobs& f) {
    if (!obj.IsObject()) return r.fail("faults", "an object");
    r.boolean(obj, "silent", f.silent);
    r.integer(obj, "closeAfterPackets", f.closeAfterPackets);
    r.integer(obj, "closeMidPacket", f.closeMidPacket);
    r.integer(obj, "badCheckCodeAt", f.badCheckCodeAt);
    r.integer(obj, "shortRecordAt", f.shortRecordAt);
    r.boolean(obj, "overCapacityCounts", f.overCapacityCounts);
    r.integer(obj, "delayMs", f.delayMs);
}

void readGameFaults(Reader& r, const Value& obj, GameFaults& f) {
    if (!obj.IsObject()) return r.fail("gameFaults", "an object");
    // Walks the keys that are present instead of asking for known ones, so each name reaches
    // setGameFault(), which can refuse it with its own message.
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        const Value& v = it->value;
        int64_t value = 0;
        if (isGameFaultFlag(name)) {
            if (!v.IsBool()) return r.fail(name.c_str(), "true or false");
            // Flags travel as 0 or 1, so that setGameFault() takes the same integer type for both
            // sorts of fault.
            value = v.GetBool() ? 1 : 0;
        } else {
            if (!v.IsInt64()) return r.fail(name.c_str(), "an integer");
            value = v.GetInt64();
        }
        std::string error;
        if (!setGameFault(f, name, value, error)) return r.failWith(error);
    }
}

void readMember(Reader& r, const Value& obj, MemberConfig& m) {
    if (!obj.IsObject()) return r.fail("members", "an object of objects");
    r.integer(obj, "memberOrder", m.memberOrder);
    r.integer(obj, "memberDays", m.memberDays);
}

void readMatch(Reader& r, const Value& obj, RoomConfig& room) {
    r.integer(obj, "matchStartSeconds", room.matchStartSeconds);
    r.integer(obj, "matchNoticeMs", room.matchNoticeMs);
    // These limits are checked for normal rooms too, and on the final values, so an absent key is
    // judged by its default (30 seconds and 1000 ms pass).
    if (room.matchStartSeconds > 0xFFFF) r.fail("matchStartSeconds", "at most 65535");
    if (room.matchNoticeMs == 0) r.fail("matchNoticeMs", "at least 1");
}

void readCannon(Reader& r, const Value& obj, CannonEntry& c, int32_t bulletKinds) {
    if (!obj.IsObject()) return r.fail("cannons", "an array of objects");
    r.integer(obj, "multiple", c.multiple);
    r.integer(obj, "look", c.look);
    r.integer(obj, "bulletKind", c.bulletKind);
    r.integer(obj, "vipLevel", c.vipLevel);
    if (c.multiple <= 0) r.fail("multiple", "a positive integer");
    if (c.look < 1 || c.look > 10) r.fail("look", "1 to 10");
    // Kinds count from 0: with 7 bullet speeds, 0 to 6 are valid.
    if (c.bulletKind < 0 || c.bulletKind >= bulletKinds)
        r.fail("bulletKind", "one of the kinds of bulletSpeeds");
    if (c.vipLevel < 0 || c.vipLevel > 255) r.fail("vipLevel", "0 to 255");
}

void readCannons(Reader& r, const Value& obj, RoomConfig& room, int32_t bulletKinds) {
    if (!obj.HasMember("cannons")) return;
    const Value& list = obj["cannons"];
    if (!list.IsArray() || list.Size() == 0 || list.Size() > 10)
        return r.fail("cannons", "an array of 1 to 10 objects");
    room.cannons.clear();
    for (const Value& item : list.GetArray()) {
        // Each item starts from a fresh entry, so a key left out never takes its value from the
        // cannon before it.
        CannonEntry c{1, 1, 0, 0};
        readCannon(r, item, c, bulletKinds);
        room.cannons.push_back(c);
    }
}

void readRoomGame(Reader& r, const Value& obj, RoomConfig& room) {
    r.boolean(obj, "refuseShots", room.refuseShots);
    r.integer(obj, "minShotIntervalMs", room.minShotIntervalMs);
    r.boolean(obj, "vipNotice", room.vipNotice);
}

void readRoom(Reader& r, const Value& obj, RoomConfig& room, const ServerConfig& c) {
    // `c` must already hold the top-level game values, since the cannons are checked against its
    // bullet kinds and the faults below start from its own.
    const int32_t bulletKinds = c.game.bulletKinds();
    if (!obj.IsObject()) return r.fail("rooms", "an array of objects");
    r.text(obj, "name", room.name);
    r.integer(obj, "serverId", room.serverId);
    r.integer(obj, "port", room.port);
    r.boolean(obj, "match", room.match);
    r.integer(obj, "minScore", room.minScore);
    r.integer(obj, "maxScore", room.maxScore);
    r.integer(obj, "tables", room.tables);
    r.boolean(obj, "seatPending", room.seatPending);
    r.integer(obj, "seatDelayMs", room.seatDelayMs);
    r.integer(obj, "bots", room.bots);
    r.boolean(obj, "refuseLogon", room.refuseLogon);
    r.text(obj, "refuseText", room.refuseText);
    r.boolean(obj, "ignoreLogon", room.ignoreLogon);
    readMatch(r, obj, room);
    readRoomGame(r, obj, room);
    readCannons(r, obj, room, bulletKinds);
    if (obj.HasMember("cannonMultiples")) {
        const Value& list = obj["cannonMultiples"];
        if (!list.IsArray() || list.Size() == 0 || list.Size() > 10) {
            return r.fail("cannonMultiples", "an array of 1 to 10 integers");
        }
        // The given list replaces the ten multiples that room() filled in, and its order is kept.
        room.cannonMultiples.clear();
        for (const Value& m : list.GetArray()) {
            if (!m.IsInt() || m.GetInt() <= 0) return r.fail("cannonMultiples", "positive integers");
            room.cannonMultiples.push_back(m.GetInt());
        }
    }
    if (obj.HasMember("faults")) readFaults(r, obj["faults"], room.faults);
    if (obj.HasMember("gameFaults")) {
        // If the top level sets one fault and the room another, the room has both. A room without
        // this key keeps `gameFaults` unset and goes by the top-level ones.
        GameFaults faults = c.gameFaults;  // the room's keys over the top-level ones
        readGameFaults(r, obj["gameFaults"], faults);
        room.gameFaults = faults;
    }
    if (room.tables == 0) r.fail("tables", "at least 1");
}

void readGame(Reader& r, const Value& doc, ServerConfig& c) {
    r.integer(doc, "fishDelayStepMs", c.fishDelayStepMs);
    r.integer(doc, "secondPathPercent", c.secondPathPercent);
    // The last argument is the smallest value allowed: a multiple is at least 1, sizes and weights
    // may be 0, and INT32_MIN lets any 32-bit integer through.
    r.perKind(doc, "fishMultiples", c.game.fish.multiples, 1);
    r.perKind(doc, "fishSecondValues", c.game.fish.secondValues, INT32_MIN);
    r.perKind(doc, "fishBoxWidths", c.game.fish.boxWidths, 0);
    r.perKind(doc, "fishBoxHeights", c.game.fish.boxHeights, 0);
    r.perKind(doc, "fishFifthValues", c.game.fish.fifthValues, INT32_MIN);
    r.perKind(doc, "fishWeights", c.game.fish.weights, 0);
    r.positives(doc, "bulletSpeeds", c.game.bulletSpeeds, 7);
    r.positives(doc, "netSizes", c.game.netSizes, 7);
    r.integer(doc, "areaBombWidth", c.game.areaBombWidth);
    r.integer(doc, "areaBombHeight", c.game.areaBombHeight);
    r.integer(doc, "sceneIntervalMs", c.sceneIntervalMs);
    r.integer(doc, "sceneFishDelayMs", c.sceneFishDelayMs);
    r.integer(doc, "sceneFishCount", c.sceneFishCount);
    r.integer(doc, "freezeMs", c.freezeMs);
    r.integer(doc, "lostWinIntervalMs", c.lostWinIntervalMs);
    r.boolean(doc, "fishKindCycle", c.fishKindCycle);
    r.integer(doc, "bulletLifetimeMs", c.bulletLifetimeMs);
    r.integer(doc, "maxBulletsPerSeat", c.maxBulletsPerSeat);
    r.integer(doc, "fieldWidth", c.field.widestField);
    r.integer(doc, "fieldMargin", c.field.margin);
    r.integer(doc, "fieldSlackMs", c.field.slackMs);
    if (doc.HasMember("gameFaults")) readGameFaults(r, doc["gameFaults"], c.gameFaults);
    // From here on the final values are checked, whether they came from the JSON or from the
    // defaults.
    if (c.bulletLifetimeMs == 0) r.fail("bulletLifetimeMs", "at least 1");
    if (c.maxBulletsPerSeat == 0) r.fail("maxBulletsPerSeat", "at least 1");
    if (c.field.widestField < kPathFieldWidth) r.fail("fieldWidth", "at least 1024");
    if (c.field.margin < 0) r.fail("fieldMargin", "0 or more");
    if (c.field.slackMs < 0) r.fail("fieldSlackMs", "0 or more");
    // The sum needs 64 bits: four weights of 1073741824 make 4294967296, which would wrap to 0 in
    // 32 bits and be refused as if no fish had a weight.
    uint64_t weights = 0;
    for (uint32_t w : c.game.fish.weights) weights += w;
    if (weights == 0) r.fail("fishWeights", "not all 0");
    // Both lists are indexed by bullet kind, so giving one of them with a new length means giving
    // the other as well.
    if (c.game.bulletSpeeds.size() != c.game.netSizes.size()) r.fail("netSizes", "as many as bulletSpeeds");
    // The field is unsigned, so -1 arrives here as 4294967295 and is refused by the upper bound
    // alone.
    if (c.secondPathPercent > 100) r.fail("secondPathPercent", "0 to 100");
    // The same number as FishSchedule::kMaxLiveFish, the most fish a table holds.
    if (c.sceneFishCount > 160) r.fail("sceneFishCount", "at most 160");
}

void readTop(Reader& r, const Value& doc, ServerConfig& c) {
    r.text(doc, "host", c.host);
    r.integer(doc, "loginPort", c.loginPort);
    r.text(doc, "database", c.database);
    r.text(doc, "traceFile", c.traceFile);
    r.text(doc, "ledgerFile", c.ledgerFile);
    std::string level;
    r.text(doc, "logLevel", level);
    // The text stays empty when the key is absent, and then the level in `c` is left alone.
    if (!level.empty() && !parseLogLevel(level, c.logLevel))
        r.fail("logLevel", "debug, info, warning or error");
    r.boolean(doc, "dumpPackets", c.dumpPackets);
    r.integer(doc, "heartbeatMs", c.heartbeatMs);
    r.integer(doc, "maxConnections", c.maxConnections);
    r.integer(doc, "gameKindId", c.gameKindId);
    r.integer(doc, "matchKindId", c.matchKindId);
    r.integer(doc, "startGold", c.startGold);
    r.integer(doc, "checkInGold", c.checkInGold);
    r.integer(doc, "startTickets", c.startTickets);
    r.real(doc, "returnRatio", c.returnRatio);
    r.integer(doc, "seed", c.seed);
    r.integer(doc, "fishIntervalMs", c.fishIntervalMs);
    r.integer(doc, "fishPerBatch", c.fishPerBatch);
    r.integer(doc, "botFireMs", c.botFireMs);
    readGame(r, doc, c);
    r.texts(doc, "systemMessages", c.systemMessages);
    r.integer(doc, "systemMessageIntervalMs", c.systemMessageIntervalMs);
    r.text(doc, "wrongPasswordText", c.wrongPasswordText);
    r.text(doc, "roomWrongPasswordText", c.roomWrongPasswordText);
    r.text(doc, "duplicateLogonText", c.duplicateLogonText);
    r.text(doc, "roomKickText", c.roomKickText);
    // byUin() passes on only the value and the entry to fill, so the lambda captures the Reader to
    // report a wrong type.
    r.byUin(doc, "refusedAccounts", c.refusedAccounts, [&r](const Value& v, std::string& text) {
        if (!v.IsString()) return r.fail("refusedAccounts", "an object of strings");
        text = v.GetString();
    });
    r.byUin(doc, "members", c.members, [&r](const Value& v, MemberConfig& m) { readMember(r, v, m); });
    if (doc.HasMember("loginFaults")) readFaults(r, doc["loginFaults"], c.loginFaults);
    if (c.returnRatio <= 0 || c.returnRatio > 10) r.fail("returnRatio", "above 0 and at most 10");
}

}  // namespace

ServerConfig defaultConfig() {
    ServerConfig c;
#ifdef FISH_TRACE_DATA
    // The path is fixed at build time by the macro; without it `traceFile` stays empty until the
    // JSON sets it.
    c.traceFile = FISH_TRACE_DATA;
#endif
    // The factors 1, 10 and 100 make the largest multiples 100, 1000 and 10000. The third room's
    // maximum of 0 means no upper limit.
    c.rooms.push_back(room("百炮房", 101, 0, 2000000, 1));
    c.rooms.push_back(room("千炮房", 102, 100000, 50000000, 10));
    c.rooms.push_back(room("万炮房", 103, 1000000, 0, 100));
    RoomConfig match = room("初级比赛房", 201, 0, 0, 1);
    match.match = true;
    c.rooms.push_back(match);
    return c;
}

// Values are written into `config` as they are read, so after a false result it may hold part of
// the JSON. Keys the JSON leaves out keep what the caller put there.
bool parseConfig(std::string_view json, ServerConfig& config, std::string& error) {
    rapidjson::Document doc;
    // The length is passed because a string_view need not end in a null character.
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("JSON error at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    // Looking up members is valid only on an object, so an array or a plain value has to be turned
    // away before any reader runs.
    if (!doc.IsObject()) {
        error = "the configuration must be a JSON object";
        return false;
    }
    // The Reader takes any text in `error` as a failure, so what an earlier call left there has to
    // go.
    error.clear();
    Reader r(error);
    readTop(r, doc, config);
    if (doc.HasMember("rooms")) {
        if (!doc["rooms"].IsArray()) {
            r.fail("rooms", "an array");
        } else {
            // Listed rooms replace the present ones, and an empty array leaves none. Without the
            // key, the rooms already in `config` stay.
            config.rooms.clear();
            for (const Value& item : doc["rooms"].GetArray()) {
                // The default server id follows the position: 101 for the first room, 103 for the
                // third. The room starts without score limits and with multiples from 1 to 100.
                RoomConfig rc = room("", static_cast<uint16_t>(101 + config.rooms.size()), 0, 0, 1);
                readRoom(r, item, rc, config);
                config.rooms.push_back(rc);
            }
        }
    }
    r.byUin(doc, "accountFaults", config.accountFaults,
            [&r](const Value& v, FaultKnobs& f) { readFaults(r, v, f); });
    return r.ok();
}

bool loadConfigFile(const std::string& path, ServerConfig& config, std::string& error) {
    // Binary mode keeps the bytes as they are, so the offset in a JSON error matches the position
    // in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file gives an empty text, which parseConfig() reports as a JSON error.
    return parseConfig(text.str(), config, error);
}

}  // namespace fishserver
