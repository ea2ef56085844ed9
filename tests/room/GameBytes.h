/*
 * Builds the byte records that tests feed to the room as if they came from the server. GameBytes
 * appends one field at a time and returns itself, so a record reads as a chain in wire order. The
 * plain structs hold default field values, and the free functions write them out in the order and
 * with the padding of the record. A test changes a single field, or cuts or pads the finished
 * bytes, to get a malformed record.
 */
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace roomtest {

// Game records written out field by field, little-endian, so that a layout
// mistake in the client's structs cannot hide in the expected bytes.
class GameBytes {
public:
    GameBytes& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    GameBytes& u16(uint16_t v) { return put(v, 2); }
    GameBytes& u32(uint32_t v) { return put(v, 4); }
    // The cast to the unsigned type of the same width keeps the bit pattern, so -1 becomes four
    // bytes of 0xFF.
    GameBytes& i32(int32_t v) { return put(static_cast<uint32_t>(v), 4); }
    GameBytes& i64(int64_t v) { return put(static_cast<uint64_t>(v), 8); }
    GameBytes& f32(float v) {
        // Copies the bits of the float; a cast would convert the value to a whole number.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    GameBytes& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // Changes the record in place. A size above the current one would pad with zeros, as resize
    // does.
    GameBytes& cut(size_t size) {
        bytes.resize(size);
        return *this;
    }

    std::vector<uint8_t> bytes;

private:
    GameBytes& put(uint64_t v, int n) {
        // Lowest byte first: 0x0102 with n = 2 gives 02, 01.
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

struct Shot {
    uint16_t seat = 0;
    int32_t bulletId = 1;
    int32_t multiple = 10;
    int32_t lockFishId = 0;
    uint16_t proxySeat = 0xFFFF;
    float angle = 0;
    int64_t scoreChange = -10;
    int32_t bulletKind = 0;
};

// 36 bytes, the last 4 of them padding.
inline GameBytes userFire(const Shot& s) {
    GameBytes b;
    b.u16(s.seat).i32(s.bulletId).i32(s.multiple).i32(s.lockFishId).u16(s.proxySeat).f32(s.angle);
    return b.i64(s.scoreChange).i32(s.bulletKind).zeros(4);
}

// 25 bytes: 2 + 8 + 4 + 5 + 1 + 1 + 4.
inline GameBytes catchFish(uint16_t seat, int64_t score, int32_t fishId, uint32_t prize = 0) {
    return GameBytes().u16(seat).i64(score).i32(fishId).zeros(5).u8(7).zeros(1).u32(prize);
}

struct Cannon {
    int32_t multiple;
    int32_t look;
    int32_t bulletKind;
    int32_t vipLevel;
};

struct ConfigBytes {
    int32_t minMultiple = 10;
    int32_t maxMultiple = 1000;
    int32_t bombWidth = 400;
    int32_t bombHeight = 300;
    int32_t fishMultiple = 2;  // kind k gets fishMultiple + k
    int32_t boxSize = 60;
    int32_t bulletKinds = 3;
    // A marker that stands for the real number of cannons. It lies outside the counts under test,
    // so 0 and negative counts can still be written as they are.
    static constexpr int32_t kCannonsGiven = INT32_MIN;
    int32_t cannonCount = kCannonsGiven;  // on the wire; by default the number given
    std::vector<Cannon> cannons{{10, 1, 0, 0}, {100, 2, 1, 0}, {1000, 3, 2, 1}};
};

// The head is 900 bytes: 16 + 5 * 41 * 4 + 4 + 2 * 7 * 4 + 4. Each cannon adds 16.
inline GameBytes gameConfig(const ConfigBytes& c) {
    GameBytes b;
    b.i32(c.minMultiple).i32(c.maxMultiple).i32(c.bombWidth).i32(c.bombHeight);
    for (int k = 0; k < 41; ++k) b.i32(c.fishMultiple + k);
    for (int k = 0; k < 41; ++k) b.i32(k);  // second value
    for (int k = 0; k < 41; ++k) b.i32(c.boxSize);
    for (int k = 0; k < 41; ++k) b.i32(c.boxSize);
    for (int k = 0; k < 41; ++k) b.i32(5);  // fifth value
    b.i32(c.bulletKinds);
    for (int k = 0; k < 7; ++k) b.i32(20 + k);   // speed
    for (int k = 0; k < 7; ++k) b.i32(100 + k);  // net size
    b.i32(c.cannonCount == ConfigBytes::kCannonsGiven ? static_cast<int32_t>(c.cannons.size())
                                                      : c.cannonCount);
    for (const Cannon& cannon : c.cannons)
        b.i32(cannon.multiple).i32(cannon.look).i32(cannon.bulletKind).i32(cannon.vipLevel);
    return b;
}

struct Trace {
    float delay = 0;
    int32_t fishId = 1;
    int32_t kind = 3;
    float offsetX = 0;
    float offsetY = 0;
    int32_t firstPath = 1;
    int32_t secondPath = -1;
    int32_t secondStart = 0;
    uint16_t zOrder = 4;
};

// Appends one 36-byte record to b and returns b, so several fish can share a message.
inline GameBytes& fishTrace(GameBytes& b, const Trace& t) {
    b.f32(t.delay).i32(t.fishId).i32(t.kind).f32(t.offsetX).f32(t.offsetY).i32(t.firstPath).i32(t.secondPath);
    return b.i32(t.secondStart).zeros(2).u16(t.zOrder);
}

struct SceneSeat {
    uint32_t userId = 0;
    int64_t score = 0;
    int32_t prize = 0;
    bool occupied = false;
};

// Stored field by field and not seat by seat: all user ids, then all scores, and so on, 76 bytes
// in total.
inline GameBytes gameScene(const SceneSeat (&seats)[4], int32_t matchNumber = 1) {
    GameBytes b;
    b.zeros(4);
    for (const SceneSeat& s : seats) b.u32(s.userId);
    for (const SceneSeat& s : seats) b.i64(s.score);
    for (const SceneSeat& s : seats) b.i32(s.prize);
    for (const SceneSeat& s : seats) b.u8(s.occupied ? 1 : 0);
    return b.i32(matchNumber);
}

}  // namespace roomtest
