/*
 * Runs one fishing table: its seats, the fish on its field, the bullets in flight and the gold
 * that moves between them. The caller supplies the time; ticks and player messages store it in
 * nowMs_, which the handlers then read. A shot is charged and given an id, a later hit report
 * names that id, and one random decision per bullet settles whether the fish pays. Sweep fish take
 * a second step, staying pending until the player's client reports what they took. Results leave
 * through the listener, which is called for human seats, while bots play on the server's own view.
 */
#include "server/room/GameTable.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "server/login/Catalogue.h"
#include "server/room/FishKinds.h"
#include "server/transport/ServerLog.h"
#include "wire/GameCommands.h"

namespace fishserver {

namespace {

constexpr int32_t kGrowthPerHit = 2;
constexpr uint32_t kPrizeTicketsPerPrizeFish = 10;
constexpr int32_t kSceneCount = 3;  // the clients' three backgrounds
constexpr int32_t kFirstRound = 1;
constexpr int64_t kHeldEchoMs = 1000;               // a reordered echo goes out by itself after this
constexpr int64_t kLateSweepMs = 500;               // a late sweep result follows its fish's leaving by this
constexpr float kBotTargetInset = 40;               // bots lock onto fish this far inside every field
constexpr int32_t kBotAimTolerance = 2;             // frames, as the client's interception
constexpr uint32_t kBotCannonChange = 20;           // a bot changes its cannon about once in this many shots
constexpr int32_t kBadBulletKinds[] = {7, 99, -1};  // beyond the wire's list, far beyond, negative

}  // namespace

// Members initialise in the order the class declares them, so rules_ has to be declared ahead of
// fish_, which is built from the stored rules because the parameter has been moved from by then.
GameTable::GameTable(uint16_t id, TableRules rules, const TraceLibrary& paths, TableListener& listener,
                     uint64_t seed, double returnRatio)
    : id_(id),
      rules_(std::move(rules)),
      listener_(listener),
      random_(seed, returnRatio),
      fish_(paths, random_, rules_.values.fish,
            FishMix{rules_.fishPerBatch, rules_.fishDelayStepMs, rules_.secondPathPercent,
                    rules_.fishKindCycle, rules_.faults.badFishKindEvery, rules_.faults.badPathEvery}) {
    // An empty list gets one cannon of multiple 1 without a VIP level, since sit takes front() and
    // botCannon indexes the list without checking for emptiness.
    if (rules_.cannons.empty()) rules_.cannons.push_back({1, 1, 0, 0});
}

std::vector<uint8_t> GameTable::configRecord(bool overCapacity) const {
    // The odd speed goes into a copy: clients are told it, while aimAt goes on using the table's
    // real speeds.
    GameConfigValues values = rules_.values;
    const int32_t bad = rules_.faults.badSpeedBulletKind;
    if (bad >= 0 && bad < values.bulletKinds())
        values.bulletSpeeds[static_cast<size_t>(bad)] = rules_.faults.badBulletSpeed;
    return gameConfigRecord(rules_.cannons, values, overCapacity);
}

int GameTable::freeChair() const {
    for (int chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair]) return chair;
    }
    return -1;
}

size_t GameTable::humanCount() const {
    return static_cast<size_t>(
        std::count_if(seats_.begin(), seats_.end(), [](const auto& s) { return s && !s->bot; }));
}

size_t GameTable::botCount() const {
    return static_cast<size_t>(
        std::count_if(seats_.begin(), seats_.end(), [](const auto& s) { return s && s->bot; }));
}

int GameTable::chairOf(uint32_t userId) const {
    for (int chair = 0; chair < kChairsPerTable; ++chair) {
        if (seats_[chair] && seats_[chair]->userId == userId) return chair;
    }
    return -1;
}

// Picks the client that hit-tests the bots' bullets: the lowest chair whose player has started the
// game, otherwise the lowest seated human, or -1 when only bots or empty chairs remain.
int GameTable::humanChair() const {
    int any = -1;
    for (int chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || seats_[chair]->bot) continue;
        if (started_[chair]) return chair;
        if (any < 0) any = chair;
    }
    return any;
}

// Overwrites whatever the chair held and restarts its ledger, totals, aim and shot timer. Bullets
// are not touched here, because leave has already forgotten those of the previous player. A chair
// number out of range is ignored.
void GameTable::sit(uint16_t chair, SeatPlayer player) {
    if (chair >= kChairsPerTable) return;
    player.ledger = Ledger{};
    player.ledger.startGold = player.gold;
    player.ledger.gold = player.gold;
    seats_[chair] = std::move(player);
    seatMultiple_[chair] = rules_.cannons.front().multiple;
    started_[chair] = false;
    lastShotMs_[chair].reset();
    spent_[chair] = 0;
    won_[chair] = 0;
    bots_[chair] = BotAim{};
    heldEchoes_[chair].reset();
}

// Empties the bullet map, the firing order and the in-flight count together; they describe the
// same bullets, and a stale count would use up the seat's allowance.
void GameTable::forgetBullets(uint16_t chair) {
    for (int32_t bullet : bulletOrder_[chair]) bullets_.erase(bullet);
    bulletOrder_[chair].clear();
    inFlight_[chair] = 0;
}

