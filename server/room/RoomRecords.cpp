/*
 * Builds the room's user, status, configuration and failure records by appending fixed-width
 * fields in wire order, each function returning the finished bytes.
 */
#include "server/room/RoomRecords.h"

#include "server/transport/ByteWriter.h"

namespace fishserver {

std::vector<uint8_t> userEnterRecord(const SeatPlayer& p, uint16_t table, uint16_t chair, uint8_t status) {
    ByteWriter w;
    // The head must add up to kUserHeadSize: 16 bytes up to the member order and 33 from the table
    // to the experience, 49 in all.
    w.u32(p.gameId).u32(p.userId).u16(p.faceId).u32(0).u8(p.gender).u8(p.memberOrder);
    w.u16(table).u16(chair).u8(status).i64(p.gold).zeros(16).u32(p.experience);
    // The block states its length in bytes first: 32 characters of two bytes make 64.
    w.u16(64).u16(kNicknameBlockType).ucs2(p.nickname, 32);
    return w.take();
}

std::vector<uint8_t> userStatusRecord(uint32_t userId, uint16_t table, uint16_t chair, uint8_t status) {
    ByteWriter w;
    w.u32(userId).u16(table).u16(chair).u8(status);
    return w.take();
}

std::vector<uint8_t> serverConfigRecord(uint16_t tables, uint16_t chairs, uint16_t serverType) {
    ByteWriter w;
    w.u32(tables).u32(chairs).u16(serverType);
    return w.take();
}

std::vector<uint8_t> gameStatusRecord(uint8_t status) {
    ByteWriter w;
    w.u8(status).u8(0);
    return w.take();
}

std::vector<uint8_t> requestFailureRecord(int32_t code, const char* text) {
    ByteWriter w;
    w.i32(code).ucs2(text, 128);
    return w.take();
}

}  // namespace fishserver
