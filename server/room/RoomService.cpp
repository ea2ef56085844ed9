/*
 * Runs one game room: it logs connections on, finds them a table or a place in a match enrolment,
 * and passes messages between clients and the tables. Packets enter through onPacket, and the
 * tables answer through the listener calls, which send records out and write gold, tickets and
 * task progress to the account store. Sessions are kept by connection id and byUser_ leads from a
 * user to his connection, so both must change together. A session's table and chair are -1 while
 * he has no seat. Timers drive fish, table ticks, match rounds and delayed seating.
 */
#include "server/room/RoomService.h"

#include <algorithm>
#include <ctime>

#include "server/login/LoginRecords.h"
#include "server/login/LoginService.h"
#include "server/room/RoomRecords.h"
#include "server/transport/ByteWriter.h"
#include "server/transport/ServerLog.h"
#include "wire/Commands.h"
#include "wire/GameCommands.h"

namespace fishserver {

namespace {

constexpr size_t kRoomLogonSize = 147;
constexpr uint8_t kGameStatusPlaying = 100;
constexpr uint32_t kBotUserIdBase = 900000;
constexpr int64_t kBotGold = 1000000000;
constexpr int64_t kTickMs = 50;  // the tables' clock: scenes, freezes, notices and the bots' pace

// Looks 1..10 in order of the multiples, bullet kinds rising with them; the last, strongest
// cannon is the VIP cannon.
std::vector<CannonEntry> cannonsOf(std::vector<int32_t> multiples, int32_t bulletKinds) {
    // An empty list would leave a table without a default cannon, so it becomes a single cannon of
    // multiple 1.
    if (multiples.empty()) multiples = {1};
    std::sort(multiples.begin(), multiples.end());
    const auto n = static_cast<int32_t>(multiples.size());
    std::vector<CannonEntry> cannons;
    for (int32_t i = 0; i < n; ++i) {
        // Spreads the bullet kinds over ten cannons: with 4 kinds, index 2 gives 8 / 10 = 0, index
        // 5 gives 20 / 10 = 2 and index 9 gives 3. The cap matters from the eleventh cannon on,
        // where index 10 would give 4, one past the last kind.
        const int32_t kind = std::min(i * bulletKinds / 10, bulletKinds - 1);
        // The last flag marks the VIP cannon. A lone cannon stays ordinary, as it is also the
        // default one.
        cannons.push_back({multiples[i], i + 1, kind, i == n - 1 && n > 1 ? 1 : 0});
    }
    return cannons;
}

TableRules rulesFor(const RoomConfig& room, const ServerConfig& config) {
    TableRules rules;
    rules.cannons =
        room.cannons.empty() ? cannonsOf(room.cannonMultiples, config.game.bulletKinds()) : room.cannons;
    // Prices follow the room's cheapest cannon, so the cannon list must be filled in before this
    // line.
    rules.priceFactor = minMultiple(rules.cannons);
    rules.fishPerBatch = config.fishPerBatch;
    rules.fishDelayStepMs = config.fishDelayStepMs;
    rules.secondPathPercent = config.secondPathPercent;
    rules.fishKindCycle = config.fishKindCycle;
    rules.values = config.game;
    rules.sceneIntervalMs = config.sceneIntervalMs;
    rules.sceneFishDelayMs = config.sceneFishDelayMs;
    rules.sceneFishCount = config.sceneFishCount;
    rules.lostWinIntervalMs = config.lostWinIntervalMs;
    rules.freezeMs = config.freezeMs;
    rules.refuseShots = room.refuseShots;
    rules.minShotIntervalMs = room.minShotIntervalMs;
    rules.bulletLifetimeMs = config.bulletLifetimeMs;
    rules.maxBulletsPerSeat = config.maxBulletsPerSeat;
    rules.field = config.field;
    // A room's own fault settings replace the server-wide ones as a whole; the two are not merged
    // field by field.
    rules.faults = room.gameFaults.value_or(config.gameFaults);
    rules.vipNotice = room.vipNotice;
    rules.match = room.match;
    return rules;
}

}  // namespace

RoomService::RoomService(EventLoop& loop, const ServerConfig& config, const RoomConfig& room,
                         AccountStore& accounts, const TraceLibrary& paths)
    : loop_(loop),
      config_(config),
      room_(room),
      accounts_(accounts),
      server_(loop, "room " + std::to_string(room.serverId), *this) {
    server_.setDefaultFaults(room.faults);
    server_.setDumpPackets(config.dumpPackets);
    server_.setMaxConnections(config.maxConnections);
    const TableRules rules = rulesFor(room_, config);
    for (uint16_t t = 0; t < room_.tables; ++t) {
        // Mixing in the room number and the table index gives the tables different random
        // sequences, while the same configured seed repeats the same sequences on the next run.
        const uint64_t seed = config.seed ^ (uint64_t{room_.serverId} * 1000003u) ^ (uint64_t{t} << 32);
        // A table's id equals its index in tables_, which lets the rest of the service use the two
        // interchangeably.
        tables_.push_back(std::make_unique<GameTable>(t, rules, paths, *this, seed, config.returnRatio));
    }
    tasks_ = taskCatalogue({room_.serverId});
}

// The timer callbacks hold this service's address, so they must not fire after it is gone; id 0
// means that the timer is not running. The delayed seating in onLogon is not in this list and
// checks alive_ instead.
RoomService::~RoomService() {
    for (EventLoop::TimerId timer : {fishTimer_, tickTimer_, roundTimer_, enrolmentTimer_}) {
        if (timer) loop_.cancel(timer);
    }
}

bool RoomService::listen() {
    // When the port cannot be opened, the method returns before any timer has been started.
    if (!server_.listen(config_.host, room_.port)) return false;
    server_.setHeartbeat(std::chrono::milliseconds{config_.heartbeatMs});
    // A configured interval below 50 ms is raised to 50, so a zero cannot make the fish timer fire
    // without pause.
    fishTimer_ = loop_.every(std::chrono::milliseconds{std::max<uint32_t>(config_.fishIntervalMs, 50)},
                             [this] { scheduleFish(); });
    tickTimer_ = loop_.every(std::chrono::milliseconds{kTickMs}, [this] { tickTables(); });
    if (room_.match) {
        enrolmentTimer_ =
            loop_.every(std::chrono::milliseconds{room_.matchNoticeMs}, [this] { noticeEnrolment(); });
    }
    return true;
}

// Milliseconds of the event loop's clock. Messages, ticks, fish and scenes all take their time
// from here, so the tables can compare the values with each other.
int64_t RoomService::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(EventLoop::Clock::now().time_since_epoch())
        .count();
}

