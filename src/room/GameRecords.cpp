/*
 * Checks a received record's size against its rule, where only Exact sets an upper limit as well.
 */
#include "room/GameRecords.h"

namespace game {

bool sizeFits(const RecordRule& rule, size_t size) {
    switch (rule.check) {
        case SizeCheck::None:
            return true;
        case SizeCheck::Exact:
            return size == rule.size;
        case SizeCheck::AtLeast:
        case SizeCheck::Repeated:
        case SizeCheck::Counted:
        case SizeCheck::CountedExact:
        case SizeCheck::Config:
            return size >= rule.size;
    }
    // A value outside the enumerators is refused.
    return false;
}

}  // namespace game