std::optional<SeatPlayer> GameTable::leave(uint16_t chair) {
    if (chair >= kChairsPerTable) return std::nullopt;
    std::optional<SeatPlayer> player = std::move(seats_[chair]);
    // Moving from an optional leaves it engaged, so without this reset the chair would still count
    // as taken.
    seats_[chair].reset();
    started_[chair] = false;
    forgetBullets(chair);
    heldEchoes_[chair].reset();
    // Its sweeps end unreported: the next player on this chair must not report them.
    std::erase_if(sweeps_, [chair](const auto& sweep) { return sweep.second.chair == chair; });
    // Bots do not keep a table alive. Once the last human is gone the field, pending sweeps and
    // clocks are dropped, and the next startGame begins a fresh scene interval.
    if (humanCount() == 0) {
        fish_.clear();
        sweeps_.clear();
        heldResults_.clear();
        sceneSinceMs_.reset();
        sceneFishAtMs_.reset();
        lostWinAtMs_.reset();
    }
    return player;
}

// Reaches each seated human, including one who has not started the game yet; bots have no client
// to receive anything.
void GameTable::broadcast(uint16_t sub, const std::vector<uint8_t>& record) {
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (seats_[chair] && !seats_[chair]->bot) listener_.deliver(id_, chair, sub, record);
    }
}

void GameTable::announce(const std::vector<FishSpawn>& fish) {
    if (!fish.empty()) broadcast(wire::kSubSFishTraceEx, fishTraceRecords(fish));
}

void GameTable::startGame(uint16_t chair, int64_t nowMs) {
    if (chair >= kChairsPerTable || !seats_[chair] || seats_[chair]->bot) return;
    nowMs_ = nowMs;
    started_[chair] = true;
    // Set by the first player to start and kept for later ones, so a newcomer does not postpone
    // the next scene change.
    if (!sceneSinceMs_) sceneSinceMs_ = nowMs;
    // The rule sits in the loop condition, so with vipNotice off the body does not run at all.
    // Members with order 0 are passed over.
    for (uint16_t k = 0; rules_.vipNotice && k < kChairsPerTable; ++k) {
        const auto& seat = seats_[k];
        if (!seat || seat->memberOrder == 0) continue;
        const std::vector<uint8_t> record = vipNoticeRecord(k, seat->memberOrder, seat->memberExpiry);
        // The newcomer's level goes to the whole table, the others' only to the newcomer.
        if (k == chair) {
            broadcast(wire::kSubSVipNotify, record);
        } else {
            listener_.deliver(id_, chair, wire::kSubSVipNotify, record);
        }
    }
    if (rules_.match) listener_.deliver(id_, chair, wire::kSubSRoundStart, roundStateRecord(kFirstRound));
    spawnFish(nowMs);
}

void GameTable::spawnFish(int64_t nowMs) {
    nowMs_ = nowMs;
    // New fish wait in three cases: nobody human is seated, a freeze is running (0 means none), or
    // a scene change has its own shoals still to come.
    if (humanCount() == 0 || frozenUntilMs_ != 0 || sceneFishAtMs_) return;
    fish_.retire(nowMs);
    announce(fish_.spawn(nowMs));
}

// The order counts. A freeze ends before fish are retired, and fish are retired before pending
// sweeps are checked against them. The scene runs before the bots, so they do not shoot at fish
// that a scene change is about to clear.
void GameTable::tick(int64_t nowMs, bool botsFire) {
    nowMs_ = nowMs;
    endFreeze(nowMs);
    fish_.retire(nowMs);
    expireBullets(nowMs);
    // A sweep the client never reported ends with its fish.
    for (auto it = sweeps_.begin(); it != sweeps_.end();) {
        it = fish_.find(it->first) ? std::next(it) : sweeps_.erase(it);
    }
    sendHeld(nowMs);
    runScene(nowMs);
    noticeLostWin(nowMs);
    if (botsFire && humanCount() > 0) fireBots();
}

// Each seat's ids are queued in firing order with one shared lifetime, so the scan can stop at the
// first bullet still young. Fired at 5000 with a lifetime of 10000, a bullet goes once the time
// reaches 15000.
void GameTable::expireBullets(int64_t nowMs) {
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        auto& order = bulletOrder_[chair];
        while (!order.empty()) {
            auto it = bullets_.find(order.front());
            if (it != bullets_.end() && it->second.firedMs + int64_t{rules_.bulletLifetimeMs} > nowMs) break;
            if (it != bullets_.end()) {
                // A netted bullet already gave back its place in onCatch; taking one off again
                // would let the seat exceed its bullet limit.
                if (!it->second.netted && inFlight_[chair] > 0) --inFlight_[chair];
                bullets_.erase(it);
            }
            order.pop_front();
        }
    }
}

// Releases what the fault settings held back, once due. For an echo this is the fallback when the
// shooter fires no further shot; otherwise sendEcho releases it sooner.
void GameTable::sendHeld(int64_t nowMs) {
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        auto& held = heldEchoes_[chair];
        if (!held || held->dueMs > nowMs) continue;
        listener_.deliver(id_, chair, wire::kSubSUserFire, held->record);
        held.reset();
    }
    // Due results are moved out before any is sent, so the listener is not called while the held
    // list is being walked.
    std::vector<Held> due;
    for (auto it = heldResults_.begin(); it != heldResults_.end();) {
        if (it->dueMs <= nowMs) {
            due.push_back(std::move(*it));
            it = heldResults_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Held& result : due) broadcast(wire::kSubSCatchSweepFishResult, result.record);
}

void GameTable::endFreeze(int64_t nowMs) {
    // Zero stands for no freeze, so it must be tested before the time comparison, which would
    // otherwise succeed on each tick.
    if (frozenUntilMs_ == 0 || nowMs < frozenUntilMs_) return;
    frozenUntilMs_ = 0;
    broadcast(wire::kSubSLockTimeout, {});
}

