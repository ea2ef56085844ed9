#include "app/NotifyPost.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/NotificationCenter.h"

namespace {

NotifyPayloadFactory* payloadFactory = nullptr;

constexpr const char* kLayerNotify = "ccNd_LayerNotify";

}  // namespace

void setNotifyPayloadFactory(NotifyPayloadFactory* factory) {
    payloadFactory = factory;
}

NotifyPayloadFactory* getNotifyPayloadFactory() {
    return payloadFactory;
}

void PostNotification(const std::string& name, const std::string& first, const std::string& second) {
    if (payloadFactory == nullptr) {
        eng::Log::error("PostNotification %s: no payload factory registered", name.c_str());
        return;
    }
    eng::Ref* payload = payloadFactory->createPayload(first, second, std::string());
    if (payload == nullptr) return;
    eng::NotificationCenter::getInstance().postNotification(name, payload);
    payload->release();
}

void PostLayerNotification(const std::string& first, const std::string& second) {
    PostNotification(kLayerNotify, first, second);
}

void PostNotification(const std::string& name, const std::string& first, eng::Ref* payload) {
    if (payload != nullptr && payloadFactory != nullptr) payloadFactory->setFirstText(payload, first);
    eng::NotificationCenter::getInstance().postNotification(name, payload);
}
