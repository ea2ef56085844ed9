#pragma once

#include <map>
#include <vector>

#include "protocol/TaskRecords.h"

// The task catalogue and the player's task status, keyed by task and server.
// Lists come out in key order: task id, then server id.
class CTaskManager {
public:
    CTaskManager() = default;

    void SetTaskCfg(uint32_t taskId, int32_t serverId, const stUserTaskCfgItem& item);
    bool GetTaskCfg(uint32_t taskId, int32_t serverId, stUserTaskCfgItem& out) const;
    void SetTaskStatus(uint32_t taskId, int32_t serverId, const stUserTaskStatusItem& item);
    bool GetTaskStatus(uint32_t taskId, int32_t serverId, stUserTaskStatusItem& out) const;

    // Appends the entries of that server (every entry for server id -1).
    void GetTaskCfgList(int32_t serverId, std::vector<stUserTaskCfgItemWithKey>& out) const;
    void GetTaskStatusList(int32_t serverId, std::vector<stUserTaskStatusItemWithKey>& out) const;

    void ClearTaskConfig() { config_.clear(); }
    void ClearTaskStatus() { status_.clear(); }

private:
    std::map<stTaskKey, stUserTaskCfgItem> config_;
    std::map<stTaskKey, stUserTaskStatusItem> status_;
};
