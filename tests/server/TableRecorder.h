#pragma once

#include <cstdint>
#include <vector>

#include "server/room/GameTable.h"

namespace fishtest {

// Records what a table hands its room: every game record with the chair it is meant for.
class TableRecorder : public fishserver::TableListener {
public:
    struct Delivery {
        uint16_t chair, sub;
        std::vector<uint8_t> record;
    };

    void deliver(uint16_t, uint16_t chair, uint16_t sub, const std::vector<uint8_t>& record) override {
        sent.push_back({chair, sub, record});
    }
    void goldChanged(const fishserver::SeatPlayer&) override {}

    // The deliveries of one sub, in order.
    std::vector<Delivery> of(uint16_t sub) const {
        std::vector<Delivery> out;
        for (const Delivery& d : sent) {
            if (d.sub == sub) out.push_back(d);
        }
        return out;
    }

    std::vector<Delivery> sent;
};

}  // namespace fishtest
