/*
 * Holds the fixed price table of properties and builds the task list for the rooms in use. Prize
 * claims, sales and the property list sent at logon read the same table, so a price changed here
 * changes both what the client is told and what the server charges.
 */
#include "server/login/Catalogue.h"

namespace fishserver {

const std::vector<PropertyInfo>& propertyCatalogue() {
    static const std::vector<PropertyInfo> kProperties = {
        {kPropPrizeTicket, 0, 0, "奖券"},     {kPropLockFish, 1000, 0, "锁定"},
        {kPropAcceleration, 1000, 0, "加速"}, {kPropLockTable, 5000, 0, "锁桌"},
        {kPropLocalBomb, 20000, 0, "电磁炮"}, {kPropGlobalBomb, 100000, 0, "万剑诀"},
        {kPropAutoFire, 2000, 0, "自动"},     {kPropRoulette, 3000, 0, "转盘"},
        {301, 10000, 100, "话费卡10元"},      {302, 50000, 500, "话费卡50元"},
    };
    return kProperties;
}

const PropertyInfo* findProperty(uint32_t id) {
    for (const auto& p : propertyCatalogue()) {
        // The pointer aims into the static table, so the caller must not free it.
        if (p.id == id) return &p;
    }
    return nullptr;
}

std::vector<TaskInfo> taskCatalogue(const std::vector<uint16_t>& roomServerIds) {
    std::vector<TaskInfo> tasks = {
        {1, 0, true, 100, 100, 5000, TaskGoal::Catches, "捕获100条鱼"},
        {2, 0, true, 500, 500, 3000, TaskGoal::Shots, "发射500炮"},
        {3, 0, false, 1, 1, 1000, TaskGoal::CheckIns, "签到,每日签到一次"},
    };
    // Ids 11 and 12 repeat for each room, so a task is identified by task id and server id
    // together; two rooms give 3 + 4 = 7 tasks.
    for (uint16_t serverId : roomServerIds) {
        tasks.push_back({11, serverId, true, 50, 50, 2000, TaskGoal::Catches, "本房间捕获50条鱼"});
        tasks.push_back({12, serverId, false, 200, 200, 2000, TaskGoal::Shots, "房间,发射200炮"});
    }
    return tasks;
}

}  // namespace fishserver
