/*
 * Builds autoreleased notification payloads and posts them. The text overloads build on the
 * raw-data one, so allocation and autorelease happen in one place, and a caller that keeps a
 * payload longer must retain it.
 */
#include "app/CNotify.h"

#include "engine/platform/NotificationCenter.h"

CNotify* CNotify::create(const void* data, uint16_t size, int32_t code) {
    auto* notify = new CNotify();
    notify->data_ = data;
    // A null record forces the size to 0, whatever was passed: create(nullptr, 12, 3) has size 0
    // and code 3.
    notify->size_ = data ? size : 0;
    notify->code_ = code;
    return static_cast<CNotify*>(notify->autorelease());
}

CNotify* CNotify::create(const std::string& text1, const std::string& text2, const std::string& text3) {
    CNotify* notify = create(nullptr, 0, 0);
    notify->texts = {text1, text2, text3};
    return notify;
}

CNotify* CNotify::create(const std::string& text1, const std::string& text2, const std::string& text3,
                         uint32_t number1, uint32_t number2, eng::Ref* target, Callback callback) {
    CNotify* notify = create(text1, text2, text3);
    notify->moreValues = {number1, number2};
    notify->firstReference = target;
    notify->callback_ = callback;
    return notify;
}

void CNotify::setText(int index, const std::string& text) {
    // An index outside 0 to 2 is ignored here, while getText() falls back to slot 0.
    if (index >= 0 && index <= 2) texts[index] = text;
}

void CNotify::setParamWord(int index, uint32_t value) {
    if (index >= 0 && index <= 2) values[index] = value;
}

void PostFrameNotification(const std::string& name, int32_t code, const void* data, uint16_t size) {
    eng::NotificationCenter::getInstance().postNotification(name, CNotify::create(data, size, code));
}
