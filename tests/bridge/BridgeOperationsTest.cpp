// Each bridge operation against the desktop activity on a real Java virtual machine.
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "app/CAndroidClass.h"
#include "app/JavaVm.h"
#include "host/jvm/InProcessJvm.h"
#include "protocol/DeviceIdentity.h"
#include "support_jvm/TestJvm.h"

namespace bridgetest {
namespace {

// Lower case only, and regex_match needs the whole text to fit, so stray characters around an
// identifier fail too.
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
const std::regex kMachineId("[0-9a-f]{16}");

// Points the activity at another data folder, as another installation would have.
void useDataFolder(const std::string& folder) {
    // The bridge calls that follow use the new folder without a restart of the machine. TearDown
    // sets the property back, so a case may leave it changed.
    fishtest::TestJvm::setProperty(fishhost::kDataFolderProperty, folder);
}

std::string identityFile(const std::string& folder) {
    return readFile(folder + "/device-identity.properties");
}

// Any interface other than the loopback that is up and running with an address, as
// java.net.NetworkInterface lists them.
bool machineHasNetwork() {
    // The list has an entry for each address, so one interface can appear several times, and
    // ifa_addr may be null. Entries of other families, such as the link layer's, do not count as
    // an address.
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return false;
    bool found = false;
    for (ifaddrs* a = all; a; a = a->ifa_next) {
        bool address =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
        // One entry has to meet both conditions; found then stays true for the rest of the list.
        found = found || (address && up);
    }
    freeifaddrs(all);
    return found;
}

// Asks the activity over the bridge, so a case can compare this with clipboard.txt on its own. The
// "r" asks for a text result.
std::string clipboard() {
    std::string text;
    CAndroidClass::callAndroidMethod(text, "getClipboard", "r");
    return text;
}

TEST_F(BridgeTest, TheLibraryWasLoadedWithTheOneMachine) {
    EXPECT_EQ(getJavaVM(), fishhost::InProcessJvm::vm());
    std::string error;
    // A process gets one machine, so a second start must be refused with a reason and, as checked
    // below, leave the first one in place.
    EXPECT_FALSE(fishhost::InProcessJvm::start({}, &error));
    EXPECT_NE(error.find("once per process"), std::string::npos) << error;
    EXPECT_EQ(getJavaVM(), fishhost::InProcessJvm::vm());
}

TEST_F(BridgeTest, TheIdentityIsMadeOnceAndKeptInTheDataFolder) {
    std::string uuid = CAndroidClass::getUUID();
    std::string machine = CAndroidClass::getMachineID();
    EXPECT_TRUE(std::regex_match(uuid, kUuid)) << uuid;
    EXPECT_TRUE(std::regex_match(machine, kMachineId)) << machine;
    EXPECT_EQ(CAndroidClass::getUUID(), uuid);
    EXPECT_EQ(CAndroidClass::getMachineID(), machine);
    std::string kept = identityFile(fishtest::TestJvm::dataFolder());
    // The closing newline makes the whole value match, not just its beginning.
    EXPECT_NE(kept.find("uuid=" + uuid + "\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("machineId=" + machine + "\n"), std::string::npos) << kept;
}

TEST_F(BridgeTest, EachDataFolderHasAnIdentityOfItsOwn) {
    std::string uuid = CAndroidClass::getUUID();
    std::string machine = CAndroidClass::getMachineID();
    // Nothing here creates this folder; finding the identity file in it below shows that the Java
    // side does.
    std::string other = scratchDir() + "other";
    useDataFolder(other);
    std::string otherUuid = CAndroidClass::getUUID();
    EXPECT_TRUE(std::regex_match(otherUuid, kUuid)) << otherUuid;
    EXPECT_NE(otherUuid, uuid);
    EXPECT_NE(CAndroidClass::getMachineID(), machine);
    EXPECT_NE(identityFile(other).find("uuid=" + otherUuid), std::string::npos);
    useDataFolder(fishtest::TestJvm::dataFolder());
    // Going back brings the first identity again, so the other folder's did not overwrite it.
    EXPECT_EQ(CAndroidClass::getUUID(), uuid);
}

TEST_F(BridgeTest, AMissingOrCorruptIdentityFileMakesNewOnes) {
    // Stands in files whose machine identifier is bad or missing. One bad half discards both, so
    // even this valid value must not come back.
    const std::string keptUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const std::vector<std::string> files = {
        "",  // empty
        "uuid=not-a-uuid\nmachineId=0123456789abcdef\n",
        "uuid=" + keptUuid + "\nmachineId=XYZ\n",
        "uuid=" + keptUuid + "\n",  // the machine identifier missing
        "uuid=0F8FAD5B-D9CB-469F-A165-70867728950E\nmachineId=0123456789abcdef\n",  // not in its own form
        std::string("\xff\xfe\0garbage", 10),
    };
    // Runs one past the end: six files, then a seventh round whose folder stays empty.
    for (size_t i = 0; i <= files.size(); ++i) {
        SCOPED_TRACE(i);
        std::string folder = scratchDir() + "install" + std::to_string(i);
        std::filesystem::create_directories(folder);
        if (i < files.size())
            writeFile(folder + "/device-identity.properties", files[i]);  // the last: no file
        useDataFolder(folder);
        std::string uuid = CAndroidClass::getUUID();
        std::string machine = CAndroidClass::getMachineID();
        EXPECT_TRUE(std::regex_match(uuid, kUuid)) << uuid;
        EXPECT_TRUE(std::regex_match(machine, kMachineId)) << machine;
        EXPECT_NE(uuid, keptUuid);
        EXPECT_NE(machine, "0123456789abcdef");
        // Both lines must stand together in this order, so the new pair has replaced the damaged
        // content on disk.
        EXPECT_NE(identityFile(folder).find("uuid=" + uuid + "\nmachineId=" + machine + "\n"),
                  std::string::npos);
        // A second read gives the same value, so the new identity is kept and not made again for
        // each call.
        EXPECT_EQ(CAndroidClass::getUUID(), uuid);
    }
}

// The counterpart of the case before: the same two values, now both well formed, must be taken
// over as they are.
TEST_F(BridgeTest, AValidIdentityFileIsKept) {
    std::string folder = scratchDir() + "kept";
    std::filesystem::create_directories(folder);
    writeFile(folder + "/device-identity.properties",
              "uuid=0f8fad5b-d9cb-469f-a165-70867728950e\nmachineId=0123456789abcdef\n");
    useDataFolder(folder);
    EXPECT_EQ(CAndroidClass::getUUID(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(CAndroidClass::getMachineID(), "0123456789abcdef");
}

TEST_F(BridgeTest, TheLogonReadsTheBridgesMachineId) {
    // Compares two separate ways to the identifier, which must agree.
    EXPECT_EQ(CDeviceIdentity::getMachineID(), CAndroidClass::getMachineID());
    EXPECT_NE(CDeviceIdentity::getMachineID(), "apwbf-932");
}

TEST_F(BridgeTest, TheModelNameIsTheMachinesProductNameOrItsSystem) {
    // The system file ends in a newline, which is trimmed with any trailing spaces. Where it is
    // missing or unreadable the text is empty, and the second branch below applies.
    std::string product = readFile("/sys/devices/virtual/dmi/id/product_name");
    while (!product.empty() && (product.back() == '\n' || product.back() == ' ')) product.pop_back();
    std::string model = CAndroidClass::androidVisitorName();
    EXPECT_NE(model, "apwbf-932");
    // Some boards carry this filler text in place of a name, so it is treated like an empty one.
    if (!product.empty() && product != "To be filled by O.E.M.") {
        EXPECT_EQ(model, product);
    } else {
        EXPECT_EQ(model.rfind("Linux ", 0), 0u) << model;  // os.name and os.arch
        // "Linux " has 6 characters, so something has to follow it.
        EXPECT_GT(model.size(), 6u) << model;
    }
}

TEST_F(BridgeTest, SettingsComeFromTheAssetPackAndTheDataFolderOverridesThem) {
    // The expected values are read from the pack itself, so changing its settings does not break
    // this case.
    EXPECT_EQ(CAndroidClass::versionName(), packSetting("versionName"));
    EXPECT_EQ(CAndroidClass::getChannelId(), std::stoi(packSetting("channelId")));
    EXPECT_EQ(CAndroidClass::getPayType(), std::stoi(packSetting("payType")));
    EXPECT_EQ(CAndroidClass::isShowContact(), packSetting("showContact") == "true");
    EXPECT_EQ(CAndroidClass::getIsOpenCloseComify(), 1);

    // Written after the first reads, so the checks below also show that settings are looked up
    // again and not remembered.
    writeFile(dataFile("device.properties"),
              "versionName=2.5.0 测试版\nchannelId=37\npayType=6\nshowContact=false\n");
    EXPECT_EQ(CAndroidClass::versionName(), "2.5.0 测试版");
    EXPECT_EQ(CAndroidClass::getChannelId(), 37);
    EXPECT_EQ(CAndroidClass::getPayType(), 6);
    EXPECT_FALSE(CAndroidClass::isShowContact());
}

TEST_F(BridgeTest, HasNetworkAgreesWithTheMachine) {
    EXPECT_EQ(CAndroidClass::hasNetwork(), machineHasNetwork());
}

TEST_F(BridgeTest, ANoticeIsNewUntilItIsSeen) {
    // SetUp deleted both notice files, so the case starts with nothing to show.
    EXPECT_FALSE(CAndroidClass::isNewNotice());  // no notice at all
    writeFile(dataFile("notice.txt"), "今晚八点停服维护\n");
    EXPECT_TRUE(CAndroidClass::isNewNotice());

    CAndroidClass::notice();
    std::string shown;
    CAndroidClass::callAndroidMethod(shown, "getShownNotice", "r");
    // The newline that ends the file is not part of the shown text.
    EXPECT_EQ(shown, "今晚八点停服维护");
    EXPECT_TRUE(CAndroidClass::isNewNotice());  // shown, but not yet marked seen

    CAndroidClass::setNewNotice();
    EXPECT_FALSE(CAndroidClass::isNewNotice());
    // A different text counts as new again, so the seen mark belongs to one notice and not to
    // notices in general.
    writeFile(dataFile("notice.txt"), "维护提前到七点\n");
    EXPECT_TRUE(CAndroidClass::isNewNotice());
}

TEST_F(BridgeTest, TheGenericCallCopiesTextsToTheClipboard) {
    // The fish need surrogate pairs in Java. The empty text comes last, so it has to replace a
    // clipboard that is not empty.
    for (const std::string text : {"客服QQ：800012345", "🐟🐠 fish", ""}) {
        SCOPED_TRACE(text);
        // Starts filled to show that a call without "r" still empties it.
        std::string out = "stale";
        CAndroidClass::callAndroidMethod(out, "copyToClipboard", "S", text.c_str());
        EXPECT_EQ(out, "");
        EXPECT_EQ(readFile(dataFile("clipboard.txt")), text);
        EXPECT_EQ(clipboard(), text);
    }
}

TEST_F(BridgeTest, OtherTypeCharactersTakeNoArgument) {
    std::string out;
    // Only the S takes an argument. If the x took one as well, the text would go to it and not
    // reach the clipboard.
    CAndroidClass::callAndroidMethod(out, "copyToClipboard", "xS?", "只有一段");
    EXPECT_EQ(clipboard(), "只有一段");
}

TEST_F(BridgeTest, ShareCopiesTheShareText) {
    CAndroidClass::invokeShare();
    EXPECT_EQ(clipboard(), packSetting("shareText"));
    EXPECT_EQ(readFile(dataFile("clipboard.txt")), packSetting("shareText"));
}

TEST_F(BridgeTest, TheTimerRunsFromBeginToStop) {
    EXPECT_FALSE(activityBool("isTimerRunning"));
    CAndroidClass::beginOrStopTime(true);
    // Read from the activity itself, as beginOrStopTime gives nothing back.
    EXPECT_TRUE(activityBool("isTimerRunning"));
    CAndroidClass::beginOrStopTime(true);  // a second start keeps the one timer
    EXPECT_TRUE(activityBool("isTimerRunning"));
    // One stop is enough after two starts, so starts are not counted.
    CAndroidClass::beginOrStopTime(false);
    EXPECT_FALSE(activityBool("isTimerRunning"));
}

TEST_F(BridgeTest, AMissingMethodGivesTheDefaultAndIsLogged) {
    std::string out = "stale";
    CAndroidClass::callAndroidMethod(out, "noSuchMethod", "rS", "x");
    // The old content must not survive a failed call, or a caller would take it for the answer.
    EXPECT_EQ(out, "");
    EXPECT_TRUE(logged("NoSuchMethodError")) << testing::PrintToString(log);

    // The right name with the wrong signature is missing too, and nothing is called.
    CAndroidClass::callAndroidMethod(out, "copyToClipboard", "rS", "lost");
    EXPECT_EQ(out, "");
    // SetUp removed this file, so its absence shows that the copy did not run.
    EXPECT_FALSE(std::filesystem::exists(dataFile("clipboard.txt")));
}

}  // namespace
}  // namespace bridgetest