void GameTable::runScene(int64_t nowMs) {
    // The shoals of a new scene come first and clear sceneFishAtMs_, which lets spawnFish work
    // again.
    if (sceneFishAtMs_ && nowMs >= *sceneFishAtMs_) {
        sceneFishAtMs_.reset();
        announce(fish_.spawnShoals(nowMs, rules_.sceneFishCount));
    }
    // An interval of 0 turns timed changes off, and an unset start means nobody has begun playing.
    if (rules_.sceneIntervalMs == 0 || !sceneSinceMs_) return;
    if (nowMs - *sceneSinceMs_ >= int64_t{rules_.sceneIntervalMs}) switchScene(nowMs);
}

void GameTable::switchScene(int64_t nowMs) {
    nowMs_ = nowMs;
    // Passing the freeze's own end as the time makes endFreeze take effect now, however much of
    // the freeze is left.
    if (frozenUntilMs_ != 0) endFreeze(frozenUntilMs_);  // the new scene's fish swim at once
    // Scenes cycle 0, 1, 2 and back to 0.
    scene_ = (scene_ + 1) % kSceneCount;
    broadcast(wire::kSubSSwitchScene, switchSceneRecord(scene_));
    clearField();
    sceneSinceMs_ = nowMs;
    // While this is set spawnFish does nothing, so ordinary fish stay away until the shoals
    // appear.
    sceneFishAtMs_ = nowMs + int64_t{rules_.sceneFishDelayMs};
    // With no delay the shoals appear within this same call. It cannot switch again, because
    // sceneSinceMs_ was just set to nowMs and the elapsed time is 0.
    if (rules_.sceneFishDelayMs == 0) runScene(nowMs);
}

void GameTable::clearField() {
    // The clients drop every fish and bullet: nothing of the old scene can be caught any more.
    // Sweep results held back still go out: they carry the gold the player has been paid.
    fish_.clear();
    sweeps_.clear();
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        forgetBullets(chair);
        bots_[chair].target = 0;
    }
}

void GameTable::noticeLostWin(int64_t nowMs) {
    if (rules_.lostWinIntervalMs == 0) return;
    if (lostWinAtMs_ && nowMs < *lostWinAtMs_) return;
    // The first call only arms the timer. With an interval of 60000, a first tick at 1000 sets
    // 61000; a tick at 61050 sends the totals and sets 121050, counting from the actual sending.
    const bool due = lostWinAtMs_.has_value();
    lostWinAtMs_ = nowMs + int64_t{rules_.lostWinIntervalMs};
    if (!due) return;
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || seats_[chair]->bot) continue;
        listener_.deliver(id_, chair, wire::kSubSLostWinInfo,
                          lostWinRecord(chair, spent_[chair], won_[chair]));
    }
}

// The entry point for callers: it stores the time before dispatching, because shot intervals,
// bullet ages and fish positions are all worked out from nowMs_.
void GameTable::onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r, int64_t nowMs) {
    nowMs_ = nowMs;
    onGameMessage(chair, sub, r);
}

void GameTable::onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r) {
    // Handlers dereference the seat without a test of their own, so this check has to come first.
    if (chair >= kChairsPerTable || !seats_[chair]) return;
    switch (sub) {
        case wire::kSubCUserFire:
            return onFire(chair, r);
        case wire::kSubCCatchFish:
            return onCatch(chair, r);
        case wire::kSubCHitFishBdn:
            return onHitGrowing(chair, r);
        case wire::kSubCCatchSweepFish:
            return onSweepReport(chair, r);
        case wire::kSubCActivateLocalBomb:
            return onBomb(chair, false, r);
        case wire::kSubCActivateGlobalBomb:
            return onBomb(chair, true, r);
        case wire::kSubCActivateLockFish:
        case wire::kSubCActivateAcc:
        case wire::kSubCActivateAutoFire:
        case wire::kSubCActivateTurntable:
            return onSkill(chair, sub);
        default:
            ServerLog::debug("table %u: ignored game sub %u", id_, sub);
    }
}

// Looks for an exact multiple; if two cannons share one, the earlier entry wins, VIP level
// included.
const CannonEntry* GameTable::cannonFor(int32_t multiple) const {
    for (const CannonEntry& c : rules_.cannons) {
        if (c.multiple == multiple) return &c;
    }
    return nullptr;
}

int32_t GameTable::nextBulletId() {
    const int32_t id = nextBullet_;
    // After INT32_MAX the count returns to 1. That avoids signed overflow and skips 0, the id
    // refuseShot sends.
    nextBullet_ = nextBullet_ == INT32_MAX ? 1 : nextBullet_ + 1;
    return id;
}

void GameTable::onFire(uint16_t chair, ByteReader& r) {
    Shot shot{};
    shot.multiple = r.i32();
    shot.lockFish = r.i32();
    shot.angle = r.f32();
    shot.bulletKind = r.i32();
    // All fields are read before the one check, so a message cut short has no effect and gets no
    // answer.
    if (r.shortRead()) return;
    if (const char* why = refusal(chair, shot)) return refuseShot(chair, shot, why);
    // Only accepted shots restart the interval; a refused one does not make the player wait
    // longer.
    lastShotMs_[chair] = nowMs_;
    fire(chair, shot.multiple, shot.lockFish, shot.angle, shot.bulletKind);
}

