/*
 * Covers the text conversion between UTF-8 and UTF-16 and the behaviour of the JNI wrappers when
 * no virtual machine is present. Text is standard UTF-8, not the modified form that JNI uses
 * itself, and bad input turns into replacement characters instead of failing.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/JniCall.h"

namespace {

TEST(JniTextTest, Utf8AndUtf16ConvertBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The fish is U+1F41F: less 0x10000 this leaves 0xF41F, whose upper bits give d83d and whose
    // low ten bits give dc1f. The text with a NUL passes its length, since a bare pointer would
    // end at the NUL.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"é", u"\u00e9"},
        {"客服", u"\u5ba2\u670d"},
        {"🐟", u"\xd83d\xdc1f"},                                // a pair of surrogates, not two 3-byte halves
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL is one byte, not C0 80
        {"\xef\xbf\xbf", u"\xffff"},
        {"\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},  // U+10FFFF, the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(jni::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JniTextTest, MalformedTextBecomesReplacementCharacters) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // Each byte that can't be part of a valid sequence yields its own U+FFFD, so the six bytes of
    // two encoded surrogates give six of them.
    const Case cases[] = {
        {"\x80", u"\xfffd"},              // a lone continuation byte
        {"a\xe5\xae", u"a\xfffd\xfffd"},  // cut short
        {"\xc0\x80", u"\xfffd\xfffd"},    // modified UTF-8's NUL: overlong
        {"\xed\xa0\xbd\xed\xb0\x9f", u"\xfffd\xfffd\xfffd\xfffd\xfffd\xfffd"},  // CESU-8 halves
        {"\xf4\x90\x80\x80", u"\xfffd\xfffd\xfffd\xfffd"},                      // past U+10FFFF
        {"\xff", u"\xfffd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);

    EXPECT_EQ(jni::utf16ToUtf8(u"\xd83d"), "\xef\xbf\xbd");  // a high surrogate alone
    // The literals are split because the letter a is a hex digit and would extend the escape
    // before it.
    EXPECT_EQ(jni::utf16ToUtf8(u"\xdc1f"
                               u"a"),
              "\xef\xbf\xbd"
              "a");  // a low one first
}

TEST(JniTest, WithoutAVirtualMachineThereIsNoEnvAndNothingToCall) {
    EXPECT_EQ(jni::currentEnv(), nullptr);
    jni::LocalFrame frame(nullptr);
    EXPECT_FALSE(frame.isOpen());
    jni::JavaClass missing(nullptr, "com/norvo/vlake/bd/GameActivity");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.staticMethod("getUUID", "()Ljava/lang/String;"));
    EXPECT_FALSE(
        missing.call(missing.staticMethod("getUUID", "()Ljava/lang/String;"), nullptr, jni::Returns::Object));
    EXPECT_EQ(jni::toUtf8(nullptr, nullptr), "");
    EXPECT_EQ(jni::newString(nullptr, "x"), nullptr);
}

}  // namespace
