#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "protocol/PropertyRecords.h"

// The player's property counts (backpack), the property catalogue with prices
// and the prize-claim records.
class CPropertyManager {
public:
    void SetPropertyCount(uint32_t id, uint32_t count) { backpack_[id] = count; }
    void AddToUserBackPack(uint32_t id, uint32_t n) { backpack_[id] += n; }
    uint32_t GetPropertyCount(uint32_t id) const;
    void ClearUserBackpack() { backpack_.clear(); }

    // Keyed by the record's 16-bit id; returns the number of entries.
    size_t AddToPropertyConfig(const tagPropertyInfoEx& record);
    // -1 when the id is not in the catalogue.
    int64_t GetPropertyPrice(uint32_t id) const;
    void ClearPropertyConfig() { config_.clear(); }

    size_t AddToPrizeClaimRecords(const tagPrizeClaimRecord& record);
    const std::vector<tagPrizeClaimRecord>& GetPrizeClaimRecords() const { return records_; }
    void ClearPrizeClaimRecords() { records_.clear(); }

private:
    std::map<uint32_t, uint32_t> backpack_;
    std::map<uint32_t, tagPropertyInfoEx> config_;
    std::vector<tagPrizeClaimRecord> records_;
};