// Returns the first reason against a shot, or nullptr if it may be fired. It changes nothing
// itself. The missing-cannon test must stay ahead of the VIP test, which reads through the
// pointer.
const char* GameTable::refusal(uint16_t chair, const Shot& shot) const {
    const SeatPlayer& player = *seats_[chair];
    const CannonEntry* cannon = cannonFor(shot.multiple);
    if (rules_.refuseShots || rules_.faults.refuseShots) return "every shot is refused";
    if (!cannon) return "no cannon of that multiple";
    if (int32_t{player.memberOrder} < cannon->vipLevel) return "the cannon needs a higher VIP level";
    if (shot.bulletKind < 0 || shot.bulletKind >= rules_.values.bulletKinds()) return "no such bullet kind";
    if (player.gold < shot.multiple) return "not enough gold";
    if (inFlight_[chair] >= rules_.maxBulletsPerSeat) return "too many bullets in flight";
    const auto& last = lastShotMs_[chair];
    // With a minimum of 100 and the last shot at 1000, a shot at 1099 is refused and one at 1100
    // passes. A seat's first shot has no last time and skips this rule.
    if (rules_.minShotIntervalMs > 0 && last && nowMs_ - *last < int64_t{rules_.minShotIntervalMs})
        return "too fast";
    return nullptr;
}

void GameTable::refuseShot(uint16_t chair, const Shot& shot, const char* why) {
    ServerLog::debug("table %u: shot of multiple %d refused for chair %u: %s", id_, shot.multiple, chair,
                     why);
    SeatPlayer& player = *seats_[chair];
    ++player.ledger.refusedShots;
    if (!player.bot) listener_.goldChanged(player);
    // The client's bullet flies already and waits for an id: bullet id 0 gives it one that never
    // catches, so the next echo goes to the next bullet. The client also took the cost off its
    // display: the score notice puts the real score back.
    sendEcho(chair,
             userFireRecord(chair, 0, shot.multiple, shot.lockFish, chair, shot.angle, 0, shot.bulletKind));
    listener_.deliver(id_, chair, wire::kSubSScoreNotify,
                      scoreNoticeRecord(chair, player.gold, static_cast<int32_t>(player.prize)));
}

// Sends the shooter his own echo, through the fault settings. The counter covers the whole table,
// accepted and refused shots alike. Dropping is tested first, then holding, then doubling, so an
// echo due for both dropping and doubling is dropped.
void GameTable::sendEcho(uint16_t chair, const std::vector<uint8_t>& record) {
    const GameFaults& f = rules_.faults;
    ++echoes_;
    const auto due = [this](uint32_t every) { return every > 0 && echoes_ % every == 0; };
    if (due(f.dropEchoEvery)) {
        ServerLog::debug("table %u: echo %u to chair %u dropped", id_, echoes_, chair);
        return;
    }
    // Each chair has one place for a held echo. With reorderEchoEvery at 1, echo 1 is held; echo 2
    // finds the place taken, goes out, and echo 1 follows it below.
    if (due(f.reorderEchoEvery) && !heldEchoes_[chair]) {
        heldEchoes_[chair] = Held{nowMs_ + kHeldEchoMs, record};
        return;
    }
    listener_.deliver(id_, chair, wire::kSubSUserFire, record);
    if (due(f.duplicateEchoEvery)) listener_.deliver(id_, chair, wire::kSubSUserFire, record);
    if (auto& held = heldEchoes_[chair]) {
        listener_.deliver(id_, chair, wire::kSubSUserFire, held->record);
        held.reset();
    }
}

// Charges the shot, registers the bullet and shows it to the table. The seat must be occupied.
// Player shots have passed refusal already; bots come here directly, so the gold test below is the
// one that stops them.
void GameTable::fire(uint16_t chair, int32_t multiple, int32_t lockFish, float angle, int32_t bulletKind) {
    SeatPlayer& player = *seats_[chair];
    if (player.gold < multiple) return;
    ++player.ledger.shots;
    player.ledger.shotCost += multiple;
    spent_[chair] += multiple;
    seatMultiple_[chair] = multiple;
    // The shot is entered in the ledger first, so the listener that addGold calls sees a ledger
    // that already includes it.
    addGold(chair, -int64_t{multiple});
    if (!player.bot) listener_.shotCharged(player);
    const int32_t bulletId = nextBulletId();
    // Bots have no client of their own: a human at the table hit-tests their bullets.
    const int human = player.bot ? humanChair() : chair;
    const auto proxy = static_cast<uint16_t>(human < 0 ? chair : human);
    bullets_[bulletId] = Bullet{chair, proxy, multiple, bulletKind, kMaxHitsPerBullet, false, false, nowMs_};
    bulletOrder_[chair].push_back(bulletId);
    ++inFlight_[chair];
    const std::vector<uint8_t> record =
        userFireRecord(chair, bulletId, multiple, lockFish, proxy, angle, -int64_t{multiple}, bulletKind);
    std::vector<uint8_t> shown = record;
    ++shotsShown_;
    // Counts shots of the whole table and steps through the bad kinds in turn: with every at 5,
    // shot 5 shows 7, shot 10 shows 99, shot 15 shows -1 and shot 20 shows 7 again.
    const uint32_t every = rules_.faults.badBulletKindEvery;
    if (every > 0 && shotsShown_ % every == 0) {
        const int32_t bad = kBadBulletKinds[(shotsShown_ / every - 1) % std::size(kBadBulletKinds)];
        shown = userFireRecord(chair, bulletId, multiple, lockFish, proxy, angle, -int64_t{multiple}, bad);
    }
    for (uint16_t k = 0; k < kChairsPerTable; ++k) {
        if (!seats_[k] || seats_[k]->bot) continue;
        // The shooter gets the true record and its echo faults; the altered bullet kind goes to
        // the other seats only.
        if (k == chair) {
            sendEcho(chair, record);
        } else {
            listener_.deliver(id_, k, wire::kSubSUserFire, shown);
        }
    }
}