size_t RoomService::seatedCount() const {
    return static_cast<size_t>(
        std::count_if(sessions_.begin(), sessions_.end(), [](const auto& e) { return e.second.table >= 0; }));
}

// Goes by connection id and asks the server each time, so a connection that has gone gives null
// instead of a stale pointer. Callers must expect null.
Connection* RoomService::connectionOf(uint32_t userId) {
    auto it = byUser_.find(userId);
    return it == byUser_.end() ? nullptr : server_.find(it->second);
}

RoomService::Session* RoomService::sessionOf(uint32_t userId) {
    auto it = byUser_.find(userId);
    if (it == byUser_.end()) return nullptr;
    auto s = sessions_.find(it->second);
    return s == sessions_.end() ? nullptr : &s->second;
}

void RoomService::onPacket(Connection& c, const Packet& packet) {
    ByteReader r(packet.payload);
    // The logon is handled before the session lookup because it is the one message that arrives
    // without a session.
    if (packet.main == wire::kMainGRLogon && packet.sub == wire::kSubGRLogonMobile) {
        if (room_.ignoreLogon) {
            ServerLog::debug("%s: room logon left unanswered", server_.name().c_str());
            return;
        }
        // onLogon reads its fields without checking for a short read, so the full record length is
        // required here.
        if (packet.payload.size() < kRoomLogonSize) {
            c.send(wire::kMainGRLogon, wire::kSubGRLogonFailure, requestFailureRecord(2, "登录数据不完整"));
            return;
        }
        onLogon(c, r);
        return;
    }
    auto it = sessions_.find(c.id());
    if (it == sessions_.end()) {
        ServerLog::debug("%s: main %u sub %u before the room logon", server_.name().c_str(), packet.main,
                         packet.sub);
        return;
    }
    Session& s = it->second;
    switch (packet.main) {
        case wire::kMainGRUser:
            return onUserMessage(c, s, packet.sub, r);
        case wire::kMainGFFrame:
            if (packet.sub == wire::kSubGFGameOption) onGameOption(c, s);
            return;
        case wire::kMainGFGame:
            // Game messages from a player without a seat are dropped: with table -1 there is no
            // table to index.
            if (s.table >= 0)
                tables_[s.table]->onGameMessage(static_cast<uint16_t>(s.chair), packet.sub, r, nowMs());
            return;
        default:
            ServerLog::debug("%s: ignored main %u sub %u", server_.name().c_str(), packet.main, packet.sub);
    }
}

// Sends the failure itself and returns true when the player may not enter. Both gold limits are
// inclusive: with a minimum of 1000 and a maximum of 5000, exactly 1000 and exactly 5000 get in. A
// maximum of 0 means no upper limit.
bool RoomService::refuseLogon(Connection& c, const Account& account) {
    const char* reason = nullptr;
    if (room_.refuseLogon) {
        reason = room_.refuseText.c_str();
    } else if (account.gold < room_.minScore) {
        reason = "您的金币不足，无法进入该房间";
    } else if (room_.maxScore > 0 && account.gold > room_.maxScore) {
        reason = "您的金币超过该房间的上限，请选择更高级的房间";
    }
    if (!reason) return false;
    c.send(wire::kMainGRLogon, wire::kSubGRLogonFailure, requestFailureRecord(3, reason));
    return true;
}

