/*
 * Lays out the game's server messages as byte vectors. Each builder starts a fresh ByteWriter,
 * appends its fields in a fixed order and returns the bytes through take, so the builders share no
 * state and may run in any order. The order, width and zero filler of the fields are the message
 * layout, and a change to one must be matched by whoever reads it. Lists of variable length carry
 * a count ahead of their entries, except the fish announcements, which are laid end to end.
 */
#include "server/room/GameRecords.h"

#include <algorithm>

#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace fishserver {

// Goes column by column, not seat by seat: four user ids, four gold amounts, four prizes, then
// four occupancy bytes. An empty seat writes zeros in each column, so a value's place in its
// column still gives the chair, and the occupancy byte tells an empty seat from a player with
// nothing.
std::vector<uint8_t> gameSceneRecord(const std::array<std::optional<SeatPlayer>, 4>& seats) {
    ByteWriter w;
    w.zeros(4);
    for (const auto& s : seats) w.u32(s ? s->userId : 0);
    for (const auto& s : seats) w.i64(s ? s->gold : 0);
    for (const auto& s : seats) w.i32(s ? static_cast<int32_t>(s->prize) : 0);
    for (const auto& s : seats) w.u8(s ? 1 : 0);
    w.i32(0);
    return w.take();
}

int32_t minMultiple(const std::vector<CannonEntry>& cannons) {
    // Starting from the first entry instead of 0 matters here: multiples 5 and 10 give 5, where a
    // start of 0 would win over both.
    int32_t m = cannons.empty() ? 0 : cannons.front().multiple;
    for (const CannonEntry& c : cannons) m = std::min(m, c.multiple);
    return m;
}

int32_t maxMultiple(const std::vector<CannonEntry>& cannons) {
    int32_t m = cannons.empty() ? 0 : cannons.front().multiple;
    for (const CannonEntry& c : cannons) m = std::max(m, c.multiple);
    return m;
}

namespace {

void writeTable(ByteWriter& w, const std::array<int32_t, 41>& table) {
    for (int32_t v : table) w.i32(v);
}

// A fixed list of `slots` entries: the values, then zeros.
void writeSlots(ByteWriter& w, const std::vector<int32_t>& values, size_t slots) {
    // Values beyond the slot count are cut off; 3 values in 7 slots become 3 numbers and 4 zeros,
    // so what follows keeps its offset.
    for (size_t i = 0; i < slots; ++i) w.i32(i < values.size() ? values[i] : 0);
}

}  // namespace

std::vector<uint8_t> gameConfigRecord(const std::vector<CannonEntry>& cannons, const GameConfigValues& v,
                                      bool overCapacity) {
    ByteWriter w;
    w.i32(minMultiple(cannons)).i32(maxMultiple(cannons)).i32(v.areaBombWidth).i32(v.areaBombHeight);
    writeTable(w, v.fish.multiples);
    writeTable(w, v.fish.secondValues);
    writeTable(w, v.fish.boxWidths);
    writeTable(w, v.fish.boxHeights);
    writeTable(w, v.fish.fifthValues);
    w.i32(overCapacity ? 1000 : v.bulletKinds());
    writeSlots(w, v.bulletSpeeds, wire::kMaxBulletKinds);
    writeSlots(w, v.netSizes, wire::kMaxBulletKinds);
    // Cannon entries have no padding slots, so this count is what tells a reader how many follow.
    w.i32(overCapacity ? 1000 : static_cast<int32_t>(cannons.size()));
    for (const CannonEntry& c : cannons) w.i32(c.multiple).i32(c.look).i32(c.bulletKind).i32(c.vipLevel);
    return w.take();
}

std::vector<uint8_t> fishTraceRecords(const std::vector<FishSpawn>& fish) {
    ByteWriter w;
    // No count goes in front, so a reader has to work out the number of fish from the length; an
    // empty list gives an empty record.
    for (const FishSpawn& f : fish) {
        w.f32(f.delay).i32(f.id).i32(f.kind).f32(f.dx).f32(f.dy);
        w.i32(f.firstPath).i32(f.secondPath).i32(f.secondStart).zeros(2).u16(f.drawOrder);
    }
    return w.take();
}

