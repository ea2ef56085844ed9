/*
 * Serves the lobby side of the game: it logs accounts on, sends them the room, property and task
 * lists, and answers requests about profile, check-in, prizes, sales and tasks. onPacket passes a
 * logon to onLogon and looks up user service requests in serviceHandlers_. A successful logon
 * enters the connection in users_, which the task, kick and message requests check; the others
 * carry a user id and digest and are checked against the account store. Account changes are
 * written to the store at once, while rooms_ and tasks_ are set together by setRooms.
 */
#include "server/login/LoginService.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <span>

#include "server/transport/ByteWriter.h"
#include "server/transport/ServerLog.h"
#include "wire/Commands.h"

namespace fishserver {

namespace {

// A logon payload shorter than this is refused with code 2 before any field is read.
constexpr size_t kLogonRecordSize = 459;
// Result codes of the kicked-from-game notice.
constexpr int32_t kKickedFromRoom = 0;
constexpr int32_t kKickedNowhere = 1;
constexpr int32_t kKickedLoggedOnElsewhere = 2;
// The limit is tested before a block is read, so the last block may run past it.
constexpr size_t kMaxBlocksBytes = 16313;
// Prize-claim records that fit one packet after their count (28 bytes each).
constexpr size_t kMaxPrizeRecords = (kMaxPacketSize - kHeaderSize - 4) / 28;

// Claim times go out in UTC, while the membership expiry uses local time. The int64_t argument
// tells this overload from the one that takes a DateTime.
void writeDateTime(ByteWriter& w, int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    gmtime_r(&t, &parts);
    w.u16(static_cast<uint16_t>(parts.tm_year + 1900)).u16(static_cast<uint16_t>(parts.tm_mon + 1));
    w.u16(static_cast<uint16_t>(parts.tm_wday)).u16(static_cast<uint16_t>(parts.tm_mday));
    w.u16(static_cast<uint16_t>(parts.tm_hour)).u16(static_cast<uint16_t>(parts.tm_min));
    w.u16(static_cast<uint16_t>(parts.tm_sec)).u16(0);
}

}  // namespace

// Accepts hex digits in either case; onLogon has already turned the digest into upper case by
// then.
bool isDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// Digests are compared as plain strings, so both logon and authenticate bring the client's digest
// to upper case first. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The server takes its fault, dump and connection settings here, but opens no port until listen is
// called.
LoginService::LoginService(EventLoop& loop, const ServerConfig& config, AccountStore& accounts, Hooks hooks)
    : loop_(loop),
      config_(config),
      accounts_(accounts),
      hooks_(std::move(hooks)),
      server_(loop, "login", *this) {
    server_.setDefaultFaults(config.loginFaults);
    server_.setDumpPackets(config.dumpPackets);
    server_.setMaxConnections(config.maxConnections);
    // The default day number counts whole UTC days since the epoch, so with it a new check-in day
    // begins at midnight UTC, not at local midnight.
    if (!hooks_.today) hooks_.today = [] { return static_cast<int64_t>(std::time(nullptr) / 86400); };
    if (!hooks_.now) hooks_.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    using namespace wire;
    // A sub command missing from this table is logged and ignored by onPacket, so a new request
    // needs an entry here as well as its handler.
    serviceHandlers_ = {
        {kSubGPQueryIndividual, &LoginService::onQueryIndividual},
        {kSubGPModifyNickName, &LoginService::onModifyNickname},
        {kSubGPModifySystemFace, &LoginService::onModifyFace},
        {kSubGPModifyIndividual, &LoginService::onModifyIndividual},
        {kSubGPQueryCheckIn, &LoginService::onQueryCheckIn},
        {kSubGPWriteCheckIn, &LoginService::onWriteCheckIn},
        {kSubGPGetClaimPrizeRecords, &LoginService::onPrizeRecords},
        {kSubGPClaimPrize, &LoginService::onClaimPrize},
        {kSubGPPropertySell, &LoginService::onSellProperty},
        {kSubGPCheckDaySpecialOrder, &LoginService::onSpecialOrder},
        {kSubGPQueryUserTasksInfo, &LoginService::onQueryTasks},
        {kSubGPTakeUserTaskAward, &LoginService::onTakeTaskAward},
        {kSubGPQueryTaskAward, &LoginService::onQueryTaskAward},
        {kSubGPKickUserFromGame, &LoginService::onKick},
        {kSubGPGetSystemMessage, &LoginService::onSystemMessage},
    };
}

LoginService::~LoginService() {
    // The timer's callback holds this, so it must not outlive the service.
    if (noticeTimer_) loop_.cancel(noticeTimer_);
}

bool LoginService::listen() {
    if (!server_.listen(config_.host, config_.loginPort)) return false;
    server_.setHeartbeat(std::chrono::milliseconds{config_.heartbeatMs});
    // The timer starts only when there is at least one text, because noticeInTurn divides by the
    // number of texts.
    if (config_.systemMessageIntervalMs > 0 && !config_.systemMessages.empty()) {
        noticeTimer_ = loop_.every(std::chrono::milliseconds{config_.systemMessageIntervalMs},
                                   [this] { noticeInTurn(); });
    }
    return true;
}

// Rooms and tasks are replaced together, so the server list and the room tasks name the same
// server ids. Lists already sent to clients are not sent again.
void LoginService::setRooms(std::vector<RoomListing> rooms) {
    rooms_ = std::move(rooms);
    std::vector<uint16_t> ids;
    for (const auto& r : rooms_) ids.push_back(r.serverId);
    tasks_ = taskCatalogue(ids);
}

void LoginService::send(Connection& c, uint16_t sub, const std::vector<uint8_t>& record) {
    c.send(wire::kMainGPUserService, sub, record);
}

void LoginService::onPacket(Connection& c, const Packet& packet) {
    ByteReader r(packet.payload);
    if (packet.main == wire::kMainMBLogon && packet.sub == wire::kSubMBLogonVisitor) {
        if (packet.payload.size() < kLogonRecordSize) {
            c.send(wire::kMainMBLogon, wire::kSubMBLogonFailure, failureRecord(2, "登录数据不完整"));
            return;
        }
        onLogon(c, r);
        return;
    }
    if (packet.main == wire::kMainGPUserService) {
        // The handlers are member function pointers, and the reader they receive stands at the
        // start of the payload.
        auto it = serviceHandlers_.find(packet.sub);
        if (it != serviceHandlers_.end()) {
            (this->*(it->second))(c, r);
            return;
        }
    }
    ServerLog::debug("login: ignored main %u sub %u", packet.main, packet.sub);
}

void LoginService::onDisconnected(Connection& c) {
    // Forgets the logon, so a later request can't be matched to this connection. Erasing an id
    // that never logged on, or that dropEarlierLogons has removed, does nothing.
    users_.erase(c.id());
}

// The reads follow the order of the record, so the skipped bytes must stay skipped for the
// nickname to be read from its place. The steps after admit have an order too: membership is
// applied before the reply is built, so that it shows the new member order.
void LoginService::onLogon(Connection& c, ByteReader& r) {
    r.skip(9);
    const std::string uin = r.ucs2(64);
    const std::string digest = upperCase(r.ucs2(33));
    r.skip(66);
    const std::string nickname = r.ucs2(32);
    auto faults = config_.accountFaults.find(uin);
    // Set before the account is checked, so the account's own faults are in place for a refusal as
    // well.
    if (faults != config_.accountFaults.end()) c.setFaults(faults->second);
    std::optional<Account> account = admit(c, uin, digest, nickname);
    if (!account) return;
    applyMembership(*account);
    dropEarlierLogons(c, account->userId);
    // Replaces any earlier entry of this connection, so a second logon on it may change the user
    // and starts the notices again from the first text.
    users_[c.id()] = LobbyUser{account->userId, 0};
    const LogonExtras extras{prizeTickets(account->userId), memberExpiry(*account)};
    c.send(wire::kMainMBLogon, wire::kSubMBLogonSuccess, logonSuccessRecord(*account, extras));
    sendLists(c);
    sendNotices(c);
}

// Returns the account to log on, or sends the refusal itself and returns nothing, so the caller
// must not answer again. An unknown uin is no error: it creates an account with the digest it came
// with, which later logons must then match.
std::optional<Account> LoginService::admit(Connection& c, const std::string& uin, const std::string& digest,
                                           std::string nickname) {
    const auto refuse = [&c](int32_t code, const std::string& text) {
        c.send(wire::kMainMBLogon, wire::kSubMBLogonFailure, failureRecord(code, text));
        return std::nullopt;
    };
    if (uin.empty() || !isDigest(digest)) return refuse(3, "账号或密码格式错误");
    // Tested before the store is asked, so a refused uin gets its configured text whatever its
    // password and never has an account created here.
    if (auto refused = config_.refusedAccounts.find(uin); refused != config_.refusedAccounts.end()) {
        ServerLog::info("login: refused uin \"%s\"", uin.c_str());
        return refuse(5, refused->second);
    }
    std::optional<Account> account = accounts_.findByUin(uin);
    if (account && account->digest != digest) {
        ServerLog::info("login: wrong password for uin \"%s\"", uin.c_str());
        return refuse(1, config_.wrongPasswordText);
    }
    if (account) return account;
    // This default is for new accounts only; an existing account has returned above and keeps its
    // stored nickname.
    if (nickname.empty()) nickname = "游客";
    account = accounts_.create(uin, digest, nickname, config_.startGold);
    if (!account) return refuse(4, "创建账号失败，请稍后再试");
    if (config_.startTickets > 0)
        accounts_.setPropertyCount(account->userId, kPropPrizeTicket, config_.startTickets);
    ServerLog::info("login: new account %u for uin \"%s\"", account->userId, uin.c_str());
    return account;
}

void LoginService::applyMembership(Account& account) {
    auto member = config_.members.find(account.uin);
    // An account without a configured membership keeps the member order in its row. When the order
    // is already equal the store is not written.
    if (member == config_.members.end() || member->second.memberOrder == account.memberOrder) return;
    account.memberOrder = member->second.memberOrder;
    accounts_.setMemberOrder(account.userId, account.memberOrder);  // the rooms show it too
}

// Without a configured membership the date is all zero. Otherwise the days count from the current
// day at each call: with 0 days it is the last second of today.
DateTime LoginService::memberExpiry(const Account& account) {
    auto member = config_.members.find(account.uin);
    if (member == config_.members.end()) return {};
    return localDayEnd(hooks_.now(), member->second.memberDays);
}

// Ends the user's other logons, so that one connection per user remains. An empty
// duplicateLogonText turns this off and lets several connections of one user stay.
void LoginService::dropEarlierLogons(Connection& c, uint32_t userId) {
    if (config_.duplicateLogonText.empty()) return;
    // The ids are collected first because erasing from users_ inside the loop over it would
    // invalidate the loop's iterator.
    std::vector<Connection::Id> earlier;
    for (const auto& [id, user] : users_) {
        if (id != c.id() && user.userId == userId) earlier.push_back(id);
    }
    for (Connection::Id id : earlier) {
        users_.erase(id);  // closing may report the disconnection at once
        Connection* other = server_.find(id);
        if (!other) continue;
        ServerLog::info("login: user %u logged on again, connection %llu dropped", userId,
                        static_cast<unsigned long long>(id));
        send(*other, wire::kSubGPKickedFromGame, kickedRecord(userId, kKickedLoggedOnElsewhere));
        send(*other, wire::kSubGPSystemMessage, systemMessageRecord(0, config_.duplicateLogonText));
        // Closes after the flush, so that the notice and its text can still go out.
        other->closeAfterFlush();
    }
}

void LoginService::sendLists(Connection& c) {
    using namespace wire;
    c.send(kMainMBServerList, kSubMBListKinds, gameKindRecords(config_.gameKindId, config_.matchKindId));
    c.send(kMainMBServerList, kSubMBListServers, serverListRecords(rooms_));
    c.send(kMainMBServerList, kSubMBListProperties, propertyRecords());
    c.send(kMainMBServerList, kSubMBListTasks, taskRecords(tasks_));
    // The empty finish packet must come last, after the four lists.
    c.send(kMainMBServerList, kSubMBListFinish, {});
}

void LoginService::sendNotices(Connection& c) {
    for (const std::string& text : config_.systemMessages)
        send(c, wire::kSubGPSystemMessage, systemMessageRecord(0, text));
}

// Gives each logged-on user the next text in turn, where sendNotices sends them all at once. The
// position is kept per user: with 3 texts it goes 0, 1, 2 and back to 0, whenever the user logged
// on.
void LoginService::noticeInTurn() {
    const auto& texts = config_.systemMessages;
    for (auto& [id, user] : users_) {
        Connection* c = server_.find(id);
        if (!c) continue;
        send(*c, wire::kSubGPSystemMessage, systemMessageRecord(0, texts[user.nextNotice % texts.size()]));
        user.nextNotice = (user.nextNotice + 1) % texts.size();
    }
}

uint32_t LoginService::prizeTickets(uint32_t userId) {
    const auto items = accounts_.backpack(userId);
    auto it = items.find(kPropPrizeTicket);
    // A user whose backpack has no ticket entry counts as having 0 tickets.
    return it == items.end() ? 0 : it->second;
}

// Checks the id and digest carried by the request itself and does not look at users_, so it needs
// no logon on this connection. On failure it has already sent code 10, so the handlers just
// return.
std::optional<Account> LoginService::authenticate(Connection& c, uint32_t userId, const std::string& digest) {
    std::optional<Account> account = accounts_.findById(userId);
    if (!account || account->digest != upperCase(digest)) {
        ServerLog::info("login: request with a bad user id or password on connection %llu",
                        static_cast<unsigned long long>(c.id()));
        operationFailed(c, 10, "用户验证失败，请重新登录");
        return std::nullopt;
    }
    return account;
}

// Ties the request to the logon of this connection: the user id in it must be the one entered in
// users_. Unlike authenticate it sends nothing on failure, so the caller decides whether to
// answer.
std::optional<Account> LoginService::loggedOnUser(Connection& c, uint32_t userId) {
    auto it = users_.find(c.id());
    if (it == users_.end() || it->second.userId != userId) {
        ServerLog::info("login: request for user %u from a connection not logged on as that user", userId);
        return std::nullopt;
    }
    return accounts_.findById(userId);
}

void LoginService::operationFailed(Connection& c, int32_t code, const std::string& text) {
    send(c, wire::kSubGPOperateFailure, failureRecord(code, text));
}

void LoginService::operationDone(Connection& c, const std::string& text) {
    // Success uses the same layout as a failure, with code 0; the sub command tells them apart.
    send(c, wire::kSubGPOperateSuccess, failureRecord(0, text));
}

void LoginService::onQueryIndividual(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    auto account = authenticate(c, userId, r.ucs2(33));
    if (!account) return;
    send(c, wire::kSubGPIndividualData,
         individualRecord(*account, prizeTickets(userId), accounts_.details(userId)));
}

// Returns the text to show the user, or an empty string if the nickname may be used. The length is
// counted in UCS-2 units, not UTF-8 bytes, so two Chinese characters, 6 bytes, are long enough.
std::string LoginService::nicknameProblem(const std::string& nickname, uint32_t userId) {
    const std::u16string units = utf8ToUcs2(nickname);
    if (units.size() < 2 || units.size() > 16) return "昵称长度须为2到16个字符";
    for (char16_t u : units) {
        if (u < 0x20 || u == 0x7F || u == u'?') return "昵称含有不允许的字符";
    }
    // Catches names made up of ordinary spaces, which pass the character test above since 0x20 is
    // allowed.
    if (nickname.find_first_not_of(' ') == std::string::npos) return "昵称不能全为空格";
    if (accounts_.nicknameTaken(nickname, userId)) return "昵称已被使用";
    return {};
}

void LoginService::onModifyNickname(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const std::string digest = r.ucs2(33);
    // All fields are read before the checks, in the order they have in the request.
    const std::string nickname = r.ucs2(32);
    if (!authenticate(c, userId, digest)) return;
    const std::string problem = nicknameProblem(nickname, userId);
    if (!problem.empty()) {
        operationFailed(c, 20, problem);
        return;
    }
    accounts_.setNickname(userId, nickname);
    operationDone(c, "昵称修改成功");
}

void LoginService::onModifyFace(Connection& c, ByteReader& r) {
    const uint16_t faceId = r.u16();
    const uint32_t userId = r.u32();
    if (!authenticate(c, userId, r.ucs2(33))) return;
    accounts_.setFace(userId, faceId);
    ByteWriter w;
    // The reply repeats the new face and the user id and takes the place of the general success
    // message.
    w.u16(faceId).u32(userId);
    send(c, wire::kSubGPFaceChanged, w.take());
}

// Reads a list of blocks, each with a byte size, a type and a text, and collects them before
// anything is stored. If two blocks have the same type, the later one wins.
void LoginService::onModifyIndividual(Connection& c, ByteReader& r) {
    r.skip(1);
    const uint32_t userId = r.u32();
    if (!authenticate(c, userId, r.ucs2(33))) return;
    std::map<uint16_t, std::string> updates;
    size_t consumed = 0;
    while (r.remaining() >= 4 && consumed < kMaxBlocksBytes) {
        const uint16_t size = r.u16();
        const uint16_t type = r.u16();
        // Type 0 or a size beyond the remaining bytes ends the list without an error; the blocks
        // read so far are still applied.
        if (type == 0 || size > r.remaining()) break;
        // Cuts the text to the capacity of its type: 80 bytes of type 3 are 40 units, of which 32
        // are read. An unknown type gives 0 units and is dropped.
        const size_t units = std::min<size_t>(size / 2, detailUnits(type));
        // Takes the whole block out of the main reader even if its text is cut or dropped, so the
        // next block header is read from the right place.
        ByteReader block(r.bytes(size));
        if (units > 0) updates[type] = block.ucs2(units);
        consumed += 4u + size;
    }
    // The nickname is checked before any detail is saved, so a bad one leaves the whole profile
    // unchanged.
    if (auto nick = updates.find(1); nick != updates.end()) {
        const std::string problem = nicknameProblem(nick->second, userId);
        if (!problem.empty()) {
            operationFailed(c, 20, problem);
            return;
        }
        accounts_.setNickname(userId, nick->second);
        // Removed so that the loop below doesn't store the nickname as a detail too.
        updates.erase(nick);
    }
    for (const auto& [type, text] : updates) accounts_.setDetail(userId, type, text);
    operationDone(c, "资料修改成功");
}

void LoginService::onQueryCheckIn(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    auto account = authenticate(c, userId, r.ucs2(33));
    if (!account) return;
    const int64_t today = hooks_.today();
    ByteWriter w;
    // The flag is 1 if today's check-in is done. The streak is the stored one, so after a missed
    // day it still shows the old run until the next check-in.
    w.u8(account->lastCheckInDay == today ? 1 : 0).u32(account->checkInStreak).i64(config_.checkInGold);
    send(c, wire::kSubGPCheckInState, w.take());
}

// Pays the daily gold at most once per day number. A repeat still gets a full reply, with code 1
// and the gold unchanged.
void LoginService::onWriteCheckIn(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    auto account = authenticate(c, userId, r.ucs2(33));
    if (!account) return;
    const int64_t today = hooks_.today();
    int32_t code = 1;  // already checked in today
    if (account->lastCheckInDay != today) {
        code = 0;
        // If the last check-in was day 100 with a streak of 4, day 101 gives 5, while day 103
        // starts again at 1.
        const uint32_t streak = account->lastCheckInDay == today - 1 ? account->checkInStreak + 1 : 1;
        account->gold += config_.checkInGold;
        accounts_.setGold(userId, account->gold);
        accounts_.setCheckIn(userId, today, streak);
        for (const TaskInfo& t : tasks_) {
            if (t.goal == TaskGoal::CheckIns)
                accounts_.setTaskStatus(userId, {t.taskId, t.serverId, 1, true, false});
        }
    }
    applyMembership(*account);
    send(c, wire::kSubGPCheckInWritten,
         checkInWrittenRecord(code, account->gold, account->memberOrder, memberExpiry(*account)));
}

void LoginService::onPrizeRecords(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    if (!authenticate(c, userId, r.ucs2(33))) return;
    const auto claims = accounts_.prizeClaims(userId);
    // The newest records only: a count beyond what the packet holds would not match its bytes.
    const size_t first = claims.size() > kMaxPrizeRecords ? claims.size() - kMaxPrizeRecords : 0;
    ByteWriter w;
    // The count must equal the number of records that follow, so both use first: with room for 3
    // and 5 claims, first is 2 and the count 3.
    w.u32(static_cast<uint32_t>(claims.size() - first));
    for (const PrizeClaimRow& claim : std::span(claims).subspan(first)) {
        // These three fields take 12 bytes and the date 16, the 28 on which kMaxPrizeRecords is
        // based; a new field must change that number too.
        w.u32(claim.propertyId).u32(claim.count).u32(1);
        writeDateTime(w, claim.claimedAt);
    }
    send(c, wire::kSubGPClaimPrizeRecords, w.take());
}

void LoginService::onClaimPrize(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const uint32_t propertyId = r.u32();
    const uint32_t count = r.u32();
    if (!authenticate(c, userId, r.ucs2(33))) return;
    const PropertyInfo* prize = findProperty(propertyId);
    const uint32_t tickets = prizeTickets(userId);
    // Multiplied in 64 bits, so that a large count can't wrap round to a small cost. Three of
    // property 301 cost 3 * 100 = 300 tickets.
    const uint64_t cost = prize ? uint64_t{prize->ticketPrice} * count : 0;
    // A ticket price of 0 means the property can't be claimed. This also rules out the tickets
    // themselves, so the two count updates below never touch the same property.
    if (!prize || prize->ticketPrice == 0 || count == 0 || count > 1000 || cost > tickets) {
        send(c, wire::kSubGPPrizeClaimFailed, {});
        return;
    }
    auto items = accounts_.backpack(userId);
    const uint32_t newCount = items[propertyId] + count;
    // Can't go below zero, because a cost above the tickets was refused above.
    const auto newTickets = static_cast<uint32_t>(tickets - cost);
    accounts_.setPropertyCount(userId, propertyId, newCount);
    accounts_.setPropertyCount(userId, kPropPrizeTicket, newTickets);
    accounts_.addPrizeClaim(userId, {propertyId, count, static_cast<int64_t>(std::time(nullptr))});
    ByteWriter w;
    w.u32(propertyId).u32(newCount).u32(newTickets);
    send(c, wire::kSubGPPrizeClaimed, w.take());
}

void LoginService::onSellProperty(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const uint32_t propertyId = r.u32();
    const uint32_t count = r.u32();
    auto account = authenticate(c, userId, r.ucs2(33));
    if (!account) return;
    const PropertyInfo* property = findProperty(propertyId);
    auto items = accounts_.backpack(userId);
    // The lookup adds a zero entry to this local copy if the user lacks the property, so a sale of
    // something not owned fails here. Prize tickets have no gold price and can't be sold.
    if (!property || property->goldPrice <= 0 || count == 0 || items[propertyId] < count) {
        send(c, wire::kSubGPPropertySellFailed, failureRecord(30, "道具数量不足，无法出售"));
        return;
    }
    // Halves the price before multiplying, so an odd price would lose its half for each piece. Two
    // of property 301 give 10000 / 2 * 2 = 10000 gold.
    const int64_t gained = property->goldPrice / 2 * count;
    const uint32_t left = items[propertyId] - count;
    accounts_.setPropertyCount(userId, propertyId, left);
    accounts_.setGold(userId, account->gold + gained);
    ByteWriter w;
    w.u32(userId).u32(propertyId).u32(left).i64(gained);
    send(c, wire::kSubGPPropertySold, w.take());
}

void LoginService::onSpecialOrder(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const int32_t kind = r.i32();
    auto account = loggedOnUser(c, userId);
    // A connection not logged on as this user gets no answer, only a log line.
    if (!account) return;
    ByteWriter w;
    // Repeats the kind from the request, followed by a zero and the stored gold and member order;
    // nothing is changed.
    w.i32(kind).i32(0).i64(account->gold).u8(account->memberOrder);
    send(c, wire::kSubGPSpecialOrderResult, w.take());
}

void LoginService::onQueryTasks(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const int32_t serverId = r.i32();
    if (!loggedOnUser(c, userId)) {
        send(c, wire::kSubGPTaskStatusFailed, {});
        return;
    }
    // Server id 0 asks for the lobby tasks, another id for the tasks of that room. An id without
    // tasks gives an empty record list, not a failure.
    send(c, wire::kSubGPTaskStatus, taskStatusRecords(tasks_, accounts_.taskStatus(userId), serverId));
}

// Pays a finished task once. The task must be in the current catalogue, and its stored row must be
// finished and not yet awarded.
void LoginService::onTakeTaskAward(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const uint32_t taskId = r.u32();
    const int32_t serverId = r.i32();
    auto account = loggedOnUser(c, userId);
    const auto task = std::find_if(tasks_.begin(), tasks_.end(), [&](const TaskInfo& t) {
        // Both ids must match, since each room has its own task 11 and 12 with its own progress.
        return t.taskId == taskId && t.serverId == serverId;
    });
    if (!account || task == tasks_.end()) {
        send(c, wire::kSubGPTaskAwardTakeFailed, {});
        return;
    }
    const auto rows = accounts_.taskStatus(userId);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TaskStatusRow& s) {
        return s.taskId == taskId && s.serverId == serverId;
    });
    if (row == rows.end() || !row->finished || row->awarded) {
        send(c, wire::kSubGPTaskAwardTakeFailed, {});
        return;
    }
    // Copies the row so that its progress is kept when the awarded flag is written back.
    TaskStatusRow done = *row;
    done.awarded = true;
    accounts_.setTaskStatus(userId, done);
    accounts_.setGold(userId, account->gold + task->awardGold);
    ByteWriter w;
    w.u32(taskId).i32(serverId);
    send(c, wire::kSubGPTaskAwardTaken, w.take());
}