// Handles a client's report that a bullet's net touched a fish. A net over several fish may be
// reported once for each, but only the first report that names a catchable fish rolls for a catch.
void GameTable::onCatch(uint16_t chair, ByteReader& r) {
    r.u16();  // the seat field repeats the bullet's owner; the bullet id is what counts
    const int32_t bulletId = r.i32();
    const int32_t fishId = r.i32();
    if (r.shortRead()) return;
    auto bullet = bullets_.find(bulletId);
    // Either the owner or the proxy that hit-tests for a bot may report; a bullet expired or
    // forgotten is no longer in the map and is ignored.
    if (bullet == bullets_.end() || (bullet->second.owner != chair && bullet->second.proxy != chair)) return;
    Bullet& b = bullet->second;
    if (!b.netted) {
        // Its net has opened: the client's bullet is spent, whatever the server decides.
        b.netted = true;
        // The place goes back to the owner's seat, which for a bot's bullet is not the reporting
        // chair. It happens even if the fish turns out to be gone.
        if (inFlight_[b.owner] > 0) --inFlight_[b.owner];
    }
    const LiveFish* fish = fish_.find(fishId);
    // A sweep fish waiting for its report is already caught: nobody catches it twice.
    if (!fish || b.hitsLeft <= 0 || sweeps_.count(fishId)) return;
    --b.hitsLeft;
    // One decision per bullet: a net over several fish still returns the ratio once.
    if (b.decided) return;
    // Set before the roll, so a lost roll is final and another fish under the same net gets no
    // second try.
    b.decided = true;
    // Copies are needed because resolveCatch removes the fish from fish_, after which the pointer
    // must not be used, yet its id is still read for the announcement.
    const Bullet spent = b;
    const LiveFish target = *fish;
    if (random_.decide(catchValue(target))) resolveCatch(spent, target);
}

// Gives the multiple the catch chance is based on. A sweep fish worth 20 that would now take fish
// worth 2, 5 and 10 counts as 37; an ordinary fish counts as its own multiple.
int64_t GameTable::catchValue(const LiveFish& fish) const {
    int64_t value = fish.multiple;
    if (!isSweepKind(fish.kind)) return value;
    // A sweep pays for what it takes too: the chance falls with it, so the ratio holds.
    for (int32_t id : sweepTargets(fish.id)) value += fish_.find(id)->multiple;
    return value;
}

// The server's own answer to what a sweep would take at nowMs_. It serves the odds for all sweeps
// and the payout for bots' sweeps; players' sweeps are paid from their report instead.
std::vector<int32_t> GameTable::sweepTargets(int32_t sweepId) const {
    std::vector<int32_t> taken;
    const LiveFish* sweep = fish_.find(sweepId);
    if (!sweep || !isSweepKind(sweep->kind)) return taken;
    const std::optional<PathPoint> at = fish_.pointAt(*sweep, nowMs_);
    if (!at) return taken;
    const TurnedBox box(static_cast<float>(rules_.values.areaBombWidth),
                        static_cast<float>(rules_.values.areaBombHeight), at->x, at->y, at->angle);
    for (const auto& [id, fish] : fish_.live()) {
        if (taken.size() >= wire::kMaxFishIdsPerRecord) break;
        // Leaves out the sweep itself and other sweep fish already caught, whose value is paid
        // through their own settlement.
        if (id == sweepId || sweeps_.count(id) || !sweepTakes(sweep->kind, fish.kind)) continue;
        const std::optional<PathPoint> p = fish_.pointAt(fish, nowMs_);
        if (!p || !onEveryField(*p, 0)) continue;
        // Only the area bomb is limited to its turned box; other sweeps reach over the whole
        // field.
        if (sweep->kind == kAreaBombKind && !box.contains(p->x, p->y)) continue;
        taken.push_back(id);
    }
    return taken;
}

// Pays out a won roll. An ordinary fish is settled at once. A player's sweep fish is only marked
// pending and stays in fish_, because onSweepReport needs it there; no gold moves until that
// report.
void GameTable::resolveCatch(const Bullet& bullet, const LiveFish& fish) {
    if (!seats_[bullet.owner]) return;
    SeatPlayer& player = *seats_[bullet.owner];
    if (isSweepKind(fish.kind)) {
        if (player.bot) {
            // No client reports a bot's sweep: the server's own view of the field decides it.
            settleSweep(bullet.owner, fish, bullet.multiple, sweepTargets(fish.id));
            return;
        }
        sweeps_[fish.id] = PendingSweep{bullet.owner, bullet.multiple};
        broadcast(wire::kSubSCatchSweepFish, seatFishRecord(fish.id, bullet.owner));
        return;
    }
    // Widened before multiplying, so a large multiple on a large cannon does not overflow 32 bits.
    const int64_t score = int64_t{fish.multiple} * bullet.multiple;
    uint32_t prize = 0;
    if (fish.kind == kPrizeFishKind) {
        prize = kPrizeTicketsPerPrizeFish;
        player.prize += prize;
        if (!player.bot) listener_.prizeChanged(player);
    }
    // Removed before the freeze below, so the caught fish is not among those frozen.
    fish_.remove(fish.id);
    // A freeze fish caught during a freeze still pays but does not lengthen it.
    if (fish.kind == kFreezeFishKind && frozenUntilMs_ == 0 && rules_.freezeMs > 0) {
        frozenUntilMs_ = nowMs_ + rules_.freezeMs;
        fish_.freeze(nowMs_, rules_.freezeMs);
    }
    ++player.ledger.catches;
    player.ledger.catchPay += score;
    won_[bullet.owner] += score;
    addGold(bullet.owner, score);
    if (!player.bot) listener_.fishCaught(player);
    broadcast(wire::kSubSCatchFish, catchFishRecord(bullet.owner, score, fish.id, prize));
}

