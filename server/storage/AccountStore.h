#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace fishserver {

struct Account {
    uint32_t userId = 0;
    std::string uin;
    std::string digest;  // 32 upper-case hexadecimal digits
    uint32_t gameId = 0;
    std::string nickname;
    uint16_t faceId = 0;
    uint8_t gender = 0;
    int64_t gold = 0;
    uint32_t experience = 0;
    uint8_t memberOrder = 0;
    int64_t lastCheckInDay = -1;  // days since the epoch, -1: never
    uint32_t checkInStreak = 0;
};

struct TaskStatusRow {
    uint32_t taskId = 0;
    int32_t serverId = 0;
    uint32_t progress = 0;
    bool finished = false;
    bool awarded = false;
};

struct PrizeClaimRow {
    uint32_t propertyId = 0;
    uint32_t count = 0;
    int64_t claimedAt = 0;  // seconds since the epoch
};

// Accounts in SQLite ("file path" or ":memory:"). Every query is a prepared
// statement with bound parameters. Used from the event loop's thread only.
class AccountStore {
public:
    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return db_ != nullptr; }

    std::optional<Account> findByUin(const std::string& uin);
    std::optional<Account> findById(uint32_t userId);
    std::optional<Account> create(const std::string& uin, const std::string& digest,
                                  const std::string& nickname, int64_t gold);
    bool nicknameTaken(const std::string& nickname, uint32_t exceptUserId);

    bool setGold(uint32_t userId, int64_t gold);
    bool setNickname(uint32_t userId, const std::string& nickname);
    bool setFace(uint32_t userId, uint16_t faceId);
    bool setCheckIn(uint32_t userId, int64_t day, uint32_t streak);
    bool setExperience(uint32_t userId, uint32_t experience);
    bool setMemberOrder(uint32_t userId, uint8_t memberOrder);

    std::map<uint32_t, uint32_t> backpack(uint32_t userId);
    bool setPropertyCount(uint32_t userId, uint32_t propertyId, uint32_t count);

    std::map<uint16_t, std::string> details(uint32_t userId);
    bool setDetail(uint32_t userId, uint16_t type, const std::string& text);

    std::vector<TaskStatusRow> taskStatus(uint32_t userId);
    bool setTaskStatus(uint32_t userId, const TaskStatusRow& row);

    std::vector<PrizeClaimRow> prizeClaims(uint32_t userId);
    bool addPrizeClaim(uint32_t userId, const PrizeClaimRow& row);

private:
    bool exec(const char* sql);
    std::optional<Account> findOne(const char* where, int64_t id, const std::string* text);

    sqlite3* db_ = nullptr;
};

}  // namespace fishserver
