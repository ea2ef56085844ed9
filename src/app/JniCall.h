#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

// Small RAII helpers for calls into Java. Every lookup and call checks for a pending
// Java exception and clears and logs it, so none is ever left pending; the local
// references a call makes live in a LocalFrame and are freed when it ends.
namespace jni {

// The calling thread's JNIEnv from getJavaVM(), attaching the thread when it is not
// attached yet (it is detached again when it ends). Null without a virtual machine.
JNIEnv* currentEnv();

// Clears a pending Java exception and logs it with `context`; true when there was one.
bool clearException(JNIEnv* env, std::string_view context);

// Frees every local reference made while it lives. A null env opens nothing.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    bool isOpen() const { return open_; }

private:
    JNIEnv* env_;
    bool open_ = false;
};

// Java strings are UTF-16; the client's texts UTF-8. Unpaired surrogates and bytes that
// are not UTF-8 become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

// The text of a Java string as UTF-8 (empty for null).
std::string toUtf8(JNIEnv* env, jstring text);
// A new local Java string, or null (the exception cleared) when it cannot be made.
jstring newString(JNIEnv* env, std::string_view utf8);

// What a method gives back.
enum class Returns { Void, Boolean, Int, Object };

// A method found on a class; empty when it is missing.
struct Method {
    jmethodID id = nullptr;
    std::string name;
    bool isStatic = false;
    explicit operator bool() const { return id != nullptr; }
};

// A class found by name (through the system class loader on a native thread), its
// methods and the calls on them. Whatever is missing or throws is cleared and logged
// and comes back empty. Its references are locals of the caller's frame.
class JavaClass {
public:
    JavaClass(JNIEnv* env, const char* name);

    explicit operator bool() const { return class_ != nullptr; }
    JNIEnv* env() const { return env_; }

    Method staticMethod(const char* name, const char* signature) const;
    Method method(const char* name, const char* signature) const;
    // Calls a static method, or an instance method on `object`; nullopt when the method
    // is empty, an instance method has no object, or the call threw. An object result
    // is a local reference.
    std::optional<jvalue> call(const Method& method, jobject object, Returns returns,
                               const jvalue* args = nullptr) const;

private:
    Method lookUp(const char* name, const char* signature, bool isStatic) const;

    JNIEnv* env_;
    jclass class_ = nullptr;
    std::string name_;
};

}  // namespace jni
