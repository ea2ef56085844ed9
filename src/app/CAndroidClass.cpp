/*
 * Calls static and instance methods of the Java activity through JNI and converts the results to
 * C++ values. A call goes through an ActivityCall, which holds the thread's env, a local reference
 * frame and the class, finds the method and runs it inside a FlagScope. When no result comes back,
 * the text, bool and int helpers give the fallback their caller chose. callAndroidMethod takes the
 * same path for a method whose signature is built at run time from a string of type letters.
 */
#include "app/CAndroidClass.h"

#include <cstdarg>
#include <optional>
#include <vector>

#include "app/JavaCallFlag.h"
#include "app/JniCall.h"

namespace {

using jni::Returns;

constexpr const char* kActivityClass = "com/norvo/vlake/bd/GameActivity";
constexpr const char* kInstanceSignature = "()Lcom/norvo/vlake/bd/GameActivity;";
constexpr const char* kFallbackIdentity = "apwbf-932";
constexpr const char* kStringType = "Ljava/lang/String;";
// Local references of one operation: the class, the instance, the result and what a
// cleared exception needs for its log line, with room to spare.
constexpr jint kReferences = 16;

// What a call does with the Java-call flag.
enum class Flag {
    Untouched,  // not a marked call
    Raise,      // opens something on the Java side: the pause that follows is not the user's
    Borrow,     // only reads or records a value: raised for the call, then put back
};

// Sets the Java-call flag for the length of one call. Raise leaves it set afterwards, while Borrow
// puts back the value found at construction; restoring that value instead of clearing it keeps a
// flag raised by an earlier call.
class FlagScope {
public:
    explicit FlagScope(Flag flag) : flag_(flag), before_(isJavaCall()) {
        if (flag_ != Flag::Untouched) setJavaCall(true);
    }
    ~FlagScope() {
        if (flag_ == Flag::Borrow) setJavaCall(before_);
    }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    Flag flag_;
    bool before_;
};

// One operation's way to the activity: this thread's env, a local frame that frees every
// reference the operation makes, and the activity class.
class ActivityCall {
public:
    // `references`: how many local references the operation makes at most.
    explicit ActivityCall(jint references = kReferences)
        : env_(jni::currentEnv()),
          frame_(env_, references),
          activity_(frame_.isOpen() ? env_ : nullptr, kActivityClass) {}

    // Null when the class is not available, even if the thread has an env.
    JNIEnv* env() const { return activity_ ? env_ : nullptr; }

    std::optional<jvalue> callStatic(const char* name, const char* signature, Returns returns, Flag flag,
                                     const jvalue* args = nullptr) const {
        jni::Method method = activity_.staticMethod(name, signature);
        if (!method) return std::nullopt;
        // Entered after the method lookup, so a method that isn't found leaves the flag as it was.
        FlagScope scope(flag);
        return activity_.call(method, nullptr, returns, args);
    }

    std::optional<jvalue> callInstance(const char* name, const char* signature, Returns returns, Flag flag,
                                       const jvalue* args = nullptr) const {
        // The instance is fetched anew for each call and before the flag is touched; without one
        // the method lookup is skipped and the result is empty.
        jobject self = instance();
        jni::Method method = self ? activity_.method(name, signature) : jni::Method{};
        if (!method) return std::nullopt;
        FlagScope scope(flag);
        return activity_.call(method, self, returns, args);
    }

    // Has to run while this ActivityCall is alive: the result is a local reference that goes away
    // with the frame. A null Java string gives the fallback, just like a failed call.
    std::string text(const std::optional<jvalue>& result, const char* fallback) const {
        return result && result->l ? jni::toUtf8(env_, static_cast<jstring>(result->l))
                                   : std::string(fallback);
    }

private:
    jobject instance() const {
        jni::Method getInstance = activity_.staticMethod("getInstance", kInstanceSignature);
        std::optional<jvalue> self = activity_.call(getInstance, nullptr, Returns::Object);
        return self ? self->l : nullptr;
    }

