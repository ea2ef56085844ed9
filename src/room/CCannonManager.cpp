/*
 * Keeps the cannon state of the seats and their shared cannon list, and places the cannons on the
 * field. A seat's multiple is the key: Switch looks it up in the list and derives the list index
 * and bullet kind, and both Fire and SwitchToCannonCfg go through it. AddFishScore goes through
 * SetFishScore, which also copies the own seat's score to CGameData.
 */
#include "room/CCannonManager.h"

#include <algorithm>
#include <numbers>

#include "app/AutoScreen.h"
#include "protocol/CGameData.h"

namespace {

// The cannon mounts of the room layout on the 1024 x 640 canvas.
constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 640;
constexpr eng::Vec2 kMounts[game::kSeatCount] = {{200, 600}, {824, 600}, {200, 40}, {824, 40}};

}  // namespace

CCannonManager* CCannonManager::cannonManager() {
    auto* manager = new CCannonManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return static_cast<CCannonManager*>(manager->autorelease());
}

bool CCannonManager::init() {
    if (!eng::Layer::init()) return false;
    // In the bullets' convention 0 heads toward larger y and pi toward smaller y, so seats 0 and
    // 1, mounted at y 600, and seats 2 and 3, at y 40, all start out facing the middle.
    for (uint16_t seat = 0; seat < game::kSeatCount; ++seat)
        seats_[seat].angle = seat < 2 ? std::numbers::pi_v<float> : 0;
    return true;
}

bool CCannonManager::isOwnSeat(uint16_t seat) const {
    return seat == CGameData::getInstance()->getChairId();
}

void CCannonManager::EnableChair(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    seats_[seat].enabled = true;
    // setMultipleRange does not revisit the seats, so it has to run before this for the own
    // buttons to appear here.
    seats_[seat].multipleButtons = isOwnSeat(seat) && minMultiple_ < maxMultiple_;
}

void CCannonManager::DisableChair(uint16_t seat) {
    if (game::isSeat(seat)) seats_[seat].enabled = false;
}

void CCannonManager::SetUserName(uint16_t /*seat*/) {}
void CCannonManager::SetUserHead(uint16_t /*seat*/) {}
void CCannonManager::SetUserLockeDeskImage(uint16_t /*seat*/) {}

void CCannonManager::SetFishScore(uint16_t seat, int64_t score) {
    if (!game::isSeat(seat)) return;
    seats_[seat].score = score;
    if (isOwnSeat(seat)) CGameData::getInstance()->setScore(score);
}

void CCannonManager::AddFishScore(uint16_t seat, int64_t change) {
    if (!game::isSeat(seat)) return;
    // Wraps rather than overflows on a hostile change.
    SetFishScore(seat, static_cast<int64_t>(static_cast<uint64_t>(seats_[seat].score) +
                                            static_cast<uint64_t>(change)));
}

// Writes the seat directly, so unlike SetFishScore it leaves the session's score as it is.
void CCannonManager::ResetFishScore(uint16_t seat) {
    if (game::isSeat(seat)) seats_[seat].score = 0;
}

void CCannonManager::SetPrize(uint16_t seat, int32_t prize) {
    if (game::isSeat(seat)) seats_[seat].prize = prize;
}

void CCannonManager::SetCannonCfg(int32_t count, const stCannonCfg* list) {
    cannons_.clear();
    if (!list) return;
    // A negative count gives an empty list, and one that is too large is cut to kMaxCannonCfg
    // entries.
    cannons_.assign(list, list + std::clamp(count, 0, game::kMaxCannonCfg));
}

bool CCannonManager::GetCannonCfgDefault(stCannonCfg& out) const {
    if (cannons_.empty()) return false;
    out = cannons_.front();
    return true;
}

// Stores the multiple only; the list index and bullet kind keep their old values until the next
// Switch or Fire.
void CCannonManager::SetCannonMultiple(uint16_t seat, int32_t multiple) {
    if (game::isSeat(seat)) seats_[seat].multiple = multiple;
}

void CCannonManager::SetCurrentAngle(uint16_t seat, float angle) {
    if (game::isSeat(seat)) seats_[seat].angle = angle;
}

void CCannonManager::Switch(uint16_t seat, int /*fire*/) {
    if (!game::isSeat(seat)) return;
    Seat& s = seats_[seat];
    // The first match wins: with multiples 1, 5 and 10 in the list, a seat at 5 gets index 1.
    auto entry = std::find_if(cannons_.begin(), cannons_.end(),
                              [&](const stCannonCfg& cfg) { return cfg.nMultiple == s.multiple; });
    if (entry == cannons_.end()) return;
    s.cannonIndex = static_cast<int32_t>(entry - cannons_.begin());
    s.bulletKind = entry->nBulletKind;
}

void CCannonManager::SwitchToCannonCfg(uint16_t seat, int32_t index) {
    if (!game::isSeat(seat) || index < 0 || index >= static_cast<int32_t>(cannons_.size())) return;
    // The index is turned into a multiple and looked up again, so if two entries share a multiple
    // the seat ends on the earlier one.
    seats_[seat].multiple = cannons_[static_cast<size_t>(index)].nMultiple;
    Switch(seat, 0);
}

void CCannonManager::Fire(uint16_t seat) {
    if (!game::isSeat(seat)) return;
    ++seats_[seat].fired;
    Switch(seat, 1);
}

eng::Vec2 CCannonManager::GetCannonRelPos(uint16_t seat) const {
    if (!game::isSeat(seat)) return {};
    // The layout is centred on the stretched canvas.
    const eng::Size& size = CAutoScreen::sceneSize;
    // Half of the extra size goes to each side: on a 1136 x 640 scene the offset is (56, 0), and
    // seat 0 moves from (200, 600) to (256, 600).
    return kMounts[seat] + eng::Vec2((size.width - kDesignWidth) / 2, (size.height - kDesignHeight) / 2);
}

eng::Vec2 CCannonManager::GetCannonPos(uint16_t seat) const {
    return GetCannonRelPos(seat) + getPosition();
}

void CCannonManager::setGunMutipleButtonVisible(uint16_t seat, bool visible) {
    if (game::isSeat(seat) && minMultiple_ < maxMultiple_) seats_[seat].multipleButtons = visible;
}

void CCannonManager::setMultipleRange(int32_t minimum, int32_t maximum) {
    minMultiple_ = minimum;
    maxMultiple_ = maximum;
}

void CCannonManager::onFrame(float /*dt*/, bool /*frozen*/) {}