// Pays for a sweep and all it took in one sum: a sweep of 20 with fish of 2 and 5 on a cannon of
// 10 gives 27 * 10 = 270. The swept ids must be live, distinct and without the sweep itself. The
// sweep must be a copy, as it is read after its removal.
void GameTable::settleSweep(uint16_t chair, const LiveFish& sweep, int32_t bulletMultiple,
                            const std::vector<int32_t>& swept) {
    SeatPlayer& player = *seats_[chair];
    int64_t multiples = sweep.multiple;
    // The multiples have to be read before the removals below, after which find no longer has
    // these fish.
    for (int32_t id : swept) multiples += fish_.find(id)->multiple;
    const int64_t score = multiples * bulletMultiple;
    fish_.remove(sweep.id);
    for (int32_t id : swept) fish_.remove(id);
    ++player.ledger.sweeps;
    player.ledger.sweepPay += score;
    won_[chair] += score;
    addGold(chair, score);
    if (!player.bot) listener_.fishCaught(player);
    std::vector<uint8_t> record = sweepResultRecord(sweep.id, chair, score, swept);
    // Only the announcement waits; the gold and the fish are already settled above. Bots' results
    // go out at once.
    if (rules_.faults.lateSweepResult && !player.bot) {
        heldResults_.push_back(Held{fish_.leaveMs(sweep) + kLateSweepMs, std::move(record)});
        return;
    }
    broadcast(wire::kSubSCatchSweepFishResult, record);
}

// Checks a reported fish more loosely than sweepTargets does, allowing for the client's view
// running at a slightly different time. The fish is compared with the sweep's place at that same
// moment, not with its place now.
bool GameTable::sweepCouldTake(const LiveFish& sweep, const LiveFish& fish) const {
    const FieldRules& field = rules_.field;
    // The margin is added on both sides: a width of 800 with a margin of 50 becomes 900.
    const auto grown = static_cast<float>(2 * field.margin);
    const float width = static_cast<float>(rules_.values.areaBombWidth) + grown;
    const float height = static_cast<float>(rules_.values.areaBombHeight) + grown;
    return fish_.seen(fish, nowMs_, field.slackMs, [&](const PathPoint& p, int64_t ms) {
        if (!onAnyField(p, field)) return false;
        if (sweep.kind != kAreaBombKind) return true;
        const std::optional<PathPoint> at = fish_.pointAt(sweep, ms);
        return at && TurnedBox(width, height, at->x, at->y, at->angle).contains(p.x, p.y);
    });
}

// Gold from outside the play: it enters the ledger as credits and is shown to the table, but stays
// out of won_, so the win and loss notices do not count it.
void GameTable::creditGold(uint16_t chair, int64_t delta) {
    if (chair >= kChairsPerTable || !seats_[chair]) return;
    seats_[chair]->ledger.credits += delta;
    addGold(chair, delta);
    broadcast(wire::kSubSAddFishScore, addFishScoreRecord(chair, delta));
}

// The one place that changes a seated player's gold, keeping the ledger's copy equal and telling
// the listener. It does not guard against a negative balance; fire, onBomb and onSkill compare
// gold with the cost beforehand.
void GameTable::addGold(uint16_t chair, int64_t delta) {
    SeatPlayer& player = *seats_[chair];
    player.gold += delta;
    player.ledger.gold = player.gold;
    if (!player.bot) listener_.goldChanged(player);
}

// Tells whether a hit reported by this chair may come from the largest cannon, either its own or
// that of a bot it acts for. It goes by the multiple of each seat's latest shot.
bool GameTable::firesMaxCannon(uint16_t chair) const {
    const int32_t most = maxMultiple(rules_.cannons);
    if (seatMultiple_[chair] == most) return true;
    // A proxy reports the hits of the bots' bullets as its own.
    if (humanChair() != chair) return false;
    for (uint16_t k = 0; k < kChairsPerTable; ++k) {
        if (seats_[k] && seats_[k]->bot && seatMultiple_[k] == most) return true;
    }
    return false;
}

void GameTable::onHitGrowing(uint16_t chair, ByteReader& r) {
    const int32_t fishId = r.i32();
    LiveFish* fish = fish_.find(fishId);
    if (r.shortRead() || !fish || fish->kind != kGrowingFishKind || !firesMaxCannon(chair)) return;
    // A fish one below the cap gains 1 instead of 2. The raised multiple stays on the fish, so it
    // both increases the later payout and lowers the chance of the catch.
    fish->multiple = std::min(fish->multiple + kGrowthPerHit, kGrowingFishMaxMultiple);
    broadcast(wire::kSubSHitFishBdn, growingFishRecord(fishId, chair, fish->multiple));
}