void RoomService::onLogon(Connection& c, ByteReader& r) {
    if (sessions_.count(c.id())) {
        // A second logon would orphan the first one's seat at its table.
        ServerLog::debug("%s: repeated room logon on connection %llu ignored", server_.name().c_str(),
                         static_cast<unsigned long long>(c.id()));
        return;
    }
    r.skip(11);
    const uint32_t userId = r.u32();
    // Upper case makes the comparison independent of how the client writes its digest; the stored
    // digest has to be in upper case for a match.
    const std::string digest = upperCase(r.ucs2(33));
    std::optional<Account> account = accounts_.findById(userId);
    // An unknown user and a wrong digest get the same answer, so the reply does not tell which of
    // the two failed.
    if (!account || account->digest != digest) {
        c.send(wire::kMainGRLogon, wire::kSubGRLogonFailure,
               requestFailureRecord(1, config_.roomWrongPasswordText.c_str()));
        return;
    }
    // The account's faults are set before the refusal check, so they already apply to a refusal as
    // well as to the later records.
    auto faults = config_.accountFaults.find(account->uin);
    if (faults != config_.accountFaults.end()) c.setFaults(faults->second);
    if (refuseLogon(c, *account)) return;
    // The earlier connection must go before the new session is made: evict writes its gold back
    // and frees its chair. Otherwise the same user could sit twice, and byUser_ would lead to only
    // one of the two.
    if (Connection* previous = connectionOf(userId); previous && previous != &c) evict(*previous);
    Session& session = sessions_[c.id()];
    session.userId = userId;
    byUser_[userId] = c.id();

    ByteWriter rights;
    rights.u32(0).u32(0);
    c.send(wire::kMainGRLogon, wire::kSubGRLogonSuccess, rights.take());
    sendRoomConfiguration(c);
    if (room_.match) {
        enrol(c, session, *account);
        return;
    }
    // Here the client completes its logon without a seat and is told to wait. The seat comes after
    // seatDelayMs through the same seat() that other logons call at once.
    if (room_.seatPending) {
        const SeatPlayer self = playerOf(*account);
        c.send(wire::kMainGRUser, wire::kSubGRUserEnter,
               userEnterRecord(self, kNoTable, kNoChair, kUserFree));
        c.send(wire::kMainGRLogon, wire::kSubGRLogonFinish, {});
        session.finishSent = true;
        c.send(wire::kMainGRUser, wire::kSubGRUserWaitDistribute, {});
        // The callback keeps the id and not the connection, which may close during the wait;
        // seat() looks it up again. The weak pointer covers the other case, that the service
        // itself is destroyed first.
        const Connection::Id id = c.id();
        std::weak_ptr<bool> alive = alive_;
        loop_.after(std::chrono::milliseconds{room_.seatDelayMs}, [this, alive, id] {
            if (alive.lock()) seat(id);
        });
        return;
    }
    seat(c.id());
}

// Used for a second logon of the same user and for kick. The seat is given up while the session is
// still registered, because noteLedger finds the table and chair through it. Once the session is
// erased, a later onDisconnected for this connection finds nothing left to do.
void RoomService::evict(Connection& c) {
    if (auto it = sessions_.find(c.id()); it != sessions_.end()) {
        leaveTable(it->second, kUserFree);
        leaveEnrolment(c.id());
        if (auto u = byUser_.find(it->second.userId); u != byUser_.end() && u->second == c.id())
            byUser_.erase(u);
        sessions_.erase(it);
    }
    c.send(
        wire::kMainCMSystem, wire::kSubCMSystemMessage,
        systemMessageRecord(wire::kSystemMessageCloseRoom | wire::kSystemMessageEject, config_.roomKickText));
    c.closeAfterFlush();
}

void RoomService::enrol(Connection& c, Session& s, const Account& account) {
    c.send(wire::kMainGRUser, wire::kSubGRUserEnter,
           userEnterRecord(playerOf(account), kNoTable, kNoChair, kUserFree));
    c.send(wire::kMainGRLogon, wire::kSubGRLogonFinish, {});
    s.finishSent = true;
    enrolled_.push_back(c.id());
    // The first player starts the countdown and later ones join it. With 30 seconds configured,
    // somebody who enrols 10 seconds after him waits only 20.
    if (enrolled_.size() == 1) {
        const auto wait = std::chrono::milliseconds{int64_t{room_.matchStartSeconds} * 1000};
        roundStartsAtMs_ = nowMs() + wait.count();
        if (wait.count() > 0) roundTimer_ = loop_.after(wait, [this] { startRound(); });
    }
    noticeEnrolment();
    // Covers a configured wait of 0: no timer was set, so the round starts right here. While a
    // timer is pending it alone starts the round, so the players cannot be seated twice.
    if (roundStartsAtMs_ <= nowMs() && !roundTimer_) startRound();
}

// Does nothing for a connection that is not enrolled, so evict and onDisconnected can call it
// without asking. When the last player leaves, the countdown is cancelled and the next one to
// enrol begins a full one.
void RoomService::leaveEnrolment(Connection::Id id) {
    auto it = std::find(enrolled_.begin(), enrolled_.end(), id);
    if (it == enrolled_.end()) return;
    enrolled_.erase(it);
    if (!enrolled_.empty()) {
        noticeEnrolment();  // the others see the count go down
    } else if (roundTimer_) {
        loop_.cancel(roundTimer_);
        roundTimer_ = 0;
    }
}

