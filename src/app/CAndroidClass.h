#pragma once

#include <string>
#include <string_view>

// The native side's way to the Java activity "com/norvo/vlake/bd/GameActivity": its
// static methods on the class, its instance methods on the object that its static
// getInstance() gives. Every operation looks its method up first; when there is no
// virtual machine, or the class or method is missing, it returns its default and calls
// nothing. Java exceptions are cleared and logged (a throwing method gives the default
// too). Texts are UTF-8. Main thread (any attached thread works, attaching it if needed).
//
// The Java-call flag (app/JavaCallFlag.h) is set just before the calls that open
// something on the Java side (notice, invokeShare, ZvGame360Login, onLogout360,
// onDestroyActivity), so the pause they cause keeps the frame loop running. The marked
// calls that only read or record a value set it for the call's length and then put
// back what it was, so they leave nothing behind for a later real pause.
class CAndroidClass {
public:
    // "getAppVerName"; "Version1.0" by default.
    static std::string versionName();
    // "getNotice": the activity shows its notice.
    static void notice();
    // "getMobileModel": the device model, the logon nickname; "apwbf-932" by default.
    static std::string androidVisitorName();
    // "getUUID", "getMachineID"; "apwbf-932" by default.
    static std::string getUUID();
    static std::string getMachineID();
    // "getChannelId"; 0 by default.
    static int getChannelId();
    // "hasNetwork"; true by default.
    static bool hasNetwork();
    // "openShare": the activity's share sheet.
    static void invokeShare();
    // "isShowContact"; true by default.
    static bool isShowContact();
    // "beginOrStopTime": starts or stops the activity's timer.
    static void beginOrStopTime(bool start);
    // "isNewNotice": an unseen notice is waiting; true by default.
    static bool isNewNotice();
    // "setNewNotice": the notice counts as seen.
    static void setNewNotice();
    // "isOpenCloseComify": 1 when quitting asks for confirmation; 1 by default.
    static int getIsOpenCloseComify();
    // "login": starts the partner login; its answer comes back through the native
    // loginToModeScene360 (an account name, or "0" for the visitor logon).
    static void ZvGame360Login();
    // "isNeedLogout": 1 when the partner account must be logged out; 0 by default.
    static int onNeedLogout360();
    // "logout": logs the partner account out.
    static void onLogout360();
    // "exit": the activity finishes and the application quits.
    static void onDestroyActivity();
    // "getPayType": the channel type (6 is the partner channel); 1 by default.
    static int getPayType();

    // Calls the instance method `name` with the arguments that follow, as `types` says,
    // one character each: 'd'/'D' an int, 'f'/'F' a double, 's'/'S' a UTF-8 text (a null
    // pointer passes null). A first 'r'/'R' marks a method that returns a string, which is
    // stored in `out`; `out` is emptied first. Other characters add nothing.
    static void callAndroidMethod(std::string& out, const char* name, const char* types, ...);
    // The JNI signature that callAndroidMethod looks `types` up with.
    static std::string buildSignature(std::string_view types);
};
