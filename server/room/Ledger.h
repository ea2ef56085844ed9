#pragma once

#include <cstdint>
#include <string>

namespace fishserver {

// A player's gold at a table, kept by what moved it since he sat down, so that a test can hold
// it against the score the client shows.
struct Ledger {
    int64_t startGold = 0;
    int64_t gold = 0;
    uint64_t shots = 0;  // accepted shots and what they cost
    int64_t shotCost = 0;
    uint64_t refusedShots = 0;
    uint64_t catches = 0;  // single fish caught and what they paid
    int64_t catchPay = 0;
    uint64_t sweeps = 0;  // sweep fish caught, paid with everything they swept
    int64_t sweepPay = 0;
    uint64_t bombs = 0;
    int64_t bombCost = 0;
    int64_t bombPay = 0;
    uint64_t skills = 0;  // lock fish, acceleration, automatic fire and the wheel
    int64_t skillCost = 0;
    int64_t wheelPay = 0;
    int64_t credits = 0;  // gold from outside the game (task awards)

    int64_t expectedGold() const {
        return startGold - shotCost + catchPay + sweepPay - bombCost + bombPay - skillCost + wheelPay +
               credits;
    }
    bool balanced() const { return expectedGold() == gold; }
};

// The ledger's fields (and "balanced") as JSON members, without the braces.
std::string ledgerFields(const Ledger& ledger);

}  // namespace fishserver
