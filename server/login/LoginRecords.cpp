/*
 * Builds the byte payloads of the login server's replies; LoginService sends them, and no state is
 * kept here between calls. Fields are appended to a ByteWriter in the order the client expects,
 * with zeros for those left blank. The list builders put fixed-size records one after another with
 * no count in front, so a changed field width must still add up to the record size in the header.
 */
#include "server/login/LoginRecords.h"

#include "server/transport/ByteWriter.h"

namespace fishserver {

// The parts add up to kLogonReplySize: 24 bytes to the end of the first zeros, 136 for gold and
// the two names, 33 up to the expiry and 38 after it make 231.
std::vector<uint8_t> logonSuccessRecord(const Account& a, const LogonExtras& extras) {
    ByteWriter w;
    w.u16(a.faceId).u8(21).u8(a.gender).u32(a.userId).u32(a.gameId).u32(a.experience).zeros(8);
    w.i64(a.gold).ucs2(a.nickname, 32).ucs2(a.uin, 32);
    w.zeros(16);  // four game counts
    w.u8(a.memberOrder);
    writeDateTime(w, extras.memberExpiry);
    w.zeros(2).u32(extras.prizeTickets).zeros(32);
    return w.take();
}

std::vector<uint8_t> failureRecord(int32_t code, const std::string& text) {
    ByteWriter w;
    w.i32(code).ucs2(text, 128);
    return w.take();
}

namespace {

void writeKind(ByteWriter& w, uint16_t kindId, uint16_t sort, const char* process, const char* name) {
    const size_t start = w.size();
    w.u16(kindId).u16(sort).u16(0).ucs2(process, 32).ucs2(name, 32).u32(0);
    // Pads by what was written since start, not by the whole buffer, because the second record
    // begins at byte 412. The fields take 138 bytes, so 274 zeros follow.
    w.zeros(kGameKindRecordSize - (w.size() - start));
}

}  // namespace

std::vector<uint8_t> gameKindRecords(uint16_t gameKindId, uint16_t matchKindId) {
    ByteWriter w;
    writeKind(w, gameKindId, 1, "fishing", "捕鱼");
    writeKind(w, matchKindId, 2, "fishing", "捕鱼比赛");
    return w.take();
}

std::vector<uint8_t> serverListRecords(const std::vector<RoomListing>& rooms) {
    ByteWriter w;
    for (const RoomListing& r : rooms) {
        w.u16(r.kindId).u16(0).u16(0).u16(r.serverId).u16(r.port).zeros(28);
        w.i64(r.minScore).i64(r.maxScore).ucs2(r.address, 32).ucs2(r.name, 32);
    }
    return w.take();
}

std::vector<uint8_t> propertyRecords() {
    ByteWriter w;
    for (const PropertyInfo& p : propertyCatalogue()) {
        w.u16(static_cast<uint16_t>(p.id)).u16(0).u32(p.ticketPrice).i64(p.goldPrice).ucs2(p.name, 12);
    }
    return w.take();
}

std::vector<uint8_t> taskRecords(const std::vector<TaskInfo>& tasks) {
    ByteWriter w;
    for (const TaskInfo& t : tasks) {
        w.u32(t.taskId).i32(t.serverId);
        w.zeros(4).i32(t.tabA ? 1 : 0).u32(t.target).i32(t.demand).zeros(4).i64(t.awardGold);
        w.ucs2(t.description, 16);
    }
    return w.take();
}

std::vector<uint8_t> taskStatusRecords(const std::vector<TaskInfo>& tasks,
                                       const std::vector<TaskStatusRow>& rows, int32_t serverId) {
    ByteWriter w;
    for (const TaskInfo& t : tasks) {
        if (t.serverId != serverId) continue;
        // A task without a stored row still gets a record, with zero progress and both flags off.
        TaskStatusRow status{t.taskId, t.serverId, 0, false, false};
        for (const TaskStatusRow& row : rows) {
            if (row.taskId == t.taskId && row.serverId == t.serverId) status = row;
        }
        w.u32(t.taskId).i32(t.serverId).u32(status.progress).u8(status.finished).u8(status.awarded).zeros(32);
    }
    return w.take();
}

size_t detailUnits(uint16_t type) {
    static const size_t kUnits[] = {0, 32, 256, 32, 16, 33, 33, 12, 16, 128};
    // The index is the detail type, so the order of the table matters; a type above 9 gives 0.
    return type < std::size(kUnits) ? kUnits[type] : 0;
}

std::vector<uint8_t> individualRecord(const Account& a, uint32_t prizeTickets,
                                      const std::map<uint16_t, std::string>& details) {
    ByteWriter w;
    w.u32(a.userId).i64(a.gold).u32(prizeTickets);
    for (const auto& [type, text] : details) {
        const size_t units = detailUnits(type);
        // Type 1 has a capacity but is left out, since onModifyIndividual saves it as the
        // account's nickname and not as a detail.
        if (type < 2 || units == 0 || text.empty()) continue;
        // The block states its full capacity in bytes, not the length of the text: type 2 says 512
        // even for a short text.
        w.u16(static_cast<uint16_t>(units * 2)).u16(type).ucs2(text, units);
    }
    return w.take();
}

std::vector<uint8_t> kickedRecord(uint32_t userId, int32_t result) {
    ByteWriter w;
    w.u32(userId).i32(result);
    return w.take();
}

std::vector<uint8_t> checkInWrittenRecord(int32_t code, int64_t gold, uint8_t memberOrder,
                                          const DateTime& memberExpiry) {
    ByteWriter w;
    w.u16(0).i32(code).i64(gold).u8(memberOrder);
    writeDateTime(w, memberExpiry);
    return w.take();
}

std::vector<uint8_t> systemMessageRecord(uint16_t type, const std::string& text) {
    const std::u16string units = utf8ToUcs2(text);
    const size_t length = units.size() < 1023 ? units.size() : 1023;
    ByteWriter w;
    // The length leaves out the one extra unit written after the text: 5 characters give length 5
    // and 6 units. Longer texts are cut to 1023.
    w.u16(type).u16(static_cast<uint16_t>(length)).ucs2(text, length + 1);
    return w.take();
}

}  // namespace fishserver
