/*
 * Pins the text helpers with tables of inputs and expected results: splitting at a delimiter,
 * taking a printable tail, and the MD5 digest as lower-case hex. The rows are checked with EXPECT,
 * so a failing row does not hide the later ones, and the message tells which row it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Constants/Digest.h"
#include "Constants/TextSplit.h"
#include "Constants/XmlText.h"

namespace {

TEST(SplitTest, TokensAreLinesEndedByTheDelimiter) {
    using V = std::vector<std::string>;
    // A delimiter ends a token instead of standing between two: "a||b|" has three tokens and no
    // empty fourth, and an empty text has none. Text after the last delimiter is still a token.
    struct Case { const char* text; V tokens; } cases[] = {
        {"a||b|", V{"a", "", "b"}},
        {"|a", V{"", "a"}},
        {"", V{}},
        {"|", V{""}},
        {"||", V{"", ""}},
        {"00|1|2", V{"00", "1", "2"}},
        {"no delimiter", V{"no delimiter"}},
    };
    for (auto& c : cases) EXPECT_EQ(split(c.text, '|'), c.tokens) << '"' << c.text << '"';
}

TEST(SplitTest, TheSecondFormAppendsToTheGivenList) {
    std::vector<std::string> list{"kept"};
    std::vector<std::string>& out = split("x|y", '|', list);
    EXPECT_EQ(&out, &list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "x", "y"}));
}

// Tails of text that may come from a damaged file: whole characters, and
// nothing an XML file cannot hold.
TEST(PrintableTailTest, KeepsTheLastCharactersWholeAndPrintable) {
    // The count is in characters, not bytes: "xxộ12" with 4 drops one x and keeps the three-byte
    // letter whole. Bytes that are left out do not use up the count, so the row with a control
    // still yields four characters.
    struct Case { const char* what; std::string text; size_t count; std::string tail; } cases[] = {
        {"shorter than the count", "ab", 4, "ab"},
        {"ASCII", "123456", 4, "3456"},
        {"a three-byte letter", "xxộ12", 4, "xộ12"},
        {"U+FFFF left out", "12\xef\xbf\xbf" "34", 4, "1234"},
        {"a control left out", "12\x01" "345", 4, "2345"},
        {"a cut sequence at the end", "12345\xe1\xbb", 4, "2345"},
        {"a stray continuation byte", "ab\x80" "cd", 4, "abcd"},
        {"nothing", "", 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printableTail(c.text, c.count), c.tail) << c.what;
        EXPECT_TRUE(xmlPrintable(printableTail(c.text, c.count))) << c.what;
    }
}

TEST(Md5Test, MatchesTheReferenceVectors) {
    struct Case { const char* text; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto& c : cases) EXPECT_EQ(md5(c.text), c.digest) << '"' << c.text << '"';
}

}  // namespace
