#include "server/room/GameTable.h"

#include <algorithm>
#include <set>

#include "server/login/Catalogue.h"
#include "server/room/FishKinds.h"
#include "server/transport/ServerLog.h"
#include "wire/GameCommands.h"

namespace fishserver {

namespace {

constexpr int32_t kGrowthPerHit = 2;
constexpr uint32_t kPrizeTicketsPerPrizeFish = 10;
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kSceneCount = 3;  // the clients' three backgrounds
constexpr int32_t kFirstRound = 1;

}  // namespace

GameTable::GameTable(uint16_t id, TableRules rules, const TraceLibrary& paths, TableListener& listener,
                     uint64_t seed, double returnRatio)
    : id_(id),
      rules_(std::move(rules)),
      listener_(listener),
      random_(seed, returnRatio),
      fish_(paths, random_, rules_.values.fish,
            FishMix{rules_.fishPerBatch, rules_.fishDelayStepMs, rules_.secondPathPercent}) {
    if (rules_.cannons.empty()) rules_.cannons.push_back({1, 1, 0, 0});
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

int GameTable::humanChair() const {
    int any = -1;
    for (int chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || seats_[chair]->bot) continue;
        if (started_[chair]) return chair;
        if (any < 0) any = chair;
    }
    return any;
}

void GameTable::sit(uint16_t chair, SeatPlayer player) {
    if (chair >= kChairsPerTable) return;
    seats_[chair] = std::move(player);
    seatMultiple_[chair] = rules_.cannons.front().multiple;
    started_[chair] = false;
    lastShotMs_[chair].reset();
    spent_[chair] = 0;
    won_[chair] = 0;
}

std::optional<SeatPlayer> GameTable::leave(uint16_t chair) {
    if (chair >= kChairsPerTable) return std::nullopt;
    std::optional<SeatPlayer> player = std::move(seats_[chair]);
    seats_[chair].reset();
    started_[chair] = false;
    for (int32_t bullet : bulletOrder_[chair]) bullets_.erase(bullet);
    bulletOrder_[chair].clear();
    // Its sweeps end unreported: the next player on this chair must not report them.
    std::erase_if(sweeps_, [chair](const auto& sweep) { return sweep.second.chair == chair; });
    if (humanCount() == 0) {
        fish_.clear();
        sweeps_.clear();
        sceneSinceMs_.reset();
        sceneFishAtMs_.reset();
        lostWinAtMs_.reset();
    }
    return player;
}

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
    if (!sceneSinceMs_) sceneSinceMs_ = nowMs;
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
    if (humanCount() == 0 || frozenUntilMs_ != 0 || sceneFishAtMs_) return;
    fish_.retire(nowMs);
    announce(fish_.spawn(nowMs));
}

void GameTable::tick(int64_t nowMs, bool botsFire) {
    nowMs_ = nowMs;
    endFreeze(nowMs);
    fish_.retire(nowMs);
    // A sweep the client never reported ends with its fish.
    for (auto it = sweeps_.begin(); it != sweeps_.end();) {
        it = fish_.find(it->first) ? std::next(it) : sweeps_.erase(it);
    }
    runScene(nowMs);
    noticeLostWin(nowMs);
    if (botsFire && humanCount() > 0) fireBots();
}

void GameTable::endFreeze(int64_t nowMs) {
    if (frozenUntilMs_ == 0 || nowMs < frozenUntilMs_) return;
    frozenUntilMs_ = 0;
    broadcast(wire::kSubSLockTimeout, {});
}

void GameTable::runScene(int64_t nowMs) {
    if (sceneFishAtMs_ && nowMs >= *sceneFishAtMs_) {
        sceneFishAtMs_.reset();
        announce(fish_.spawnShoals(nowMs, rules_.sceneFishCount));
    }
    if (rules_.sceneIntervalMs == 0 || !sceneSinceMs_) return;
    if (nowMs - *sceneSinceMs_ >= int64_t{rules_.sceneIntervalMs}) switchScene(nowMs);
}

