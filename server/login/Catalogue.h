#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fishserver {

// Property ids the room and the lobby know.
constexpr uint32_t kPropPrizeTicket = 1;
constexpr uint32_t kPropLockFish = 200;
constexpr uint32_t kPropAcceleration = 201;
constexpr uint32_t kPropLockTable = 202;
constexpr uint32_t kPropLocalBomb = 203;
constexpr uint32_t kPropGlobalBomb = 204;
constexpr uint32_t kPropAutoFire = 206;
constexpr uint32_t kPropRoulette = 207;  // one spin of the prize wheel; the client shows its price

struct PropertyInfo {
    uint32_t id;
    int64_t goldPrice;     // gold per use (skills) or paid back half when sold
    uint32_t ticketPrice;  // prize tickets (property 1) needed to claim one; 0: cannot be claimed
    const char* name;
};

enum class TaskGoal { Catches, Shots, CheckIns };

struct TaskInfo {
    uint32_t taskId;
    int32_t serverId;  // 0: a lobby task
    bool tabA;
    uint32_t target;
    int32_t demand;
    int64_t awardGold;
    TaskGoal goal;
    const char* description;  // at most 15 characters
};

const std::vector<PropertyInfo>& propertyCatalogue();
const PropertyInfo* findProperty(uint32_t id);
// The task catalogue for the given room server ids (lobby tasks plus one set per room).
std::vector<TaskInfo> taskCatalogue(const std::vector<uint16_t>& roomServerIds);

}  // namespace fishserver
