/*
 * Handles the room-task messages of a running game and sends game requests. OnGameFrameWithCmdID
 * picks the handler by sub command; the list handler stores raw records in roomTasks_, and the
 * status handler patches those records in place. Each then calls its view hook, which a subclass
 * may override to redraw. A status whose task is not in the list changes no record but still
 * reaches its hook.
 */
#include "protocol/CGameDelegate.h"

#include <cstring>

#include "app/CNotify.h"
#include "engine/platform/NotificationCenter.h"
#include "protocol/WireReader.h"
#include "wire/Commands.h"

void CGameDelegate::initDelegate() {
    roomTasks_.clear();
    m_wChairID = kInvalidChair;
    m_wTableID = kInvalidTable;
    m_dwUserID = 0;
    m_cbGameStatus = 0;
}

bool CGameDelegate::OnGameFrameWithCmdID(uint16_t sub, const void* data, uint16_t size) {
    switch (sub) {
        case wire::kSubGFRoomTaskList:
            onGameFrameWithTaskInfo(data, size);
            return true;
        case wire::kSubGFRoomTaskStatus:
            onGameFrameWithTaskStatus(data, size);
            return true;
        default:
            return false;
    }
}

void CGameDelegate::onGameFrameWithTaskInfo(const void* data, uint16_t size) {
    CWireReader reader(data, size);
    const uint8_t count = reader.read<uint8_t>();
    if (reader.isShort()) return;
    // Each list is the whole list: it replaces the one before.
    roomTasks_.clear();
    // Stops at the count or at the last whole record, whichever comes first: a count of 3 followed
    // by 30 bytes gives two 14-byte records.
    for (unsigned i = 0; i < count && reader.remaining() >= sizeof(tagRoomTaskItem); ++i) {
        roomTasks_.emplace_back(
            CSpriteData::spriteData(reader.current(), sizeof(tagRoomTaskItem), kDataTypeLogon));
        reader.skip(sizeof(tagRoomTaskItem));
    }
    ccViewTaskInfo();
}

void CGameDelegate::onGameFrameWithTaskStatus(const void* data, uint16_t size) {
    tagUserTaskInfoItem item;
    if (!copyRecord(data, size, item)) return;
    for (auto& task : roomTasks_) {
        uint16_t taskId = 0;
        // The task id is the first two bytes of the record; memcpy reads it without needing an
        // aligned address.
        std::memcpy(&taskId, task->getData(), sizeof(taskId));
        if (taskId != item.wTaskID) continue;
        std::memcpy(task->getData() + offsetof(tagRoomTaskItem, cbStatus), item.cbStatus,
                    sizeof(item.cbStatus));
    }
    ccViewTaskStatus(item);
}

void CGameDelegate::sendGameData(uint16_t sub, const void* data, uint16_t size) {
    // The packet holds its own copy of data and is autoreleased, so nothing is released here.
    CSpriteData* packet = CSpriteData::spriteData(wire::kMainGFGame, sub, data, size);
    eng::NotificationCenter::getInstance().postNotification("ccNd_FrameSocket_SendData",
                                                            CNotify::create(packet));
}