void GameTable::switchScene(int64_t nowMs) {
    nowMs_ = nowMs;
    if (frozenUntilMs_ != 0) endFreeze(frozenUntilMs_);  // the new scene's fish swim at once
    scene_ = (scene_ + 1) % kSceneCount;
    broadcast(wire::kSubSSwitchScene, switchSceneRecord(scene_));
    clearField();
    sceneSinceMs_ = nowMs;
    sceneFishAtMs_ = nowMs + int64_t{rules_.sceneFishDelayMs};
    if (rules_.sceneFishDelayMs == 0) runScene(nowMs);
}

void GameTable::clearField() {
    // The clients drop every fish and bullet: nothing of the old scene can be caught any more.
    fish_.clear();
    sweeps_.clear();
    bullets_.clear();
    for (auto& order : bulletOrder_) order.clear();
}

void GameTable::noticeLostWin(int64_t nowMs) {
    if (rules_.lostWinIntervalMs == 0) return;
    if (lostWinAtMs_ && nowMs < *lostWinAtMs_) return;
    const bool due = lostWinAtMs_.has_value();
    lostWinAtMs_ = nowMs + int64_t{rules_.lostWinIntervalMs};
    if (!due) return;
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || seats_[chair]->bot) continue;
        listener_.deliver(id_, chair, wire::kSubSLostWinInfo,
                          lostWinRecord(chair, spent_[chair], won_[chair]));
    }
}

void GameTable::fireBots() {
    for (uint16_t chair = 0; chair < kChairsPerTable; ++chair) {
        if (!seats_[chair] || !seats_[chair]->bot) continue;
        if (!fish_.pick()) return;  // between scenes the bots wait for fish
        const float angle = botAngle(chair);
        const auto& cannon = rules_.cannons[random_.below(static_cast<uint32_t>(rules_.cannons.size()))];
        fire(chair, cannon.multiple, 0, angle, cannon.bulletKind);
    }
}

void GameTable::onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r, int64_t nowMs) {
    nowMs_ = nowMs;
    onGameMessage(chair, sub, r);
}

