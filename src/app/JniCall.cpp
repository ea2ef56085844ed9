/*
 * Carries calls and text between C++ and Java. A caller takes an env from currentEnv(), opens a
 * LocalFrame, builds a JavaClass, looks up a Method on it and passes that to call(). Each stage
 * turns a Java exception into an empty result through clearException(), and the next stage accepts
 * that empty result, so a chain can be checked once at its end. Strings cross as UTF-16, because
 * JNI's own UTF functions use a modified UTF-8 that differs from the standard form.
 */
#include "app/JniCall.h"

#include "app/JavaVm.h"
#include "app/LogTag.h"
#include "engine/base/Log.h"

namespace jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Detaches, when the thread ends, a thread that currentEnv() attached.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

// The thrown object's toString(), or a stand-in when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    // Needs the exception cleared beforehand, since JNI forbids most calls while one is pending.
    // Failures of the lookup and of toString() are cleared directly, because clearException()
    // would call this function again.
    std::string text = "(no description)";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (described) {
            text = toUtf8(env, described);
        }
        env->DeleteLocalRef(described);
    }
    env->DeleteLocalRef(type);
    return text;
}

// Writes the lead byte with the length marker, then six bits per following byte. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// One character decoded from text at i (i moves past it); U+FFFD and one byte for a
// byte that does not start a well-formed, shortest-form sequence.
char32_t decodeUtf8(std::string_view text, size_t& i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and break
    // the shifts and comparisons below.
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(i);
    // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a continuation byte.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    // The mask drops the length marker from the lead byte: for length 3 it is 0x0F, so 0xE2 leaves
    // 2.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 a
    // two-byte sequence must reach, so each of its bytes becomes U+FFFD.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || isHighSurrogate(c) || isLowSurrogate(c)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return c;
}

}  // namespace

JNIEnv* currentEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    // GetEnv only asks; a thread that is already attached returns on the next line and is never
    // detached by this code.
    jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED || vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // Constructed only once the attach has succeeded. Being thread_local, it detaches at thread
    // exit, so later calls on this thread find it attached.
    thread_local Attachment attachment;
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool clearException(JNIEnv* env, std::string_view context) {
    if (!env || !env->ExceptionCheck()) return false;
    // The throwable must be fetched before clearing, which forgets it, and cleared before
    // describe() makes further JNI calls.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    eng::Log::write(eng::LogLevel::Error, kLogTag,
                    "Java exception in " + std::string(context) + ": " + describe(env, thrown));
    env->DeleteLocalRef(thrown);
    return true;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
    if (!env_) return;
    open_ = env_->PushLocalFrame(capacity) == 0;
    if (!open_) clearException(env_, "PushLocalFrame");
}

LocalFrame::~LocalFrame() {
    // Pops only a frame that was really pushed, as otherwise the caller's references would be
    // freed. Passing null carries no reference out, so an object from call() must be used before
    // this point.
    if (open_) env_->PopLocalFrame(nullptr);
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the worst case, as a surrogate pair needs four bytes for two units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Joins both halves and steps over the low one: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else {
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // A UTF-8 text never yields more UTF-16 units than it has bytes, even when each bad byte
    // becomes U+FFFD.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = decodeUtf8(text, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Splits the 20 bits above 0x10000 into two tens: U+1F600 leaves 0xF600, giving D83D
            // and DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our own buffer, so there are no string characters to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(units);
}

jstring newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    jstring made =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, "NewString")) return nullptr;
    return made;
}

JavaClass::JavaClass(JNIEnv* env, const char* name) : env_(env), name_(name) {
    if (!env_) return;
    class_ = env_->FindClass(name);
    if (clearException(env_, "FindClass " + name_)) class_ = nullptr;
}

Method JavaClass::staticMethod(const char* name, const char* signature) const {
    return lookUp(name, signature, true);
}

Method JavaClass::method(const char* name, const char* signature) const {
    return lookUp(name, signature, false);
}

Method JavaClass::lookUp(const char* name, const char* signature, bool isStatic) const {
    // The name is kept even when the lookup fails; only the null id marks the method as missing.
    Method found{nullptr, name, isStatic};
    if (!class_) return found;
    // Static and instance methods have separate lookups, and isStatic later selects the matching
    // family of calls.
    found.id = isStatic ? env_->GetStaticMethodID(class_, name, signature)
                        : env_->GetMethodID(class_, name, signature);
    if (clearException(env_, "looking up " + name_ + "." + name + signature)) found.id = nullptr;
    return found;
}

// The value of returns must agree with the signature used in the lookup; nothing here compares
// them.
std::optional<jvalue> JavaClass::call(const Method& method, jobject object, Returns returns,
                                      const jvalue* args) const {
    if (!class_ || !method || (!method.isStatic && !object)) return std::nullopt;
    // Starts zeroed, so a Void call that succeeds still returns a filled optional. An object
    // result can hold a null reference when Java returned null.
    jvalue result{};
    if (method.isStatic) {
        switch (returns) {
            case Returns::Void:
                env_->CallStaticVoidMethodA(class_, method.id, args);
                break;
            case Returns::Boolean:
                result.z = env_->CallStaticBooleanMethodA(class_, method.id, args);
                break;
            case Returns::Int:
                result.i = env_->CallStaticIntMethodA(class_, method.id, args);
                break;
            case Returns::Object:
                result.l = env_->CallStaticObjectMethodA(class_, method.id, args);
                break;
        }
    } else {
        switch (returns) {
            case Returns::Void:
                env_->CallVoidMethodA(object, method.id, args);
                break;
            case Returns::Boolean:
                result.z = env_->CallBooleanMethodA(object, method.id, args);
                break;
            case Returns::Int:
                result.i = env_->CallIntMethodA(object, method.id, args);
                break;
            case Returns::Object:
                result.l = env_->CallObjectMethodA(object, method.id, args);
                break;
        }
    }
    // After a throw the returned value means nothing, so it is dropped.
    if (clearException(env_, name_ + "." + method.name)) return std::nullopt;
    return result;
}

}  // namespace jni
