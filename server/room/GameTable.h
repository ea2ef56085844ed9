#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "server/room/CatchDecider.h"
#include "server/room/FieldGeometry.h"
#include "server/room/FishKinds.h"
#include "server/room/FishSchedule.h"
#include "server/room/GameFaults.h"
#include "server/room/GameRecords.h"
#include "server/room/SeatPlayer.h"
#include "server/transport/ByteReader.h"

namespace fishserver {

// What a table tells the room around it.
class TableListener {
public:
    virtual ~TableListener() = default;
    // A game record (main 200) for the human on `chair`.
    virtual void deliver(uint16_t table, uint16_t chair, uint16_t sub,
                         const std::vector<uint8_t>& record) = 0;
    // The player's gold or his ledger changed (a refused shot moves only the ledger).
    virtual void goldChanged(const SeatPlayer& player) = 0;
    // The player's prize tickets changed (they are property 1 of the backpack).
    virtual void prizeChanged(const SeatPlayer& /*player*/) {}
    virtual void shotCharged(const SeatPlayer& /*player*/) {}
    virtual void fishCaught(const SeatPlayer& /*player*/) {}
};

struct TableRules {
    std::vector<CannonEntry> cannons;  // the first is the default cannon, the last the VIP cannon
    int64_t priceFactor = 1;           // skills and bombs cost the catalogue price times this
    uint32_t fishPerBatch = 5;
    uint32_t fishDelayStepMs = 400;
    uint32_t secondPathPercent = 20;
    bool fishKindCycle = false;        // every kind in turn instead of by weight
    GameConfigValues values;           // fish tables, bullets and the area bomb's box
    uint32_t sceneIntervalMs = 0;      // 0: the scene changes only when asked
    uint32_t sceneFishDelayMs = 2000;  // the clients clear the field once the new scene has slid in
    uint32_t sceneFishCount = 30;      // fish in the opening of a new scene
    uint32_t lostWinIntervalMs = 0;    // 0: no lost/win notices
    int64_t freezeMs = kFreezeMs;
    bool refuseShots = false;        // every shot gets the refusal
    uint32_t minShotIntervalMs = 0;  // a seat's shots closer than this are refused (0: no limit)
    // A seat's bullet flies until its net opens or this long; beyond the maximum in flight a
    // shot is refused (a client stops firing above 100).
    uint32_t bulletLifetimeMs = 20000;
    uint32_t maxBulletsPerSeat = 128;
    bool vipNotice = true;  // a VIP seat is announced when its game starts
    bool match = false;     // a match room: the game starts with the round start
    FieldRules field;       // how far a client's view of the field may be from the server's
    GameFaults faults;
};

// One table of a room: four chairs, the fish swimming there, the bullets in
// flight, and the game's rules for shots, catches, sweeps, bombs and skills.
class GameTable {
public:
    static constexpr int32_t kMaxHitsPerBullet = 5;

    GameTable(uint16_t id, TableRules rules, const TraceLibrary& paths, TableListener& listener,
              uint64_t seed, double returnRatio);

    uint16_t id() const { return id_; }
    int freeChair() const;
    size_t humanCount() const;
    size_t botCount() const;
    const std::array<std::optional<SeatPlayer>, 4>& seats() const { return seats_; }
    int chairOf(uint32_t userId) const;
    // The player's ledger starts at his gold.
    void sit(uint16_t chair, SeatPlayer player);
    std::optional<SeatPlayer> leave(uint16_t chair);

    std::vector<uint8_t> sceneRecord() const { return gameSceneRecord(seats_); }
    std::vector<uint8_t> configRecord(bool overCapacity) const;

    // The human on `chair` has the configuration (it asked for the game): the VIP seats, the
    // round of a match room and fresh fish follow. Only such seats get game records.
    void startGame(uint16_t chair, int64_t nowMs);
    bool started(uint16_t chair) const { return chair < kChairsPerTable && started_[chair]; }
    // Announces a new batch of fish to every human at the table.
    void spawnFish(int64_t nowMs);
    void onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r);
    void onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r, int64_t nowMs);
    // Retires fish and bullets whose time is up, runs the scene clock and the notices, sends
    // what the faults held back, lets the bots shoot.
    void tick(int64_t nowMs, bool botsFire);
    // Every fish and bullet goes; the new scene's fish follow after the configured delay.
    void switchScene(int64_t nowMs);
    int32_t scene() const { return scene_; }
    const FishSchedule& fish() const { return fish_; }
    // Gold from outside the game (task awards) for the player on `chair`; every seat sees it added.
    void creditGold(uint16_t chair, int64_t delta);
    // The fish a sweep fish takes now, as a client gathers them on its field (at most 300).
    std::vector<int32_t> sweepTargets(int32_t sweepId) const;
    // Bullets of the chair in flight (not yet netted, not yet expired).
    uint32_t bulletsInFlight(uint16_t chair) const { return chair < kChairsPerTable ? inFlight_[chair] : 0; }

