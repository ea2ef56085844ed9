/*
 * Writes a player's ledger as a run of JSON members, each counter under its own name, followed by
 * whether the books balance.
 */
#include "server/room/Ledger.h"

namespace fishserver {

std::string ledgerFields(const Ledger& l) {
    std::string out;
    const auto field = [&out](const char* name, auto value) {
        // The comma goes before each member but the first, so the text has no comma at either end
        // and the caller adds the braces.
        if (!out.empty()) out += ",";
        out += std::string("\"") + name + "\":" + std::to_string(value);
    };
    field("startGold", l.startGold);
    field("gold", l.gold);
    field("shots", l.shots);
    field("shotCost", l.shotCost);
    field("refusedShots", l.refusedShots);
    field("catches", l.catches);
    field("catchPay", l.catchPay);
    field("sweeps", l.sweeps);
    field("sweepPay", l.sweepPay);
    field("bombs", l.bombs);
    field("bombCost", l.bombCost);
    field("bombPay", l.bombPay);
    field("skills", l.skills);
    field("skillCost", l.skillCost);
    field("wheelPay", l.wheelPay);
    field("credits", l.credits);
    return out + ",\"balanced\":" + (l.balanced() ? "true" : "false");
}

}  // namespace fishserver
