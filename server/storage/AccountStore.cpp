#include "server/storage/AccountStore.h"

#include <sqlite3.h>

#include "server/storage/SqlStatement.h"
#include "server/transport/ServerLog.h"

namespace fishserver {

namespace {

constexpr uint32_t kFirstUserId = 10001;
constexpr uint32_t kGameIdOffset = 100000;

constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " user_id INTEGER PRIMARY KEY, uin TEXT UNIQUE NOT NULL, digest TEXT NOT NULL, game_id INTEGER NOT NULL,"
    " nickname TEXT NOT NULL, face_id INTEGER NOT NULL DEFAULT 0, gender INTEGER NOT NULL DEFAULT 0,"
    " gold INTEGER NOT NULL, experience INTEGER NOT NULL DEFAULT 0, member_order INTEGER NOT NULL DEFAULT 0,"
    " checkin_day INTEGER NOT NULL DEFAULT -1, checkin_streak INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS backpack (user_id INTEGER NOT NULL, property_id INTEGER NOT NULL,"
    " count INTEGER NOT NULL, PRIMARY KEY (user_id, property_id))",
    "CREATE TABLE IF NOT EXISTS details (user_id INTEGER NOT NULL, type INTEGER NOT NULL, text TEXT NOT NULL,"
    " PRIMARY KEY (user_id, type))",
    "CREATE TABLE IF NOT EXISTS task_status (user_id INTEGER NOT NULL, task_id INTEGER NOT NULL,"
    " server_id INTEGER NOT NULL, progress INTEGER NOT NULL, finished INTEGER NOT NULL, awarded INTEGER NOT "
    "NULL,"
    " PRIMARY KEY (user_id, task_id, server_id))",
    "CREATE TABLE IF NOT EXISTS prize_claims (user_id INTEGER NOT NULL, property_id INTEGER NOT NULL,"
    " count INTEGER NOT NULL, claimed_at INTEGER NOT NULL)",
};

constexpr const char* kAccountColumns =
    "SELECT user_id, uin, digest, game_id, nickname, face_id, gender, gold, experience, member_order,"
    " checkin_day, checkin_streak FROM accounts ";

Account readAccount(const SqlStatement& row) {
    Account a;
    a.userId = static_cast<uint32_t>(row.integer(0));
    a.uin = row.text(1);
    a.digest = row.text(2);
    a.gameId = static_cast<uint32_t>(row.integer(3));
    a.nickname = row.text(4);
    a.faceId = static_cast<uint16_t>(row.integer(5));
    a.gender = static_cast<uint8_t>(row.integer(6));
    a.gold = row.integer(7);
    a.experience = static_cast<uint32_t>(row.integer(8));
    a.memberOrder = static_cast<uint8_t>(row.integer(9));
    a.lastCheckInDay = row.integer(10);
    a.checkInStreak = static_cast<uint32_t>(row.integer(11));
    return a;
}

}  // namespace

AccountStore::~AccountStore() {
    if (db_) sqlite3_close(db_);
}