void RoomService::noticeEnrolment() {
    if (enrolled_.empty()) return;
    // The high half carries the seconds until the round starts, the low half the players enrolled.
    const int64_t left = std::max<int64_t>(roundStartsAtMs_ - nowMs(), 0);
    // Rounds up, so the clients see 0 only when the time is over: 1500 ms gives 2 seconds. The
    // caps keep each number inside its 16 bits; 2 seconds and 3 players become 2 << 16 | 3 =
    // 131075.
    const auto seconds = static_cast<uint32_t>(std::min<int64_t>((left + 999) / 1000, 0xFFFF));
    const auto players = static_cast<uint32_t>(std::min<size_t>(enrolled_.size(), 0xFFFF));
    ByteWriter w;
    w.u32(seconds << 16 | players);
    for (Connection::Id id : enrolled_) {
        if (Connection* c = server_.find(id))
            c->send(wire::kMainGRMatch, wire::kSubGRMatchEnrolCount, w.data());
    }
}

void RoomService::startRound() {
    roundTimer_ = 0;
    // The list is taken out before anybody is seated, so the loop runs over its own copy and the
    // next player to enrol counts as the first of a new round.
    const std::vector<Connection::Id> players = std::move(enrolled_);
    enrolled_.clear();
    for (Connection::Id id : players) seat(id);
}

void RoomService::sendRoomConfiguration(Connection& c) {
    c.send(wire::kMainGRConfig, wire::kSubGRConfigServer,
           serverConfigRecord(room_.tables, kChairsPerTable, 1));
    c.send(wire::kMainGRConfig, wire::kSubGRConfigFinish, {});
    ByteWriter online;
    // Counts the logged-on sessions, seated or not; the receiver is included because onLogon
    // creates his session before this call.
    online.u32(static_cast<uint32_t>(sessions_.size()));
    c.send(wire::kMainGRStatus, wire::kSubGRStatusOnlineCount, online.take());
}

// Returns the table's id, or -1 when no chair is free. Pass -1 as `except` to consider every
// table; a change of table passes the current one so that the player really moves.
int RoomService::chooseTable(int except) const {
    // Join players first so tables fill up; an empty table only when no other has a free chair.
    int empty = -1;
    for (const auto& table : tables_) {
        if (table->id() == except || table->freeChair() < 0) continue;
        if (table->humanCount() > 0) return table->id();
        if (empty < 0) empty = table->id();
    }
    return empty;
}

// Gives a logged-on connection its seat, at once, after the delay or at the start of a round.
// Connection and session are looked up anew, since either may have gone during a wait; then
// nothing happens. A full room is answered with a failure and the connection is closed.
void RoomService::seat(Connection::Id id) {
    Connection* c = server_.find(id);
    auto it = sessions_.find(id);
    if (!c || it == sessions_.end()) return;
    Session& s = it->second;
    if (s.table >= 0) return;  // seated meanwhile (a change of table during the wait)
    // Read again and not passed in, because the gold may have changed since the logon.
    std::optional<Account> account = accounts_.findById(s.userId);
    const int table = chooseTable(-1);
    if (!account || table < 0) {
        c->send(wire::kMainGRUser, wire::kSubGRUserRequestFailure,
                requestFailureRecord(4, "房间已满，请稍后再试"));
        c->closeAfterFlush();
        return;
    }
    sitAt(s, *account, static_cast<uint16_t>(table));
    // A direct logon is finished only now, after the users of the table have been sent. Waiting
    // and enrolled players had this message before, and finishSent keeps it from going out twice.
    if (!s.finishSent) c->send(wire::kMainGRLogon, wire::kSubGRLogonFinish, {});
    s.finishSent = true;
    c->send(wire::kMainGRUser, wire::kSubGRUserStatus,
            userStatusRecord(s.userId, static_cast<uint16_t>(s.table), static_cast<uint16_t>(s.chair),
                             kUserPlaying));
}

// The caller must have made sure that the table has a free chair and that the session has no seat.
// Table and chair are stored before noteLedger, which reads them from the session.
void RoomService::sitAt(Session& s, const Account& account, uint16_t table) {
    GameTable& t = *tables_[table];
    const int chair = t.freeChair();
    t.sit(static_cast<uint16_t>(chair), playerOf(account));
    s.table = table;
    s.chair = chair;
    noteLedger(*t.seats()[chair], true);
    // The newcomer gets the users seated so far, himself included, before the bots that his
    // arrival brings in are announced.
    if (Connection* c = connectionOf(s.userId)) sendTableUsers(*c, table);
    fillBots(table);  // announced to every human at the table, the newcomer too
    announceArrival(table, static_cast<uint16_t>(chair));
}

// Makes the seat's copy of the account. From here on the table changes this copy, and goldChanged,
// prizeChanged and leaveTable carry the changes back. A backpack without tickets counts as 0.
SeatPlayer RoomService::playerOf(const Account& account) {
    const auto items = accounts_.backpack(account.userId);
    const auto tickets = items.find(kPropPrizeTicket);
    return SeatPlayer{account.userId, account.gameId,        account.nickname,
                      account.faceId, account.gender,        account.memberOrder,
                      account.gold,   account.experience,    tickets == items.end() ? 0 : tickets->second,
                      false,          memberExpiry(account), Ledger{}};
}

// Worked out from today's date on each call and not stored. An account without a membership entry,
// or with member order 0, gets an empty date. It needs calendar time, so it does not use nowMs().
DateTime RoomService::memberExpiry(const Account& account) const {
    auto member = config_.members.find(account.uin);
    if (member == config_.members.end() || account.memberOrder == 0) return {};
    return localDayEnd(static_cast<int64_t>(std::time(nullptr)), member->second.memberDays);
}