// Settles a player's pending sweep from the client's list of taken fish. Only the chair that
// caught the sweep may report it. An id that does not hold up is skipped on its own, and the rest
// of the list still pays.
void GameTable::onSweepReport(uint16_t chair, ByteReader& r) {
    const int32_t sweepId = r.i32();
    r.u16();
    // A negative count becomes 0 and a huge one the record's limit, so the loop stays bounded and
    // the result fits its record.
    const int32_t count = std::clamp(r.i32(), 0, int32_t{wire::kMaxFishIdsPerRecord});
    auto pending = sweeps_.find(sweepId);
    const LiveFish* sweepFish = fish_.find(sweepId);
    if (r.shortRead() || pending == sweeps_.end() || pending->second.chair != chair || !sweepFish) return;
    const LiveFish sweep = *sweepFish;
    const int32_t bulletMultiple = pending->second.bulletMultiple;
    std::vector<int32_t> swept;
    // Starting with the sweep's own id keeps it from being listed as its own prey, and the failed
    // insert drops repeated ids that would pay twice.
    std::set<int32_t> seen{sweepId};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = r.i32();
        const LiveFish* fish = fish_.find(id);
        if (r.shortRead() || !fish || !seen.insert(id).second || sweeps_.count(id)) continue;
        if (!sweepTakes(sweep.kind, fish->kind) || !sweepCouldTake(sweep, *fish)) continue;
        swept.push_back(id);
    }
    // Erased before paying, so a repeated report finds nothing pending. The cannon multiple was
    // copied out earlier because this ends the entry's life.
    sweeps_.erase(pending);
    settleSweep(chair, sweep, bulletMultiple, swept);
}

// Buys a bomb and pays for the listed fish that pass the checks, in one step. A cut-off header or
// too little gold gets the failure answer with nothing charged; a bomb that catches nothing still
// costs its price.
void GameTable::onBomb(uint16_t chair, bool global, ByteReader& r) {
    r.u16();
    const int32_t count = std::clamp(r.i32(), 0, int32_t{wire::kMaxFishIdsPerRecord});
    const PropertyInfo* prop = findProperty(global ? kPropGlobalBomb : kPropLocalBomb);
    const int64_t cost = prop->goldPrice * rules_.priceFactor;
    SeatPlayer& player = *seats_[chair];
    if (r.shortRead() || player.gold < cost) {
        listener_.deliver(id_, chair, wire::kSubSActivateFailure,
                          activateFailureRecord(global ? 4 : 2, static_cast<int32_t>(cost)));
        return;
    }
    const FieldRules& field = rules_.field;
    const auto covered = [&](const PathPoint& p, int64_t) {
        return global ? onAnyField(p, field) : inLocalBomb(p, field);
    };
    int64_t multiples = 0;
    std::vector<int32_t> caught;
    std::set<int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = r.i32();
        const LiveFish* fish = fish_.find(id);
        if (r.shortRead() || !fish || !seen.insert(id).second || !bombTakes(fish->kind)) continue;
        // Only what is on the field (and in the box) now: not a fish still waiting to enter.
        if (sweeps_.count(id) || !fish_.seen(*fish, nowMs_, field.slackMs, covered)) continue;
        multiples += fish->multiple;
        caught.push_back(id);
    }
    for (int32_t id : caught) fish_.remove(id);
    // It pays at the multiple the seat's cannon stood at when it was bought.
    const int32_t multiple = seatMultiple_[chair];
    // Fish worth 2, 3 and 10 on a cannon of 100 pay 1500; at a price of 1000 the seat gains 500,
    // and that net amount is what the record shows. Cost and pay go separately into the ledger.
    const int64_t pay = multiples * multiple;
    ++player.ledger.bombs;
    player.ledger.bombCost += cost;
    player.ledger.bombPay += pay;
    spent_[chair] += cost;
    won_[chair] += pay;
    addGold(chair, pay - cost);
    broadcast(global ? wire::kSubSGlobalBombResult : wire::kSubSLocalBombResult,
              fishListRecord(chair, pay - cost, multiple, caught));
}

void GameTable::onSkill(uint16_t chair, uint16_t sub) {
    struct Skill {
        uint16_t request;
        uint32_t property;
        int32_t failKind;
        uint16_t success;
    };
    static constexpr Skill kSkills[] = {
        {wire::kSubCActivateLockFish, kPropLockFish, wire::kActivateFailLockFish, wire::kSubSLockFishSuccess},
        {wire::kSubCActivateAcc, kPropAcceleration, wire::kActivateFailAcc, wire::kSubSAccSuccess},
        {wire::kSubCActivateAutoFire, kPropAutoFire, wire::kActivateFailAutoFire, wire::kSubSAutoFireSuccess},
        {wire::kSubCActivateTurntable, kPropRoulette, wire::kActivateFailTurntable,
         wire::kSubSTurntableResult},
    };
    // Each row ties a request to its price, failure kind and success message, so another skill of
    // the plain kind needs a row here and a case in onGameMessage.
    const Skill* skill = std::find_if(std::begin(kSkills), std::end(kSkills),
                                      [sub](const Skill& s) { return s.request == sub; });
    if (skill == std::end(kSkills)) return;
    const int64_t cost = findProperty(skill->property)->goldPrice * rules_.priceFactor;
    SeatPlayer& player = *seats_[chair];
    if (player.gold < cost) {
        listener_.deliver(id_, chair, wire::kSubSActivateFailure,
                          activateFailureRecord(skill->failKind, static_cast<int32_t>(cost)));
        return;
    }
    ++player.ledger.skills;
    player.ledger.skillCost += cost;
    spent_[chair] += cost;
    // The price is taken before the wheel is turned, so a turn makes two gold changes: the cost
    // here and the prize below.
    addGold(chair, -cost);
    if (sub != wire::kSubCActivateTurntable) {
        broadcast(skill->success, activateSuccessRecord(chair, cost));
        return;
    }
    // The wheel pays gold worth up to twice its cost, keeping the long-run ratio below one. The
    // prize type is the wheel's sector: 0, 6 and 8 show gold, 1 and 7 show nothing won.
    static constexpr uint16_t kGoldSectors[] = {0, 6, 8};
    static constexpr uint16_t kEmptySectors[] = {1, 7};
    // A cost of 1000 and a roll of 150 pay 1500, and the top roll of 199 pays 1990. The division
    // rounds down, so a small roll on a small cost can come to 0 and land on an empty sector.
    const auto prize = static_cast<uint32_t>(cost * random_.below(200) / 100);
    const uint16_t sector = prize > 0 ? kGoldSectors[random_.below(3)] : kEmptySectors[random_.below(2)];
    player.ledger.wheelPay += prize;
    won_[chair] += prize;
    addGold(chair, prize);
    broadcast(wire::kSubSTurntableResult, turntableRecord(chair, cost, sector, prize));
}

