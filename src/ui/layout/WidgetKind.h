#pragma once

#include <string>

// The reader's classification of a widget by its layout name. Substring tests,
// case-sensitive, in this order: "scale9" wins over "Gradient", which wins over "LayerEx".
enum class WidgetKind : int { None = -1, Scale9 = 1, Gradient = 2, LayerEx = 3 };

WidgetKind classifyWidgetKind(const std::string& name);
int widgetKindNumber(WidgetKind kind);
