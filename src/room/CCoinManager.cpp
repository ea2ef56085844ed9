/*
 * Creates the coin layer and counts caught multiples for the blast machine, whose timer runs check
 * once per interval; addMultiple can fire earlier, and both paths reset the count.
 */
#include "room/CCoinManager.h"

CCoinManager* CCoinManager::coinManager() {
    auto* manager = new CCoinManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return static_cast<CCoinManager*>(manager->autorelease());
}

void CCoinManager::BuildCoin(const FPointAngle& /*point*/, const eng::Vec2& /*target*/, uint16_t /*seat*/,
                             int64_t /*score*/) {}

CBlastMachineManager* CBlastMachineManager::create(float interval, float threshold) {
    auto* machine = new CBlastMachineManager();
    machine->interval_ = interval;
    machine->threshold_ = threshold;
    machine->schedule([machine](float dt) { machine->check(dt); }, "blastMachineCheck", interval);
    return static_cast<CBlastMachineManager*>(machine->autorelease());
}

void CBlastMachineManager::addMultiple(float multiples) {
    count_ += multiples;
    // Tests the running count, not this addition alone: with a threshold of 100, adding 30 and
    // then 20 before the next check fires.
    if (count_ >= threshold_ / 2) fire();
}

void CBlastMachineManager::check(float /*dt*/) {
    if (count_ >= threshold_) {
        fire();
        return;
    }
    count_ = 0;
}

void CBlastMachineManager::fire() {
    // Cleared first, so multiples added from inside the callback count toward the next round.
    count_ = 0;
    if (callback_) callback_();
}
