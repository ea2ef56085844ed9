/*
 * Creates the label in two phases, returning null if init fails.
 */
#include "ui/ext/LabelBMFontEx.h"

LabelBMFontEx* LabelBMFontEx::labelBMFontcreateEx() {
    auto* label = new LabelBMFontEx();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}
