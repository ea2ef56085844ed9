/*
 * Resets the data by assigning a default-constructed object over it.
 */
#include "ui/CSpriteParamData.h"

void CSpriteParamData::resetSpriteParamData() {
    *this = CSpriteParamData();
}