void RoomService::sendTableUsers(Connection& c, uint16_t table) {
    const auto& seats = tables_[table]->seats();
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats[chair]) continue;
        c.send(wire::kMainGRUser, wire::kSubGRUserEnter,
               userEnterRecord(*seats[chair], table, chair, kUserPlaying));
    }
}

// Tells the other humans at the table, the enter record first so that the status refers to a user
// they know. The newcomer is left out, as he gets his own records elsewhere.
void RoomService::announceArrival(uint16_t table, uint16_t chair) {
    const auto& seats = tables_[table]->seats();
    const SeatPlayer& newcomer = *seats[chair];
    for (uint16_t other = 0; other < kChairsPerTable; ++other) {
        if (other == chair || !seats[other] || seats[other]->bot) continue;
        Connection* c = connectionOf(seats[other]->userId);
        if (!c) continue;
        c->send(wire::kMainGRUser, wire::kSubGRUserEnter,
                userEnterRecord(newcomer, table, chair, kUserPlaying));
        c->send(wire::kMainGRUser, wire::kSubGRUserStatus,
                userStatusRecord(newcomer.userId, table, chair, kUserPlaying));
    }
}

void RoomService::fillBots(uint16_t table) {
    GameTable& t = *tables_[table];
    // Stops at the configured number of bots or when the chairs run out. With 3 bots configured,
    // one human fills the table, and a second one has to go elsewhere.
    while (t.botCount() < room_.bots && t.freeChair() >= 0) {
        const int chair = t.freeChair();
        SeatPlayer bot;
        // The id follows from room, table and chair, so a bot that returns to the same chair has
        // the same id: room 2, table 3, chair 1 gives 900000 + 2000 + 12 + 1 = 902013.
        bot.userId =
            kBotUserIdBase + uint32_t{room_.serverId} * 1000u + table * 4u + static_cast<uint32_t>(chair);
        bot.gameId = bot.userId;
        bot.nickname = "渔夫" + std::to_string(table * 4 + chair + 1);
        bot.faceId = static_cast<uint16_t>(chair + 1);
        bot.gold = kBotGold;
        bot.bot = true;
        t.sit(static_cast<uint16_t>(chair), bot);
        announceArrival(table, static_cast<uint16_t>(chair));
    }
}

// The bots go with the last human. The fish and tick timers skip tables without humans, so bots
// left behind would only hold chairs.
void RoomService::removeBots(uint16_t table) {
    GameTable& t = *tables_[table];
    if (t.humanCount() > 0) return;
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (t.seats()[chair] && t.seats()[chair]->bot) t.leave(chair);
    }
}

// The one way out of a seat, for standing up, changing tables, eviction and disconnection. Without
// a seat it does nothing, so callers need not check. The leaver gets no record here; callers send
// him what fits their case.
void RoomService::leaveTable(Session& s, uint8_t status) {
    if (s.table < 0) return;
    const auto table = static_cast<uint16_t>(s.table);
    GameTable& t = *tables_[table];
    std::optional<SeatPlayer> player = t.leave(static_cast<uint16_t>(s.chair));
    if (player) {
        // The seat's gold is the current figure, so it is stored before the seat's data is
        // dropped.
        accounts_.setGold(player->userId, player->gold);
        noteLedger(*player, false);
        ServerLog::info("%s: user %u left with %lld gold (ledger %s)", server_.name().c_str(), player->userId,
                        static_cast<long long>(player->gold), player->ledger.balanced() ? "balanced" : "OFF");
    }
    // The leaver's chair is already empty, so the status reaches only the humans who stay.
    for (uint16_t other = 0; other < kChairsPerTable; ++other) {
        if (!t.seats()[other] || t.seats()[other]->bot) continue;
        if (Connection* c = connectionOf(t.seats()[other]->userId)) {
            c->send(wire::kMainGRUser, wire::kSubGRUserStatus,
                    userStatusRecord(s.userId, kNoTable, kNoChair, status));
        }
    }
    removeBots(table);
    flushTaskProgress(s);
    // Reset last, because noteLedger above still reads the old table and chair from the session.
    s.table = -1;
    s.chair = -1;
}

void RoomService::onDisconnected(Connection& c) {
    auto it = sessions_.find(c.id());
    if (it == sessions_.end()) return;
    leaveEnrolment(c.id());
    leaveTable(it->second, kUserFree);
    // The entry is removed only while it leads to this connection; one that belongs to a newer
    // logon of the same user must stay.
    if (auto u = byUser_.find(it->second.userId); u != byUser_.end() && u->second == c.id()) byUser_.erase(u);
    sessions_.erase(it);
}

bool RoomService::kick(uint32_t userId) {
    Connection* c = connectionOf(userId);
    if (!c) return false;
    evict(*c);
    return true;
}