// Fires at most one shot per bot for each call. Bots bypass refusal, so neither the shot interval
// nor the bullet limit holds them back; the caller's botsFire in tick sets their pace.
void GameTable::fireBots() {
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || !seats_[chair]->bot) continue;
        const LiveFish* target = botTarget(chair);
        if (!target) continue;  // between scenes the bots wait for fish
        const CannonEntry& cannon = botCannon(chair);
        fire(chair, cannon.multiple, target->id, aimAt(chair, *target, cannon.bulletKind), cannon.bulletKind);
    }
}

// Returns a pointer into the live fish, to be used before anything is removed from them. A lock
// ends when the fish is gone, is a pending sweep or leaves the inset field; then a new fish is
// drawn from all that qualify.
const LiveFish* GameTable::botTarget(uint16_t chair) {
    const auto aimable = [this](const LiveFish& fish) {
        if (sweeps_.count(fish.id)) return false;
        const std::optional<PathPoint> p = fish_.pointAt(fish, nowMs_);
        return p && onEveryField(*p, kBotTargetInset);
    };
    // A bot keeps its fish while it swims on the field, as a player's lock does.
    if (const LiveFish* kept = fish_.find(bots_[chair].target); kept && aimable(*kept)) return kept;
    std::vector<const LiveFish*> choice;
    for (const auto& [id, fish] : fish_.live()) {
        if (aimable(fish)) choice.push_back(&fish);
    }
    if (choice.empty()) {
        bots_[chair].target = 0;
        return nullptr;
    }
    const LiveFish* target = choice[random_.below(static_cast<uint32_t>(choice.size()))];
    bots_[chair].target = target->id;
    return target;
}

const CannonEntry& GameTable::botCannon(uint16_t chair) {
    // A reference, so a new choice is remembered for the following shots. A negative index means
    // none has been chosen.
    int& index = bots_[chair].cannon;
    if (index < 0 || random_.below(kBotCannonChange) == 0) {
        // Bots are no members: they keep to the cannons without a VIP level.
        std::vector<int> open;
        for (size_t i = 0; i < rules_.cannons.size(); ++i) {
            if (rules_.cannons[i].vipLevel == 0) open.push_back(static_cast<int>(i));
        }
        // If every cannon needs a VIP level the bot falls back to the first, which keeps the draw
        // below from running on an empty list.
        if (open.empty()) open.push_back(0);
        index = open[random_.below(static_cast<uint32_t>(open.size()))];
    }
    return rules_.cannons[static_cast<size_t>(index)];
}

// Leads the target: it looks for the first frame k at which the bullet's flight time to the fish's
// place roughly equals k. At speed 12 a point 600 away takes 50 frames, so k = 48 already matches
// within the tolerance of 2.
float GameTable::aimAt(uint16_t chair, const LiveFish& fish, int32_t bulletKind) const {
    const PathPoint cannon = cannonPosition(chair);
    const auto& speeds = rules_.values.bulletSpeeds;
    // An unknown kind or a speed of 0 or less falls back to 12, which keeps the division below
    // from dividing by zero or giving negative frames.
    const float speed = bulletKind >= 0 && static_cast<size_t>(bulletKind) < speeds.size() &&
                                speeds[static_cast<size_t>(bulletKind)] > 0
                            ? static_cast<float>(speeds[static_cast<size_t>(bulletKind)])
                            : 12.0f;
    const int64_t now = fish_.frameAt(fish, nowMs_);
    std::optional<PathPoint> aim = fish_.pointAtFrame(fish, now);
    // Where a bullet fired now meets the fish, as the client's interception finds it.
    for (int64_t k = 0;; ++k) {
        const std::optional<PathPoint> p = fish_.pointAtFrame(fish, now + k);
        // The path's end stops the search; aim then stays at the fish's present place.
        if (!p) break;
        const auto frames = static_cast<int64_t>(std::hypot(p->x - cannon.x, p->y - cannon.y) / speed);
        if (std::llabs(frames - k) <= kBotAimTolerance) {
            aim = p;
            break;
        }
    }
    // Without any position the shot goes to the middle of the field. Cannon and target both have y
    // mirrored by the field height, and the two must be flipped together for the angle to hold;
    // the middle is its own mirror image.
    if (!aim) return calcAngle(kPathFieldWidth / 2, kFieldHeight / 2, cannon.x, kFieldHeight - cannon.y);
    return calcAngle(aim->x, kFieldHeight - aim->y, cannon.x, kFieldHeight - cannon.y);
}

}  // namespace fishserver
