/*
 * Makes the concrete resource records and puts each in the autorelease pool, through a template
 * that keeps the record's own type.
 */
#include "media/CResConfig.h"

namespace {

template <typename T>
T* autoreleased(T* record) {
    record->autorelease();
    return record;
}

}  // namespace

CResAnimate* CResAnimate::create() {
    return autoreleased(new CResAnimate());
}

CResArmature* CResArmature::create() {
    return autoreleased(new CResArmature());
}

CResArmatureAnimation* CResArmatureAnimation::create() {
    return autoreleased(new CResArmatureAnimation());
}
