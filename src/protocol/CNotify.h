#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

// The payload of every "ccNd_" notification: the received record (valid only
// during the post), its size, a code saying what the post means, and a small
// parameter pack (three texts, parameter words, two numbers, a callback target
// and member) used by routing requests.
class CNotify : public eng::Ref {
public:
    using Callback = void (eng::Ref::*)(eng::Ref* object);

    static CNotify* create(const void* data, uint16_t size, int32_t code);
    static CNotify* create(const void* data) { return create(data, 0, 0); }
    static CNotify* create(const std::string& text1, const std::string& text2, const std::string& text3);
    static CNotify* create(const std::string& text1, const std::string& text2, const std::string& text3,
                           uint32_t number1, uint32_t number2, eng::Ref* target, Callback callback);

    const void* getData() const { return data_; }
    uint16_t getDataSize() const { return size_; }
    int32_t getCode() const { return code_; }

    const std::string& getText(int index) const { return texts_[index < 0 || index > 2 ? 0 : index]; }
    void setText(int index, const std::string& text);
    uint32_t getParamWord(int index) const { return words_[index < 0 || index > 2 ? 0 : index]; }
    void setParamWord(int index, uint32_t value);
    uint32_t getNumber1() const { return number1_; }
    uint32_t getNumber2() const { return number2_; }
    eng::Ref* getTarget() const { return target_; }
    Callback getCallback() const { return callback_; }

private:
    CNotify() = default;

    const void* data_ = nullptr;  // not owned
    uint16_t size_ = 0;
    int32_t code_ = 0;
    std::string texts_[3];
    uint32_t words_[3] = {};
    uint32_t number1_ = 0;
    uint32_t number2_ = 0;
    eng::Ref* target_ = nullptr;
    Callback callback_ = nullptr;
};

// Posts a notification whose payload is a new CNotify(data, size, code).
void PostFrameNotification(const std::string& name, int32_t code, const void* data = nullptr,
                           uint16_t size = 0);

// Lets the application layer's posting helpers create CNotify payloads.
void installNotifyPayloadFactory();
