/*
 * Keeps task settings and task status in two maps under the same key of task and server, and
 * serves both through two shared templates. Setting an entry replaces an earlier one with that
 * key, and a lookup copies the entry into the caller's item.
 */
#include "protocol/CTaskManager.h"

namespace {

constexpr int32_t kEveryServer = -1;

template <typename Map, typename Item>
bool copyOut(const Map& map, uint32_t taskId, int32_t serverId, Item& out) {
    // The key must match exactly: -1 is no wildcard here. On a miss, out is left untouched.
    auto it = map.find(stTaskKey{taskId, serverId});
    if (it == map.end()) return false;
    out = it->second;
    return true;
}

template <typename Map, typename WithKey>
void listOf(const Map& map, int32_t serverId, std::vector<WithKey>& out) {
    for (const auto& [key, item] : map) {
        // With entries for task 1 on servers 5 and 7 and task 2 on server 5, asking for server 5
        // adds two items and asking for -1 adds three.
        if (serverId == kEveryServer || key.nServerID == serverId) out.push_back(WithKey{key, item});
    }
}

}  // namespace

void CTaskManager::SetTaskCfg(uint32_t taskId, int32_t serverId, const stUserTaskCfgItem& item) {
    config_[stTaskKey{taskId, serverId}] = item;
}

bool CTaskManager::GetTaskCfg(uint32_t taskId, int32_t serverId, stUserTaskCfgItem& out) const {
    return copyOut(config_, taskId, serverId, out);
}

void CTaskManager::SetTaskStatus(uint32_t taskId, int32_t serverId, const stUserTaskStatusItem& item) {
    status_[stTaskKey{taskId, serverId}] = item;
}

bool CTaskManager::GetTaskStatus(uint32_t taskId, int32_t serverId, stUserTaskStatusItem& out) const {
    return copyOut(status_, taskId, serverId, out);
}

void CTaskManager::GetTaskCfgList(int32_t serverId, std::vector<stUserTaskCfgItemWithKey>& out) const {
    listOf(config_, serverId, out);
}

void CTaskManager::GetTaskStatusList(int32_t serverId, std::vector<stUserTaskStatusItemWithKey>& out) const {
    listOf(status_, serverId, out);
}
