#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Constants/Digest.h"
#include "Constants/TextSplit.h"

namespace {

TEST(SplitTest, TokensAreLinesEndedByTheDelimiter) {
    using V = std::vector<std::string>;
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