private:
    struct Bullet {
        uint16_t owner;
        uint16_t proxy;
        int32_t multiple;
        int32_t kind;
        int32_t hitsLeft;
        bool decided;
        bool netted;  // a catch request came: its net has opened
        int64_t firedMs;
    };
    struct PendingSweep {
        uint16_t chair;
        int32_t bulletMultiple;
    };
    struct Shot {
        int32_t multiple;
        int32_t lockFish;
        float angle;
        int32_t bulletKind;
    };
    struct Held {
        int64_t dueMs;
        std::vector<uint8_t> record;
    };
    struct BotAim {
        int32_t target = 0;  // the fish it locks onto
        int cannon = -1;     // its entry of the cannon list
    };

    void broadcast(uint16_t sub, const std::vector<uint8_t>& record);
    void announce(const std::vector<FishSpawn>& fish);
    void onFire(uint16_t chair, ByteReader& r);
    // Why the shot is refused; null when it may fly.
    const char* refusal(uint16_t chair, const Shot& shot) const;
    void refuseShot(uint16_t chair, const Shot& shot, const char* why);
    void fire(uint16_t chair, int32_t multiple, int32_t lockFish, float angle, int32_t bulletKind);
    // The shooter's own echo, through the echo faults.
    void sendEcho(uint16_t chair, const std::vector<uint8_t>& record);
    void onCatch(uint16_t chair, ByteReader& r);
    void resolveCatch(const Bullet& bullet, const LiveFish& fish);
    // What catching the fish would pay in multiples of the bullet (a sweep fish with what it takes).
    int64_t catchValue(const LiveFish& fish) const;
    void settleSweep(uint16_t chair, const LiveFish& sweep, int32_t bulletMultiple,
                     const std::vector<int32_t>& swept);
    // Whether a client's sweep of `sweep` could have taken `fish` (within the field's slack).
    bool sweepCouldTake(const LiveFish& sweep, const LiveFish& fish) const;
    void onHitGrowing(uint16_t chair, ByteReader& r);
    void onSweepReport(uint16_t chair, ByteReader& r);
    void onBomb(uint16_t chair, bool global, ByteReader& r);
    void onSkill(uint16_t chair, uint16_t sub);
    void addGold(uint16_t chair, int64_t delta);
    void endFreeze(int64_t nowMs);
    void runScene(int64_t nowMs);
    void noticeLostWin(int64_t nowMs);
    void sendHeld(int64_t nowMs);
    void expireBullets(int64_t nowMs);
    void fireBots();
    const LiveFish* botTarget(uint16_t chair);
    const CannonEntry& botCannon(uint16_t chair);
    // The firing angle from the chair's cannon at the point where a bullet meets the fish.
    float aimAt(uint16_t chair, const LiveFish& fish, int32_t bulletKind) const;
    void clearField();
    void forgetBullets(uint16_t chair);
    const CannonEntry* cannonFor(int32_t multiple) const;
    // The chair whose client hit-tests the bots' bullets: a started human first; -1 when none.
    int humanChair() const;
    // Whether the chair fired the maximum cannon last, or proxies a bot that did.
    bool firesMaxCannon(uint16_t chair) const;
    int32_t nextBulletId();

    uint16_t id_;
    TableRules rules_;
    TableListener& listener_;
    CatchDecider random_;
    FishSchedule fish_;
    std::array<std::optional<SeatPlayer>, 4> seats_;
    std::array<int32_t, 4> seatMultiple_{};
    std::array<bool, 4> started_{};
    std::array<std::optional<int64_t>, 4> lastShotMs_;
    std::array<int64_t, 4> spent_{};  // since the seat's player sat down
    std::array<int64_t, 4> won_{};
    std::map<int32_t, Bullet> bullets_;
    std::array<std::deque<int32_t>, 4> bulletOrder_;  // in firing order
    std::array<uint32_t, 4> inFlight_{};
    std::map<int32_t, PendingSweep> sweeps_;
    std::array<BotAim, 4> bots_;
    std::array<std::optional<Held>, 4> heldEchoes_;  // an echo that waits for the shooter's next
    std::vector<Held> heldResults_;                  // sweep results that wait for their fish to leave
    uint32_t echoes_ = 0;                            // echoes to shooters, for the faults
    uint32_t shotsShown_ = 0;                        // shots shown to the other seats, for the faults
    int32_t nextBullet_ = 1;
    int64_t nowMs_ = 0;                     // the time of the last tick or schedule
    int64_t frozenUntilMs_ = 0;             // 0: not frozen
    int32_t scene_ = 0;                     // the clients cycle 0, 1, 2 from their first picture
    std::optional<int64_t> sceneSinceMs_;   // the scene clock runs while a started human sits here
    std::optional<int64_t> sceneFishAtMs_;  // a scene's opening is due: no other fish until then
    std::optional<int64_t> lostWinAtMs_;
};

}  // namespace fishserver
