/*
 * Pins down how a string of type letters becomes a JNI method signature, and that the flag for
 * calls from Java is process state which the reset registry clears.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CAndroidClass.h"
#include "app/JavaCallFlag.h"
#include "engine/base/ResetRegistry.h"

namespace {

// A leading r or R only selects the string result and adds no parameter; without it the method
// returns void. The other letters map in order, so "rdfs" takes int, double and String. Note that
// f stands for a Java double, not a float.
TEST(CAndroidClassSignatureTest, TypesBuildTheJniSignature) {
    struct Case {
        const char* types;
        const char* signature;
    };
    const Case cases[] = {
        {"rS", "(Ljava/lang/String;)Ljava/lang/String;"},
        {"S", "(Ljava/lang/String;)V"},
        {"", "()V"},
        {"r", "()Ljava/lang/String;"},
        {"R", "()Ljava/lang/String;"},
        {"d", "(I)V"},
        {"D", "(I)V"},
        {"f", "(D)V"},
        {"F", "(D)V"},
        {"s", "(Ljava/lang/String;)V"},
        {"rdfs", "(IDLjava/lang/String;)Ljava/lang/String;"},
        {"SdS", "(Ljava/lang/String;ILjava/lang/String;)V"},
        {"x?Z1", "()V"},                  // other characters add nothing
        {"sr", "(Ljava/lang/String;)V"},  // only a first 'r' marks a string result
        {"rr", "()Ljava/lang/String;"},
        {"Rd-F", "(ID)Ljava/lang/String;"},
    };
    for (const Case& c : cases) EXPECT_EQ(CAndroidClass::buildSignature(c.types), c.signature) << c.types;
}

TEST(JavaCallFlagTest, StartsClearAndIsClearedByTheProcessReset) {
    // Clears what an earlier test in the same process may have left set.
    eng::ResetRegistry::resetAll();
    EXPECT_FALSE(isJavaCall());
    setJavaCall(true);
    EXPECT_TRUE(isJavaCall());
    eng::ResetRegistry::resetAll();
    EXPECT_FALSE(isJavaCall());
}

}  // namespace