void RoomService::onUserMessage(Connection& c, Session& s, uint16_t sub, ByteReader& r) {
    using namespace wire;
    switch (sub) {
        case kSubGRUserStandUp:
            return onStandUp(c, s);
        case kSubGRUserChairCutover:
            return onChangeTable(c, s);
        case kSubGRUserRequestChairInfo:
            return onChairUsers(c, r);
        case kSubGRUserRequestInfo:
            return onUserInfo(c, r);
        case kSubGRUserUseProperty:
            return onUseProperty(c, s, r);
        case kSubGRUserClaimPrize:
            // A claim always fails here, and no tickets are taken for it.
            c.send(kMainGRUser, kSubGRUserPrizeClaimFailed, {});
            return;
        case kSubGRUserQueryRoomTasks:
            return onRoomTasks(c, s);
        case kSubGRUserTakeRoomTaskAward:
            return onTakeRoomTaskAward(c, s, r);
        default:
            ServerLog::debug("%s: ignored user sub %u", server_.name().c_str(), sub);
    }
}

void RoomService::onStandUp(Connection& c, Session& s) {
    // Taken before leaveTable, which resets it to -1. The client is told the chair it has left,
    // together with no table.
    const uint16_t chair = static_cast<uint16_t>(s.chair < 0 ? kNoChair : s.chair);
    const uint32_t userId = s.userId;
    leaveTable(s, kUserFree);
    c.send(wire::kMainGRUser, wire::kSubGRUserStatus, userStatusRecord(userId, kNoTable, chair, kUserFree));
    // Standing up ends the connection as well; the session itself is erased later, in
    // onDisconnected.
    c.closeAfterFlush();
}

void RoomService::onChairUsers(Connection& c, ByteReader& r) {
    const uint16_t table = r.u16();
    const uint16_t chair = r.u16();
    if (r.shortRead() || table >= tables_.size()) return;
    const auto& seats = tables_[table]->seats();
    for (uint16_t k = 0; k < kChairsPerTable; ++k) {
        // kNoChair in the request asks for the whole table, and any other value for that single
        // chair. Empty chairs are passed over without an answer.
        if (seats[k] && (chair == kNoChair || chair == k)) {
            c.send(wire::kMainGRUser, wire::kSubGRUserEnter,
                   userEnterRecord(*seats[k], table, k, kUserPlaying));
        }
    }
}

void RoomService::onUserInfo(Connection& c, ByteReader& r) {
    // The id is read before the check because the reader reports a short packet only after the
    // read; the lookup's result is then dropped.
    const Session* other = sessionOf(r.u32());
    if (r.shortRead() || !other || other->table < 0) return;
    if (const auto& seat = tables_[other->table]->seats()[other->chair]) {
        c.send(wire::kMainGRUser, wire::kSubGRUserEnter,
               userEnterRecord(*seat, static_cast<uint16_t>(other->table),
                               static_cast<uint16_t>(other->chair), kUserPlaying));
    }
}

// The client is ready for the game. It gets status, scene, configuration and the players' gold
// first, and startGame comes last: only a started seat passes the check in deliver, and the
// records that follow need the configuration.
void RoomService::onGameOption(Connection& c, Session& s) {
    if (s.table < 0) return;
    GameTable& t = *tables_[s.table];
    c.send(wire::kMainGFFrame, wire::kSubGFGameStatus, gameStatusRecord(kGameStatusPlaying));
    c.send(wire::kMainGFFrame, wire::kSubGFGameScene, t.sceneRecord());
    c.send(wire::kMainGFGame, wire::kSubSGameConfig, t.configRecord(c.faults().overCapacityCounts));
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (const auto& seat = t.seats()[chair]) {
            c.send(wire::kMainGFGame, wire::kSubSUserGameInfo,
                   userGameInfoRecord(chair, seat->userId, static_cast<int32_t>(seat->prize), seat->gold));
        }
    }
    t.startGame(static_cast<uint16_t>(s.chair), nowMs());
}

void RoomService::onChangeTable(Connection& c, Session& s) {
    // Table and account are checked before the old seat is given up, so a failed change leaves the
    // player where he was.
    const int target = chooseTable(s.table);
    std::optional<Account> account = accounts_.findById(s.userId);
    if (target < 0 || !account) {
        c.send(wire::kMainGRUser, wire::kSubGRUserRequestFailure,
               requestFailureRecord(5, "没有空闲的座位，请稍后再试"));
        return;
    }
    leaveTable(s, kUserFree);
    account = accounts_.findById(s.userId);  // the gold just written back
    const auto table = static_cast<uint16_t>(target);
    GameTable& t = *tables_[table];
    // Still finds the chair that chooseTable saw: leaving the old table changes nothing at the
    // target.
    const int chair = t.freeChair();
    t.sit(static_cast<uint16_t>(chair), playerOf(*account));
    s.table = table;
    s.chair = chair;
    noteLedger(*t.seats()[chair], true);
    // Unlike on the first seating, the client learns its new place before it gets the users there.
    // The new table's scene and configuration follow when it sends the game option again.
    c.send(wire::kMainGRUser, wire::kSubGRUserStatus,
           userStatusRecord(s.userId, table, static_cast<uint16_t>(chair), kUserPlaying));
    sendTableUsers(c, table);
    fillBots(table);
    announceArrival(table, static_cast<uint16_t>(chair));
    c.send(wire::kMainGFFrame, wire::kSubGFGameStatus, gameStatusRecord(kGameStatusPlaying));
}

