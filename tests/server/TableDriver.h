#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TableRecorder.h"
#include "server/room/FieldGeometry.h"
#include "server/room/GameTable.h"
#include "server/room/TraceLibrary.h"
#include "server/transport/ByteReader.h"
#include "server/transport/ByteWriter.h"
#include "wire/GameCommands.h"

namespace fishtest {

// The generated path library, read once for every table of these tests (never changed).
inline const fishserver::TraceLibrary& library() {
    static const fishserver::TraceLibrary paths = [] {
        fishserver::TraceLibrary p;
        EXPECT_TRUE(p.load(FISH_TRACE_DATA));
        return p;
    }();
    return paths;
}

// Ten cannons of multiples 10..100, bullet kinds rising; the last one needs VIP level 1.
inline fishserver::TableRules tenCannons() {
    fishserver::TableRules rules;
    for (int32_t i = 0; i < 10; ++i)
        rules.cannons.push_back({(i + 1) * 10, i + 1, i * 7 / 10, i == 9 ? 1 : 0});
    return rules;
}

inline fishserver::SeatPlayer player(uint32_t userId, int64_t gold = 10000000, bool bot = false) {
    fishserver::SeatPlayer p;
    p.userId = userId;
    p.gold = gold;
    p.bot = bot;
    return p;
}

// The fields of a shot record (CMD_S_UserFire) a client reads.
struct ShotFields {
    uint16_t seat;
    int32_t bullet, multiple, lockFish;
    uint16_t proxy;
    float angle;
    int64_t change;
    int32_t bulletKind;
};

inline ShotFields readShot(const std::vector<uint8_t>& record) {
    fishserver::ByteReader r(record);
    ShotFields s{};
    s.seat = r.u16();
    s.bullet = r.i32();
    s.multiple = r.i32();
    s.lockFish = r.i32();
    s.proxy = r.u16();
    s.angle = r.f32();
    s.change = r.i64();
    s.bulletKind = r.i32();
    return s;
}

// A table played the way clients play it: the clock moves with advance() (ticks every 50 ms,
// a batch of fish every spawnEveryMs), shots come back with their bullet ids, and the fish the
// server counts on the field can be asked for.
class TableDriver {
public:
    explicit TableDriver(fishserver::TableRules rules, double returnRatio = 1.0, uint64_t seed = 7,
                         const fishserver::TraceLibrary& paths = library())
        : table(0, std::move(rules), paths, recorder, seed, returnRatio) {}

    void sit(uint16_t chair, fishserver::SeatPlayer p) {
        const bool human = !p.bot;
        table.sit(chair, std::move(p));
        if (human) table.startGame(chair, now);
    }
    void advance(int64_t ms, bool botsFire = false) {
        for (const int64_t end = now + ms; now < end;) {
            now = std::min(end, now + 50);
            if (now >= nextSpawnMs) {
                table.spawnFish(now);
                nextSpawnMs = now + spawnEveryMs;
            }
            table.tick(now, botsFire);
        }
    }
    void message(uint16_t chair, uint16_t sub, const std::vector<uint8_t>& record) {
        fishserver::ByteReader r(record);
        table.onGameMessage(chair, sub, r, now);
    }
    // The bullet id of the shooter's echo (0: refused, or no echo).
    int32_t fire(uint16_t chair, int32_t multiple, int32_t bulletKind = 0, int32_t lockFish = 0,
                 float angle = 2.0f) {
        fishserver::ByteWriter w;
        w.i32(multiple).i32(lockFish).f32(angle).i32(bulletKind).zeros(4);
        const size_t before = recorder.sent.size();
        message(chair, wire::kSubCUserFire, w.data());
        for (size_t i = recorder.sent.size(); i > before; --i) {
            const auto& d = recorder.sent[i - 1];
            if (d.sub == wire::kSubSUserFire && d.chair == chair) return readShot(d.record).bullet;
        }
        return 0;
    }
    void catchFish(uint16_t chair, int32_t bullet, int32_t fish, int32_t multiple = 10) {
        fishserver::ByteWriter w;
        w.u16(chair).i32(bullet).i32(fish).i32(multiple).i32(0).i32(0);
        message(chair, wire::kSubCCatchFish, w.data());
    }
    void reportSweep(uint16_t chair, int32_t sweepId, const std::vector<int32_t>& ids) {
        fishserver::ByteWriter w;
        w.i32(sweepId).u16(chair).i32(static_cast<int32_t>(ids.size()));
        for (size_t i = 0; i < wire::kMaxFishIdsPerRecord; ++i) w.i32(i < ids.size() ? ids[i] : 0);
        w.zeros(4);
        message(chair, wire::kSubCCatchSweepFish, w.data());
    }
    void bomb(uint16_t chair, bool global, const std::vector<int32_t>& ids) {
        fishserver::ByteWriter w;
        w.u16(chair).i32(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) w.i32(id);
        message(chair, global ? wire::kSubCActivateGlobalBomb : wire::kSubCActivateLocalBomb, w.data());
    }
    // Live fish standing on every client's field now, `inset` points in from its edges.
    std::vector<int32_t> onField(const std::function<bool(const fishserver::LiveFish&)>& which = nullptr,
                                 float inset = 60) const {
        std::vector<int32_t> ids;
        for (const auto& [id, fish] : table.fish().live()) {
            const auto p = table.fish().pointAt(fish, now);
            if (p && fishserver::onEveryField(*p, inset) && (!which || which(fish))) ids.push_back(id);
        }
        return ids;
    }
    std::vector<int32_t> ofKind(int32_t kind) const {
        return onField([kind](const fishserver::LiveFish& f) { return f.kind == kind; });
    }
    // Advances until a fish of the kind is on the field; 0 when none came within `ms`.
    int32_t waitForKind(int32_t kind, int64_t ms = 120000) {
        for (int64_t waited = 0; waited < ms; waited += 100) {
            if (auto ids = ofKind(kind); !ids.empty()) return ids.front();
            advance(100);
        }
        return 0;
    }
    const fishserver::SeatPlayer& seat(uint16_t chair) const { return *table.seats()[chair]; }
    const fishserver::LiveFish* fish(int32_t id) const { return table.fish().find(id); }

    TableRecorder recorder;
    fishserver::GameTable table;
    int64_t now = 0;
    int64_t nextSpawnMs = 0;
    int64_t spawnEveryMs = 1000;
};

}  // namespace fishtest
