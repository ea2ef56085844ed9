#pragma once

#include <cstdint>
#include <string>

#include "app/CSpriteParamData.h"
#include "engine/base/Ref.h"

// The payload of every "ccNd_" notification: the received record (valid only
// during the post), its size and a code saying what the post means, on top of
// the parameter pack that routing requests fill (three texts, parameter words,
// two numbers and a callback).
class CNotify : public eng::Ref, public CSpriteParamData {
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

    const std::string& getText(int index) const { return texts[index < 0 || index > 2 ? 0 : index]; }
    void setText(int index, const std::string& text);
    uint32_t getParamWord(int index) const { return values[index < 0 || index > 2 ? 0 : index]; }
    void setParamWord(int index, uint32_t value);
    uint32_t getNumber1() const { return moreValues[0]; }
    uint32_t getNumber2() const { return moreValues[1]; }
    eng::Ref* getTarget() const { return firstReference; }
    Callback getCallback() const { return callback_; }

private:
    CNotify() = default;

    const void* data_ = nullptr;  // not owned
    uint16_t size_ = 0;
    int32_t code_ = 0;
    Callback callback_ = nullptr;  // a member of getTarget(); the pack has no slot for one
};

// Posts a notification whose payload is a new CNotify(data, size, code).
void PostFrameNotification(const std::string& name, int32_t code, const void* data = nullptr,
                           uint16_t size = 0);