void LoginService::onQueryTaskAward(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    const int32_t value = r.i32();
    if (!loggedOnUser(c, userId)) {
        send(c, wire::kSubGPTaskAwardQueryFailed, {});
        return;
    }
    // Our layout: the value asked for, then the finished lobby tasks whose award waits.
    const auto rows = accounts_.taskStatus(userId);
    ByteWriter w;
    w.i32(value);
    const size_t countAt = w.size();
    // Holds the place of the count, which is known only after the loop and is patched in at the
    // end.
    w.u32(0);
    uint32_t count = 0;
    for (const TaskStatusRow& row : rows) {
        if (row.serverId != 0 || !row.finished || row.awarded) continue;
        for (const TaskInfo& t : tasks_) {
            // The award comes from the catalogue, not the stored row, so a row whose task is no
            // longer listed is left out and not counted.
            if (t.taskId == row.taskId && t.serverId == 0) {
                w.u32(t.taskId).i64(t.awardGold);
                ++count;
            }
        }
    }
    w.patchU32(countAt, count);
    send(c, wire::kSubGPTaskAwardQueryResult, w.take());
}

void LoginService::onKick(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    if (!loggedOnUser(c, userId)) return;
    // The hook may be unset; the user then counts as being in no room. The reply goes to the
    // connection that asked, which stays logged on to the lobby.
    const bool wasInRoom = hooks_.kickFromRooms && hooks_.kickFromRooms(userId);
    send(c, wire::kSubGPKickedFromGame, kickedRecord(userId, wasInRoom ? kKickedFromRoom : kKickedNowhere));
}

void LoginService::onSystemMessage(Connection& c, ByteReader& r) {
    const uint32_t userId = r.u32();
    if (!loggedOnUser(c, userId)) return;
    // Sends the full set again, as at logon, without moving the user's place in the timed notices.
    sendNotices(c);
}

}  // namespace fishserver