void RoomService::onUseProperty(Connection& c, Session& s, ByteReader& r) {
    const uint32_t userId = r.u32();
    const uint32_t propertyId = r.u32();
    // A player can use up only his own property; a request that names another user is dropped
    // without an answer.
    if (r.shortRead() || userId != s.userId) return;
    auto items = accounts_.backpack(userId);
    // A property missing from the backpack reads as 0 and takes the failure path, so count - 1
    // below cannot wrap around.
    const uint32_t count = items[propertyId];
    ByteWriter w;
    if (count == 0) {
        w.u32(userId).u32(propertyId).u32(0);
        c.send(wire::kMainGRUser, wire::kSubGRUserPropertyUseFailed, w.take());
        return;
    }
    accounts_.setPropertyCount(userId, propertyId, count - 1);
    w.u32(userId).u32(propertyId).u32(count - 1);
    c.send(wire::kMainGRUser, wire::kSubGRUserPropertyUsed, w.take());
}

void RoomService::onRoomTasks(Connection& c, Session& s) {
    // Progress held in the session is stored first, so the reply includes the latest shots and
    // catches.
    flushTaskProgress(s);
    c.send(wire::kMainGRUser, wire::kSubGRUserRoomTaskStatus,
           taskStatusRecords(tasks_, accounts_.taskStatus(s.userId), room_.serverId));
}

void RoomService::onTakeRoomTaskAward(Connection& c, Session& s, ByteReader& r) {
    r.u32();
    const uint32_t taskId = r.u32();
    const int32_t serverId = r.i32();
    // A task's progress may so far exist only in the session; without this step the stored rows
    // checked below could be out of date.
    flushTaskProgress(s);
    const auto rows = accounts_.taskStatus(s.userId);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TaskStatusRow& t) {
        return t.taskId == taskId && t.serverId == serverId;
    });
    const auto task = std::find_if(tasks_.begin(), tasks_.end(), [&](const TaskInfo& t) {
        return t.taskId == taskId && t.serverId == serverId;
    });
    // The award needs a known task with a finished row that has not been paid yet; anything else
    // gets the same failure.
    if (row == rows.end() || task == tasks_.end() || !row->finished || row->awarded) {
        c.send(wire::kMainGRUser, wire::kSubGRUserRequestFailure, requestFailureRecord(6, "任务尚未完成"));
        return;
    }
    TaskStatusRow done = *row;
    done.awarded = true;
    accounts_.setTaskStatus(s.userId, done);
    // The session's copy must be marked too. Otherwise the next flushTaskProgress would write the
    // unpaid row back over the stored one, and the award could be taken again.
    for (TaskStatusRow& cached : s.roomTasks) {
        if (cached.taskId == taskId && cached.serverId == serverId) cached = done;
    }
    // A seated player is paid through the table, so that his seat and ledger include the award.
    // Gold added only to the account would be overwritten by the seat's gold when he leaves.
    if (s.table >= 0) {
        tables_[s.table]->creditGold(static_cast<uint16_t>(s.chair), task->awardGold);
    } else {
        if (auto account = accounts_.findById(s.userId))
            accounts_.setGold(s.userId, account->gold + task->awardGold);
    }
    ByteWriter w;
    w.u32(s.userId).u32(taskId).i32(serverId).i64(task->awardGold);
    c.send(wire::kMainGRUser, wire::kSubGRUserRoomTaskAwardTaken, w.take());
}

// Stores two kinds of progress. Tasks of this room are kept in the session as whole rows and
// written as they stand; tasks with server id 0 get the shots and catches counted since the last
// flush added to their stored rows.
void RoomService::flushTaskProgress(Session& s) {
    for (const TaskStatusRow& row : s.roomTasks) accounts_.setTaskStatus(s.userId, row);
    if (s.shots == 0 && s.catches == 0) return;
    const auto rows = accounts_.taskStatus(s.userId);
    for (const TaskInfo& t : tasks_) {
        const uint32_t add = t.goal == TaskGoal::Shots     ? s.shots
                             : t.goal == TaskGoal::Catches ? s.catches
                                                           : 0;
        if (t.serverId != 0 || add == 0) continue;
        TaskStatusRow row{t.taskId, t.serverId, 0, false, false};
        for (const auto& existing : rows) {
            if (existing.taskId == t.taskId && existing.serverId == t.serverId) row = existing;
        }
        if (row.finished) continue;
        // Progress stops at the target: 95 of 100 plus 10 new shots gives 100, and the task is
        // finished.
        row.progress = std::min(row.progress + add, t.target);
        row.finished = row.progress >= t.target;
        accounts_.setTaskStatus(s.userId, row);
    }
    // Cleared once they are added, so that the next flush does not count them again.
    s.shots = 0;
    s.catches = 0;
}

// Fills the session's task rows on first use, from the stored row or from zero. The flag, and not
// an empty list, marks them as loaded, so a room without tasks does not ask the store at each
// shot.
void RoomService::loadRoomTasks(Session& s) {
    if (s.roomTasksLoaded) return;
    s.roomTasksLoaded = true;
    const auto rows = accounts_.taskStatus(s.userId);
    for (const TaskInfo& t : tasks_) {
        if (t.serverId != room_.serverId) continue;
        TaskStatusRow row{t.taskId, t.serverId, 0, false, false};
        for (const auto& existing : rows) {
            if (existing.taskId == t.taskId && existing.serverId == t.serverId) row = existing;
        }
        s.roomTasks.push_back(row);
    }
}

