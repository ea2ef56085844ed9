#pragma once

#include <string>

class CNotify;

// One-line helpers that post named notifications on the engine's notification
// centre with a CNotify payload.

// Posts `name` with a new autoreleased payload (first, second, empty third).
void PostNotification(const std::string& name, const std::string& first, const std::string& second);
// The same under "ccNd_LayerNotify", the scene router's request.
void PostLayerNotification(const std::string& first, const std::string& second);
// Sets the payload's first text and posts it under `name`.
void PostNotification(const std::string& name, const std::string& first, CNotify* payload);
