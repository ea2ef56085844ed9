/*
 * Builds the autoreleased payloads that travel with notifications, and posts them. The richer
 * create overloads call the simpler ones and then fill in more fields, so the object is made and
 * autoreleased in one place. The factory at the end gives the application layer the same text
 * payloads through plain eng::Ref pointers, once it has been installed.
 */
#include "protocol/CNotify.h"

#include "app/NotifyPost.h"
#include "engine/platform/NotificationCenter.h"

CNotify* CNotify::create(const void* data, uint16_t size, int32_t code) {
    auto* notify = new CNotify();
    notify->data_ = data;
    // A null pointer forces the size to 0, so size and data always agree.
    notify->size_ = data ? size : 0;
    notify->code_ = code;
    return static_cast<CNotify*>(notify->autorelease());
}

CNotify* CNotify::create(const std::string& text1, const std::string& text2, const std::string& text3) {
    // These arguments fit the data overload by standard conversions, so this does not call itself.
    CNotify* notify = create(nullptr, 0, 0);
    notify->texts_[0] = text1;
    notify->texts_[1] = text2;
    notify->texts_[2] = text3;
    return notify;
}

CNotify* CNotify::create(const std::string& text1, const std::string& text2, const std::string& text3,
                         uint32_t number1, uint32_t number2, eng::Ref* target, Callback callback) {
    CNotify* notify = create(text1, text2, text3);
    notify->number1_ = number1;
    notify->number2_ = number2;
    // The target is not retained; it must stay alive for as long as a receiver may use it.
    notify->target_ = target;
    notify->callback_ = callback;
    return notify;
}

void CNotify::setText(int index, const std::string& text) {
    // A bad index is ignored here, while getText falls back to slot 0.
    if (index >= 0 && index <= 2) texts_[index] = text;
}

void CNotify::setParamWord(int index, uint32_t value) {
    if (index >= 0 && index <= 2) words_[index] = value;
}

void PostFrameNotification(const std::string& name, int32_t code, const void* data, uint16_t size) {
    eng::NotificationCenter::getInstance().postNotification(name, CNotify::create(data, size, code));
}

namespace {

class CNotifyPayloadFactory : public NotifyPayloadFactory {
public:
    eng::Ref* createPayload(const std::string& first, const std::string& second,
                            const std::string& third) override {
        // The caller owns one reference; the pool's reference goes at the end of the frame.
        CNotify* notify = CNotify::create(first, second, third);
        notify->retain();
        return notify;
    }
    void setFirstText(eng::Ref* payload, const std::string& first) override {
        if (auto* notify = dynamic_cast<CNotify*>(payload)) notify->setText(0, first);
    }
};

}  // namespace

void installNotifyPayloadFactory() {
    // Being static, the factory outlives this call, and its stored address stays valid.
    static CNotifyPayloadFactory factory;
    setNotifyPayloadFactory(&factory);
}