// Runs at each counted shot or catch and moves the matching unfinished tasks on by one. Steps
// short of the target stay in the session until the next flush; the step that reaches it, say 49
// to 50 of 50, is stored at once and reported to the player.
void RoomService::advanceRoomTasks(Session& s, TaskGoal goal) {
    loadRoomTasks(s);
    for (TaskStatusRow& row : s.roomTasks) {
        const auto task = std::find_if(tasks_.begin(), tasks_.end(), [&](const TaskInfo& t) {
            return t.taskId == row.taskId && t.serverId == row.serverId;
        });
        if (task == tasks_.end() || task->goal != goal || row.finished) continue;
        row.progress = std::min(row.progress + 1, task->target);
        if (row.progress < task->target) continue;
        row.finished = true;
        accounts_.setTaskStatus(s.userId, row);
        if (Connection* c = connectionOf(s.userId)) {
            ByteWriter w;
            w.u32(s.userId).u32(row.taskId).i32(row.serverId).zeros(32);
            c->send(wire::kMainGRUser, wire::kSubGRUserRoomTaskFinished, w.take());
        }
    }
}

// Records for bots, empty chairs and seats that have not started are dropped and not kept for
// later.
void RoomService::deliver(uint16_t table, uint16_t chair, uint16_t sub, const std::vector<uint8_t>& record) {
    const GameTable& t = *tables_[table];
    const auto& seat = t.seats()[chair];
    // Game records wait for the game option: before it the client has no configuration to read them by.
    if (!seat || seat->bot || !t.started(chair)) return;
    if (Connection* c = connectionOf(seat->userId)) c->send(wire::kMainGFGame, sub, record);
}

void RoomService::goldChanged(const SeatPlayer& player) {
    // Each change is stored as it happens, so the account keeps up with the seat while the player
    // is still at the table.
    accounts_.setGold(player.userId, player.gold);
    noteLedger(player, true);
}

// Keeps the latest ledger for each user, and the entry stays after he has left. Table and chair
// are updated only while his session has a seat, so otherwise the last known ones remain.
void RoomService::noteLedger(const SeatPlayer& player, bool seated) {
    LedgerEntry& entry = ledgers_[player.userId];
    entry.userId = player.userId;
    entry.serverId = room_.serverId;
    entry.seated = seated;
    entry.ledger = player.ledger;
    if (const Session* s = sessionOf(player.userId); s && s->table >= 0) {
        entry.table = s->table;
        entry.chair = s->chair;
    }
    ledgerChanged_ = true;
}

// Reading the flag clears it, so several changes between two calls are reported once. A second
// reader would miss what the first one has taken.
bool RoomService::takeLedgerChange() {
    const bool changed = ledgerChanged_;
    ledgerChanged_ = false;
    return changed;
}

void RoomService::prizeChanged(const SeatPlayer& player) {
    accounts_.setPropertyCount(player.userId, kPropPrizeTicket, player.prize);
    // A catch does not touch the seat's prize label: a property update shows the new count.
    const Session* s = sessionOf(player.userId);
    if (!s || s->table < 0) return;
    ByteWriter w;
    w.u32(player.userId).u16(1).u32(kPropPrizeTicket).u32(player.prize);
    // All humans at the table get the new count, the owner among them.
    for (const auto& seat : tables_[s->table]->seats()) {
        if (!seat || seat->bot) continue;
        if (Connection* c = connectionOf(seat->userId))
            c->send(wire::kMainGRUser, wire::kSubGRUserPropertyUpdate, w.data());
    }
}

void RoomService::shotCharged(const SeatPlayer& player) {
    if (Session* s = sessionOf(player.userId)) {
        // The shot counts twice over: in the session's total for the tasks with server id 0, and
        // at once for this room's own tasks. fishCaught does the same for catches.
        ++s->shots;
        advanceRoomTasks(*s, TaskGoal::Shots);
    }
}

void RoomService::fishCaught(const SeatPlayer& player) {
    if (Session* s = sessionOf(player.userId)) {
        ++s->catches;
        advanceRoomTasks(*s, TaskGoal::Catches);
    }
}

void RoomService::scheduleFish() {
    const int64_t now = nowMs();
    for (auto& table : tables_) {
        // A table without humans gets no new fish, as nobody would see them.
        if (table->humanCount() > 0) table->spawnFish(now);
    }
}

void RoomService::switchScene(uint16_t table) {
    // A table number out of range is ignored.
    if (table < tables_.size()) tables_[table]->switchScene(nowMs());
}

void RoomService::tickTables() {
    const int64_t now = nowMs();
    // One clock paces the bots of all tables, so they fire on the same tick. With ticks every 50
    // ms and a bot interval of 120 ms, a shot is due after 120 ms and falls on the tick at 150.
    const bool botsFire = room_.bots > 0 && now >= nextBotShotMs_;
    // Counted from now and not from the missed due time, so a late tick delays the next shots
    // instead of causing a burst. An interval shorter than a tick is raised to one.
    if (botsFire) nextBotShotMs_ = now + std::max<int64_t>(config_.botFireMs, kTickMs);
    for (auto& table : tables_) {
        if (table->humanCount() > 0) table->tick(now, botsFire);
    }
}

}  // namespace fishserver