void GameTable::onGameMessage(uint16_t chair, uint16_t sub, ByteReader& r) {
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

const CannonEntry* GameTable::cannonFor(int32_t multiple) const {
    for (const CannonEntry& c : rules_.cannons) {
        if (c.multiple == multiple) return &c;
    }
    return nullptr;
}

float GameTable::botAngle(uint16_t chair) {
    // Clockwise from straight up: chairs 0 and 1 sit at the top edge and shoot down
    // (around pi), chairs 2 and 3 at the bottom and shoot up (around 2 pi); never along the edge.
    const double centre = chair < 2 ? kPi : 2 * kPi;
    return static_cast<float>(centre + (random_.unit() - 0.5) * 0.8 * kPi);
}

int32_t GameTable::nextBulletId() {
    const int32_t id = nextBullet_;
    nextBullet_ = nextBullet_ == INT32_MAX ? 1 : nextBullet_ + 1;
    return id;
}

void GameTable::onFire(uint16_t chair, ByteReader& r) {
    Shot shot{};
    shot.multiple = r.i32();
    shot.lockFish = r.i32();
    shot.angle = r.f32();
    shot.bulletKind = r.i32();
    if (r.shortRead()) return;
    if (const char* why = refusal(chair, shot)) return refuseShot(chair, shot, why);
    lastShotMs_[chair] = nowMs_;
    fire(chair, shot.multiple, shot.lockFish, shot.angle, shot.bulletKind);
}

const char* GameTable::refusal(uint16_t chair, const Shot& shot) const {
    const SeatPlayer& player = *seats_[chair];
    const CannonEntry* cannon = cannonFor(shot.multiple);
    if (rules_.refuseShots) return "every shot is refused";
    if (!cannon) return "no cannon of that multiple";
    if (int32_t{player.memberOrder} < cannon->vipLevel) return "the cannon needs a higher VIP level";
    if (shot.bulletKind < 0 || shot.bulletKind >= rules_.values.bulletKinds()) return "no such bullet kind";
    if (player.gold < shot.multiple) return "not enough gold";
    const auto& last = lastShotMs_[chair];
    if (rules_.minShotIntervalMs > 0 && last && nowMs_ - *last < int64_t{rules_.minShotIntervalMs})
        return "too fast";
    return nullptr;
}

void GameTable::refuseShot(uint16_t chair, const Shot& shot, const char* why) {
    ServerLog::debug("table %u: shot of multiple %d refused for chair %u: %s", id_, shot.multiple, chair,
                     why);
    const SeatPlayer& player = *seats_[chair];
    // The client's bullet flies already and waits for an id: bullet id 0 gives it one that never
    // catches, so the next echo goes to the next bullet. The client also took the cost off its
    // display: the score notice puts the real score back.
    listener_.deliver(
        id_, chair, wire::kSubSUserFire,
        userFireRecord(chair, 0, shot.multiple, shot.lockFish, chair, shot.angle, 0, shot.bulletKind));
    listener_.deliver(id_, chair, wire::kSubSScoreNotify,
                      scoreNoticeRecord(chair, player.gold, static_cast<int32_t>(player.prize)));
}

void GameTable::fire(uint16_t chair, int32_t multiple, int32_t lockFish, float angle, int32_t bulletKind) {
    SeatPlayer& player = *seats_[chair];
    if (player.gold < multiple) return;
    player.gold -= multiple;
    spent_[chair] += multiple;
    seatMultiple_[chair] = multiple;
    if (!player.bot) {
        listener_.goldChanged(player);
        listener_.shotCharged(player);
    }
    const int32_t bulletId = nextBulletId();
    // Bots have no client of their own: a human at the table hit-tests their bullets.
    const int proxy = player.bot ? humanChair() : chair;
    bullets_[bulletId] = Bullet{
        chair, static_cast<uint16_t>(proxy < 0 ? chair : proxy), multiple, bulletKind, kMaxHitsPerBullet,
        false};
    auto& order = bulletOrder_[chair];
    order.push_back(bulletId);
    if (order.size() > kMaxBulletsPerSeat) {
        bullets_.erase(order.front());
        order.pop_front();
    }
    broadcast(wire::kSubSUserFire, userFireRecord(chair, bulletId, multiple, lockFish,
                                                  static_cast<uint16_t>(proxy < 0 ? chair : proxy), angle,
                                                  -int64_t{multiple}, bulletKind));
}

void GameTable::onCatch(uint16_t chair, ByteReader& r) {
    r.u16();  // the seat field repeats the bullet's owner; the bullet id is what counts
    const int32_t bulletId = r.i32();
    const int32_t fishId = r.i32();
    if (r.shortRead()) return;
    auto bullet = bullets_.find(bulletId);
    if (bullet == bullets_.end() || (bullet->second.owner != chair && bullet->second.proxy != chair)) return;
    const LiveFish* fish = fish_.find(fishId);
    // A sweep fish waiting for its report is already caught: nobody catches it twice.
    if (!fish || bullet->second.hitsLeft <= 0 || sweeps_.count(fishId)) return;
    --bullet->second.hitsLeft;
    // One decision per bullet: a net over several fish still returns the ratio once.
    if (bullet->second.decided) return;
    bullet->second.decided = true;
    const Bullet spent = bullet->second;
    const LiveFish target = *fish;
    if (random_.decide(target.multiple)) resolveCatch(spent, target);
}

void GameTable::resolveCatch(const Bullet& bullet, const LiveFish& fish) {
    if (!seats_[bullet.owner]) return;
    if (isSweepKind(fish.kind) && !seats_[bullet.owner]->bot) {
        sweeps_[fish.id] = PendingSweep{bullet.owner, bullet.multiple};
        broadcast(wire::kSubSCatchSweepFish, seatFishRecord(fish.id, bullet.owner));
        return;
    }
    const int64_t score = int64_t{fish.multiple} * bullet.multiple;
    uint32_t prize = 0;
    if (fish.kind == kPrizeFishKind) {
        prize = kPrizeTicketsPerPrizeFish;
        seats_[bullet.owner]->prize += prize;
        if (!seats_[bullet.owner]->bot) listener_.prizeChanged(*seats_[bullet.owner]);
    }
    fish_.remove(fish.id);
    if (fish.kind == kFreezeFishKind && frozenUntilMs_ == 0 && rules_.freezeMs > 0) {
        frozenUntilMs_ = nowMs_ + rules_.freezeMs;
        fish_.extendAll(rules_.freezeMs);
    }
    addGold(bullet.owner, score);
    won_[bullet.owner] += score;
    if (!seats_[bullet.owner]->bot) listener_.fishCaught(*seats_[bullet.owner]);
    broadcast(wire::kSubSCatchFish, catchFishRecord(bullet.owner, score, fish.id, prize));
}

void GameTable::creditGold(uint16_t chair, int64_t delta) {
    if (chair >= kChairsPerTable || !seats_[chair]) return;
    addGold(chair, delta);
    broadcast(wire::kSubSAddFishScore, addFishScoreRecord(chair, delta));
}

void GameTable::addGold(uint16_t chair, int64_t delta) {
    SeatPlayer& player = *seats_[chair];
    player.gold += delta;
    if (!player.bot) listener_.goldChanged(player);
}

void GameTable::onHitGrowing(uint16_t chair, ByteReader& r) {
    const int32_t fishId = r.i32();
    LiveFish* fish = fish_.find(fishId);
    if (r.shortRead() || !fish || fish->kind != kGrowingFishKind) return;
    if (seatMultiple_[chair] != maxMultiple(rules_.cannons)) return;
    fish->multiple = std::min(fish->multiple + kGrowthPerHit, kGrowingFishMaxMultiple);
    broadcast(wire::kSubSHitFishBdn, growingFishRecord(fishId, chair, fish->multiple));
}

void GameTable::onSweepReport(uint16_t chair, ByteReader& r) {
    const int32_t sweepId = r.i32();
    r.u16();
    const int32_t count = std::clamp(r.i32(), 0, int32_t{wire::kMaxFishIdsPerRecord});
    auto pending = sweeps_.find(sweepId);
    const LiveFish* sweepFish = fish_.find(sweepId);
    if (r.shortRead() || pending == sweeps_.end() || pending->second.chair != chair || !sweepFish) return;
    int64_t multiples = sweepFish->multiple;
    const int32_t sweepKind = sweepFish->kind;
    std::vector<int32_t> swept;
    std::set<int32_t> seen{sweepId};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = r.i32();
        const LiveFish* fish = fish_.find(id);
        if (r.shortRead() || !fish || !seen.insert(id).second || !sweepTakes(sweepKind, fish->kind)) continue;
        multiples += fish->multiple;
        swept.push_back(id);
    }
    const int64_t score = multiples * pending->second.bulletMultiple;
    sweeps_.erase(pending);
    fish_.remove(sweepId);
    for (int32_t id : swept) fish_.remove(id);
    addGold(chair, score);
    won_[chair] += score;
    listener_.fishCaught(*seats_[chair]);
    broadcast(wire::kSubSCatchSweepFishResult, sweepResultRecord(sweepId, chair, score, swept));
}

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
    int64_t multiples = 0;
    std::vector<int32_t> caught;
    std::set<int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = r.i32();
        const LiveFish* fish = fish_.find(id);
        if (r.shortRead() || !fish || !seen.insert(id).second || !bombTakes(fish->kind)) continue;
        multiples += fish->multiple;
        caught.push_back(id);
    }
    for (int32_t id : caught) fish_.remove(id);
    const int64_t change = multiples * seatMultiple_[chair] - cost;
    addGold(chair, change);
    spent_[chair] += cost;
    won_[chair] += change + cost;
    broadcast(global ? wire::kSubSGlobalBombResult : wire::kSubSLocalBombResult,
              fishListRecord(chair, change, seatMultiple_[chair], caught));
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
    addGold(chair, -cost);
    spent_[chair] += cost;
    if (sub != wire::kSubCActivateTurntable) {
        broadcast(skill->success, activateSuccessRecord(chair, cost));
        return;
    }
    // The wheel pays gold worth up to twice its cost, keeping the long-run ratio below one. The
    // prize type is the wheel's sector: 0, 6 and 8 show gold, 1 and 7 show nothing won.
    static constexpr uint16_t kGoldSectors[] = {0, 6, 8};
    static constexpr uint16_t kEmptySectors[] = {1, 7};
    const auto prize = static_cast<uint32_t>(cost * random_.below(200) / 100);
    const uint16_t sector = prize > 0 ? kGoldSectors[random_.below(3)] : kEmptySectors[random_.below(2)];
    addGold(chair, prize);
    won_[chair] += prize;
    broadcast(wire::kSubSTurntableResult, turntableRecord(chair, cost, sector, prize));
}

}  // namespace fishserver