bool AccountStore::open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        ServerLog::error("accounts: cannot open \"%s\": %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "?");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // The write-ahead log keeps one commit per score change cheap.
    if (path != ":memory:") {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    for (const char* sql : kSchema) {
        if (!exec(sql)) return false;
    }
    return true;
}

bool AccountStore::exec(const char* sql) {
    return SqlStatement(db_, sql).run();
}

std::optional<Account> AccountStore::findOne(const char* where, int64_t id, const std::string* text) {
    SqlStatement query(db_, std::string(kAccountColumns) + where);
    if (text) {
        query.bind(1, *text);
    } else {
        query.bind(1, id);
    }
    if (!query.step()) return std::nullopt;
    return readAccount(query);
}

std::optional<Account> AccountStore::findByUin(const std::string& uin) {
    return findOne("WHERE uin = ?1", 0, &uin);
}

std::optional<Account> AccountStore::findById(uint32_t userId) {
    return findOne("WHERE user_id = ?1", userId, nullptr);
}

std::optional<Account> AccountStore::create(const std::string& uin, const std::string& digest,
                                            const std::string& nickname, int64_t gold) {
    SqlStatement next(db_, "SELECT COALESCE(MAX(user_id) + 1, ?1) FROM accounts");
    next.bind(1, int64_t{kFirstUserId});
    if (!next.step()) return std::nullopt;
    const auto userId = static_cast<uint32_t>(next.integer(0));
    SqlStatement insert(db_,
                        "INSERT INTO accounts (user_id, uin, digest, game_id, nickname, gold)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, int64_t{userId}).bind(2, uin).bind(3, digest).bind(4, int64_t{userId + kGameIdOffset});
    insert.bind(5, nickname).bind(6, gold);
    if (!insert.run()) return std::nullopt;
    return findById(userId);
}

bool AccountStore::nicknameTaken(const std::string& nickname, uint32_t exceptUserId) {
    SqlStatement query(db_, "SELECT 1 FROM accounts WHERE nickname = ?1 AND user_id <> ?2");
    query.bind(1, nickname).bind(2, int64_t{exceptUserId});
    return query.step();
}

bool AccountStore::setGold(uint32_t userId, int64_t gold) {
    return SqlStatement(db_, "UPDATE accounts SET gold = ?2 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, gold)
        .run();
}

bool AccountStore::setNickname(uint32_t userId, const std::string& nickname) {
    return SqlStatement(db_, "UPDATE accounts SET nickname = ?2 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, nickname)
        .run();
}

bool AccountStore::setFace(uint32_t userId, uint16_t faceId) {
    return SqlStatement(db_, "UPDATE accounts SET face_id = ?2 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{faceId})
        .run();
}

bool AccountStore::setCheckIn(uint32_t userId, int64_t day, uint32_t streak) {
    return SqlStatement(db_, "UPDATE accounts SET checkin_day = ?2, checkin_streak = ?3 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, day)
        .bind(3, int64_t{streak})
        .run();
}

bool AccountStore::setExperience(uint32_t userId, uint32_t experience) {
    return SqlStatement(db_, "UPDATE accounts SET experience = ?2 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{experience})
        .run();
}

bool AccountStore::setMemberOrder(uint32_t userId, uint8_t memberOrder) {
    return SqlStatement(db_, "UPDATE accounts SET member_order = ?2 WHERE user_id = ?1")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{memberOrder})
        .run();
}

std::map<uint32_t, uint32_t> AccountStore::backpack(uint32_t userId) {
    std::map<uint32_t, uint32_t> items;
    SqlStatement query(db_,
                       "SELECT property_id, count FROM backpack WHERE user_id = ?1 ORDER BY property_id");
    query.bind(1, int64_t{userId});
    while (query.step())
        items[static_cast<uint32_t>(query.integer(0))] = static_cast<uint32_t>(query.integer(1));
    return items;
}

bool AccountStore::setPropertyCount(uint32_t userId, uint32_t propertyId, uint32_t count) {
    return SqlStatement(db_,
                        "INSERT INTO backpack (user_id, property_id, count) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT (user_id, property_id) DO UPDATE SET count = excluded.count")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{propertyId})
        .bind(3, int64_t{count})
        .run();
}

std::map<uint16_t, std::string> AccountStore::details(uint32_t userId) {
    std::map<uint16_t, std::string> items;
    SqlStatement query(db_, "SELECT type, text FROM details WHERE user_id = ?1 ORDER BY type");
    query.bind(1, int64_t{userId});
    while (query.step()) items[static_cast<uint16_t>(query.integer(0))] = query.text(1);
    return items;
}

bool AccountStore::setDetail(uint32_t userId, uint16_t type, const std::string& text) {
    return SqlStatement(db_,
                        "INSERT INTO details (user_id, type, text) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT (user_id, type) DO UPDATE SET text = excluded.text")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{type})
        .bind(3, text)
        .run();
}

std::vector<TaskStatusRow> AccountStore::taskStatus(uint32_t userId) {
    std::vector<TaskStatusRow> rows;
    SqlStatement query(
        db_,
        "SELECT task_id, server_id, progress, finished, awarded FROM task_status WHERE user_id = ?1"
        " ORDER BY task_id, server_id");
    query.bind(1, int64_t{userId});
    while (query.step()) {
        rows.push_back(TaskStatusRow{
            static_cast<uint32_t>(query.integer(0)), static_cast<int32_t>(query.integer(1)),
            static_cast<uint32_t>(query.integer(2)), query.integer(3) != 0, query.integer(4) != 0});
    }
    return rows;
}

bool AccountStore::setTaskStatus(uint32_t userId, const TaskStatusRow& row) {
    return SqlStatement(
               db_,
               "INSERT INTO task_status (user_id, task_id, server_id, progress, finished, awarded)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (user_id, task_id, server_id) DO UPDATE SET"
               " progress = excluded.progress, finished = excluded.finished, awarded = excluded.awarded")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{row.taskId})
        .bind(3, int64_t{row.serverId})
        .bind(4, int64_t{row.progress})
        .bind(5, int64_t{row.finished})
        .bind(6, int64_t{row.awarded})
        .run();
}

std::vector<PrizeClaimRow> AccountStore::prizeClaims(uint32_t userId) {
    std::vector<PrizeClaimRow> rows;
    SqlStatement query(
        db_, "SELECT property_id, count, claimed_at FROM prize_claims WHERE user_id = ?1 ORDER BY rowid");
    query.bind(1, int64_t{userId});
    while (query.step()) {
        rows.push_back(PrizeClaimRow{static_cast<uint32_t>(query.integer(0)),
                                     static_cast<uint32_t>(query.integer(1)), query.integer(2)});
    }
    return rows;
}

bool AccountStore::addPrizeClaim(uint32_t userId, const PrizeClaimRow& row) {
    return SqlStatement(
               db_,
               "INSERT INTO prize_claims (user_id, property_id, count, claimed_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, int64_t{userId})
        .bind(2, int64_t{row.propertyId})
        .bind(3, int64_t{row.count})
        .bind(4, row.claimedAt)
        .run();
}

}  // namespace fishserver
