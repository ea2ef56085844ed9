/*
 * Wraps two texts in a new CNotify, or takes a prepared one, and hands it to the notification
 * centre; the layer variant only supplies the name.
 */
#include "app/NotifyPost.h"

#include "app/CNotify.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/NotificationCenter.h"

namespace {

constexpr const char* kLayerNotify = "ccNd_LayerNotify";

}  // namespace

void PostNotification(const std::string& name, const std::string& first, const std::string& second) {
    eng::NotificationCenter::getInstance().postNotification(name,
                                                            CNotify::create(first, second, std::string()));
}

void PostLayerNotification(const std::string& first, const std::string& second) {
    PostNotification(kLayerNotify, first, second);
}

void PostNotification(const std::string& name, const std::string& first, CNotify* payload) {
    // Overwrites the first text in the caller's own object; a null payload is still posted,
    // without a text.
    if (payload != nullptr) payload->setText(0, first);
    eng::NotificationCenter::getInstance().postNotification(name, payload);
}
