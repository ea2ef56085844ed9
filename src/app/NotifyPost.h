#pragma once

#include <string>

namespace eng {
class Ref;
}

// One-line helpers that post named notifications on the engine's notification
// centre. The payload is the protocol layer's CNotify, which this layer does not
// know: that layer registers a factory for it (setNotifyPayloadFactory). Without
// a factory nothing is posted and a line is logged.
class NotifyPayloadFactory {
public:
    virtual ~NotifyPayloadFactory() = default;
    // A new payload holding the three texts, every parameter zero; the caller owns
    // the one reference it starts with (it is not autoreleased).
    virtual eng::Ref* createPayload(const std::string& first, const std::string& second,
                                    const std::string& third) = 0;
    // Replaces the payload's first text.
    virtual void setFirstText(eng::Ref* payload, const std::string& first) = 0;
};

// The factory is not owned; it must outlive its registration (null clears it).
void setNotifyPayloadFactory(NotifyPayloadFactory* factory);
NotifyPayloadFactory* getNotifyPayloadFactory();

// Posts `name` with a new payload (first, second, empty third), released once delivered.
void PostNotification(const std::string& name, const std::string& first, const std::string& second);
// The same under "ccNd_LayerNotify", the scene router's request.
void PostLayerNotification(const std::string& first, const std::string& second);
// Sets the payload's first text and posts it under `name`.
void PostNotification(const std::string& name, const std::string& first, eng::Ref* payload);