std::vector<uint8_t> userFireRecord(uint16_t seat, int32_t bulletId, int32_t multiple, int32_t lockFish,
                                    uint16_t proxySeat, float angle, int64_t scoreChange,
                                    int32_t bulletKind) {
    ByteWriter w;
    w.u16(seat).i32(bulletId).i32(multiple).i32(lockFish).u16(proxySeat).f32(angle).i64(scoreChange);
    w.i32(bulletKind).zeros(4);
    return w.take();
}

std::vector<uint8_t> catchFishRecord(uint16_t seat, int64_t score, int32_t fishId, uint32_t prize) {
    ByteWriter w;
    // The seven zero bytes between fish id and prize keep the prize at its offset.
    w.u16(seat).i64(score).i32(fishId).zeros(5).u8(0).zeros(1).u32(prize);
    return w.take();
}

std::vector<uint8_t> fishListRecord(uint16_t seat, int64_t score, int32_t multiple,
                                    const std::vector<int32_t>& ids) {
    ByteWriter w;
    // The count comes from the same vector as the ids, so the two cannot disagree.
    w.u16(seat).i64(score).i32(multiple).i32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) w.i32(id);
    return w.take();
}

std::vector<uint8_t> sweepResultRecord(int32_t fishId, uint16_t seat, int64_t score,
                                       const std::vector<int32_t>& ids) {
    // Unlike fishListRecord, the fish id leads and no cannon multiple is written.
    ByteWriter w;
    w.i32(fishId).u16(seat).i64(score).i32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) w.i32(id);
    return w.take();
}

std::vector<uint8_t> seatFishRecord(int32_t fishId, uint16_t seat) {
    ByteWriter w;
    w.i32(fishId).u16(seat);
    return w.take();
}

std::vector<uint8_t> growingFishRecord(int32_t fishId, uint16_t seat, int32_t multiple) {
    ByteWriter w;
    w.i32(fishId).u16(seat).i32(multiple);
    return w.take();
}

std::vector<uint8_t> activateSuccessRecord(uint16_t seat, int64_t cost) {
    ByteWriter w;
    w.u16(seat).i64(cost);
    return w.take();
}

std::vector<uint8_t> activateFailureRecord(int32_t kind, int32_t value) {
    ByteWriter w;
    w.i32(kind).i32(value).zeros(4);
    return w.take();
}

std::vector<uint8_t> turntableRecord(uint16_t seat, int64_t cost, uint16_t prizeType, uint32_t prizeValue) {
    ByteWriter w;
    w.u16(seat).i64(cost).u16(prizeType).u32(prizeValue).zeros(4);
    return w.take();
}

std::vector<uint8_t> scoreNoticeRecord(uint16_t seat, int64_t score, int32_t prize) {
    ByteWriter w;
    w.u16(seat).zeros(4).i64(score).i32(prize);
    return w.take();
}

std::vector<uint8_t> userGameInfoRecord(uint16_t seat, uint32_t userId, int32_t prize, int64_t score) {
    ByteWriter w;
    w.u16(seat).u32(userId).i32(prize).i64(score);
    return w.take();
}

}  // namespace fishserver

namespace fishserver {

std::vector<uint8_t> switchSceneRecord(int32_t scene) {
    ByteWriter w;
    w.i32(scene);
    return w.take();
}

std::vector<uint8_t> addFishScoreRecord(uint16_t seat, int64_t change) {
    ByteWriter w;
    w.u16(seat).i64(change);
    return w.take();
}

std::vector<uint8_t> vipNoticeRecord(uint16_t seat, uint8_t level, const DateTime& expiry) {
    ByteWriter w;
    w.u16(seat).u8(level);
    writeDateTime(w, expiry);
    return w.take();
}

std::vector<uint8_t> lostWinRecord(uint16_t seat, int64_t spent, int64_t won) {
    ByteWriter w;
    w.u16(seat).i64(spent).i64(won);
    return w.take();
}

std::vector<uint8_t> roundStateRecord(int32_t round) {
    ByteWriter w;
    w.zeros(4).i32(round);
    return w.take();
}

}  // namespace fishserver
