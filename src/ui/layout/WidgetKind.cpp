/*
 * Sorts a layout name by the first substring that matches, so "scale9Gradient" is Scale9; an empty
 * or unmatched name gives None.
 */
#include "ui/layout/WidgetKind.h"

WidgetKind classifyWidgetKind(const std::string& name) {
    if (name.empty()) return WidgetKind::None;
    if (name.find("scale9") != std::string::npos) return WidgetKind::Scale9;
    if (name.find("Gradient") != std::string::npos) return WidgetKind::Gradient;
    if (name.find("LayerEx") != std::string::npos) return WidgetKind::LayerEx;
    return WidgetKind::None;
}

int widgetKindNumber(WidgetKind kind) {
    return static_cast<int>(kind);
}
