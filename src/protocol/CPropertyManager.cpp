/*
 * Keeps property counts, catalogue entries and claim records in memory; looking up an unknown id
 * returns a fallback and inserts nothing.
 */
#include "protocol/CPropertyManager.h"

uint32_t CPropertyManager::GetPropertyCount(uint32_t id) const {
    auto it = backpack_.find(id);
    return it == backpack_.end() ? 0 : it->second;
}

size_t CPropertyManager::AddToPropertyConfig(const tagPropertyInfoEx& record) {
    // A second record with the same id replaces the first and leaves the size unchanged.
    config_[record.wPropertyID] = record;
    return config_.size();
}

int64_t CPropertyManager::GetPropertyPrice(uint32_t id) const {
    auto it = config_.find(id);
    return it == config_.end() ? -1 : it->second.lPrice;
}

size_t CPropertyManager::AddToPrizeClaimRecords(const tagPrizeClaimRecord& record) {
    records_.push_back(record);
    return records_.size();
}
