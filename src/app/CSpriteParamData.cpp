/*
 * Resets the pack by assigning a default-constructed one over it.
 */
#include "app/CSpriteParamData.h"

void CSpriteParamData::resetSpriteParamData() {
    *this = CSpriteParamData();
}