    // The order of these members matters: the frame needs the env, and the class is looked up
    // inside the open frame. Destruction runs in reverse, so activity_ goes before the frame
    // closes.
    JNIEnv* env_;
    jni::LocalFrame frame_;
    jni::JavaClass activity_;
};

std::string staticText(const char* name, const char* fallback, Flag flag) {
    // Named so that it outlives the conversion to text; the bool and int helpers can use a
    // temporary because their results are plain values, not references.
    ActivityCall call;
    return call.text(call.callStatic(name, "()Ljava/lang/String;", Returns::Object, flag), fallback);
}

bool staticBool(const char* name, bool fallback, Flag flag) {
    std::optional<jvalue> result = ActivityCall().callStatic(name, "()Z", Returns::Boolean, flag);
    return result ? result->z == JNI_TRUE : fallback;
}

int staticInt(const char* name, int fallback, Flag flag) {
    std::optional<jvalue> result = ActivityCall().callStatic(name, "()I", Returns::Int, flag);
    return result ? result->i : fallback;
}

int instanceInt(const char* name, int fallback, Flag flag) {
    std::optional<jvalue> result = ActivityCall().callInstance(name, "()I", Returns::Int, flag);
    return result ? result->i : fallback;
}

void instanceVoid(const char* name, Flag flag) {
    ActivityCall().callInstance(name, "()V", Returns::Void, flag);
}

// The return mark counts in the first position only, in either case; without it the method is
// called as void.
bool returnsText(std::string_view types) {
    return !types.empty() && (types[0] == 'r' || types[0] == 'R');
}

// The argument kinds of `types`: 'I', 'D' or 'S' per argument character; the return mark
// and other characters give none.
std::string argumentKinds(std::string_view types) {
    std::string kinds;
    // "rds" loses its return mark and gives "IS": an int, then a string.
    for (char c : types.substr(returnsText(types) ? 1 : 0)) {
        switch (c) {
            case 'd':
            case 'D':
                kinds += 'I';
                break;
            case 'f':
            case 'F':
                // Variadic arguments promote float to double, so 'f' is read as a double and the
                // Java method must declare a double too.
                kinds += 'D';
                break;
            case 's':
            case 'S':
                kinds += 'S';
                break;
            default:
                break;
        }
    }
    return kinds;
}

// The arguments that follow in `list`, one per kind; texts become local Java strings.
std::vector<jvalue> readArguments(JNIEnv* env, const std::string& kinds, va_list* list) {
    std::vector<jvalue> args;
    for (char kind : kinds) {
        // Zeroed first, so a null text is passed as a Java null and still takes its place among
        // the arguments.
        jvalue value{};
        if (kind == 'I') {
            // Each kind takes exactly one argument of its type from the list, so the caller's
            // arguments must match the type letters in number, order and type; a mismatch is
            // undefined behaviour.
            value.i = va_arg(*list, int);
        } else if (kind == 'D') {
            value.d = va_arg(*list, double);
        } else if (const char* text = va_arg(*list, const char*)) {
            value.l = jni::newString(env, text);
        }
        args.push_back(value);
    }
    return args;
}

}  // namespace

std::string CAndroidClass::versionName() {
    return staticText("getAppVerName", "Version1.0", Flag::Untouched);
}
void CAndroidClass::notice() {
    instanceVoid("getNotice", Flag::Raise);
}
// This and the next two getters share one fallback text, so a failed call can't be told apart by
// its result.
std::string CAndroidClass::androidVisitorName() {
    return staticText("getMobileModel", kFallbackIdentity, Flag::Borrow);
}
std::string CAndroidClass::getUUID() {
    return staticText("getUUID", kFallbackIdentity, Flag::Borrow);
}
std::string CAndroidClass::getMachineID() {
    return staticText("getMachineID", kFallbackIdentity, Flag::Borrow);
}
int CAndroidClass::getChannelId() {
    return staticInt("getChannelId", 0, Flag::Borrow);
}
bool CAndroidClass::hasNetwork() {
    // Without an answer from Java the network counts as present.
    return staticBool("hasNetwork", true, Flag::Borrow);
}
void CAndroidClass::invokeShare() {
    instanceVoid("openShare", Flag::Raise);
}
bool CAndroidClass::isShowContact() {
    return staticBool("isShowContact", true, Flag::Borrow);
}
bool CAndroidClass::isNewNotice() {
    return staticBool("isNewNotice", true, Flag::Borrow);
}
int CAndroidClass::getIsOpenCloseComify() {
    return instanceInt("isOpenCloseComify", 1, Flag::Borrow);
}
void CAndroidClass::ZvGame360Login() {
    instanceVoid("login", Flag::Raise);
}
int CAndroidClass::onNeedLogout360() {
    return instanceInt("isNeedLogout", 0, Flag::Borrow);
}
void CAndroidClass::onLogout360() {
    instanceVoid("logout", Flag::Raise);
}
void CAndroidClass::onDestroyActivity() {
    instanceVoid("exit", Flag::Raise);
}
int CAndroidClass::getPayType() {
    return instanceInt("getPayType", 1, Flag::Untouched);
}

void CAndroidClass::setNewNotice() {
    ActivityCall().callStatic("setNewNotice", "()V", Returns::Void, Flag::Borrow);
}

void CAndroidClass::beginOrStopTime(bool start) {
    jvalue arg{};
    arg.z = start ? JNI_TRUE : JNI_FALSE;
    ActivityCall().callInstance("beginOrStopTime", "(Z)V", Returns::Void, Flag::Untouched, &arg);
}

std::string CAndroidClass::buildSignature(std::string_view types) {
    std::string signature = "(";
    // 'I' and 'D' are already JNI type letters and only 'S' has to be spelled out: "rds" becomes
    // "(ILjava/lang/String;)Ljava/lang/String;".
    for (char kind : argumentKinds(types)) signature += kind == 'S' ? kStringType : std::string(1, kind);
    signature += ")";
    signature += returnsText(types) ? kStringType : "V";
    return signature;
}

void CAndroidClass::callAndroidMethod(std::string& out, const char* name, const char* types, ...) {
    // Cleared first, so a null name, a void method or a failed call leaves the caller with an
    // empty string.
    out.clear();
    if (!name) return;
    std::string_view typeText = types ? types : "";
    std::string kinds = argumentKinds(typeText);
    // Room for one more reference per argument on top of the usual number, an upper bound since
    // only texts create one.
    ActivityCall call(kReferences + static_cast<jint>(kinds.size()));
    va_list list;
    va_start(list, types);
    // Read after the ActivityCall is built, so the Java strings made here belong to its frame and
    // are freed with it.
    std::vector<jvalue> args = readArguments(call.env(), kinds, &list);
    va_end(list);
    Returns returns = returnsText(typeText) ? Returns::Object : Returns::Void;
    std::optional<jvalue> result = call.callInstance(name, buildSignature(typeText).c_str(), returns,
                                                     Flag::Untouched, args.empty() ? nullptr : args.data());
    if (returns == Returns::Object) out = call.text(result, "");
}
