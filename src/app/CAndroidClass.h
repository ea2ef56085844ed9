/*
 * Answers the game's questions about the Android device with constants and makes no call into
 * Java. Actions have empty bodies and nothing is stored, so a setter here never changes what a
 * later query returns.
 */
#pragma once
// TEMPORARY SHIM (not committed)
#include <string>
class CAndroidClass {
public:
    static std::string versionName() { return "Version1.0"; }
    static void notice() {}
    static std::string androidVisitorName() { return "apwbf-932"; }
    static std::string getUUID() { return "apwbf-932"; }
    static std::string getMachineID() { return "apwbf-932"; }
    static int getChannelId() { return 0; }
    static bool hasNetwork() { return true; }
    static void invokeShare() {}
    static bool isShowContact() { return true; }
    static void beginOrStopTime(bool) {}
    static bool isNewNotice() { return true; }
    static void setNewNotice() {}
    static int getIsOpenCloseComify() { return 1; }
    static void ZvGame360Login() {}
    static int onNeedLogout360() { return 0; }
    static void onLogout360() {}
    static void onDestroyActivity() {}
    static int getPayType() { return 1; }
    // Leaves out empty whatever it held before; the remaining arguments are not read.
    static void callAndroidMethod(std::string& out, const char*, const char*, ...) { out.clear(); }
};
