#include "platform/ui/HexRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorlin::ui;

namespace {

// Digit by digit, as the definition's grammar says.
std::vector<uint8_t> Expected(const std::string& text, size_t& taken)
{
    std::vector<uint8_t> out;
    taken = 0;
    while (taken + 1 < text.size() && HexDigit(text[taken]) >= 0 && HexDigit(text[taken + 1]) >= 0) {
        out.push_back(uint8_t(HexDigit(text[taken]) * 16 + HexDigit(text[taken + 1])));
        taken += 2;
    }
    return out;
}

} // namespace

TEST(HexRunTest, DecodesEveryPairUpToTheFirstNonDigitWhereverItFalls)
{
    // Runs are taken sixteen digits at a time where they can be: a stop at
    // every place of the first two such groups and near their ends.
    const std::string digits = "0123456789abcdefABCDEF00fF9a0A1b2C3d4E5f6";
    const std::string stops = " \n}G/g:@`";
    std::vector<std::string> texts;
    for (size_t length = 0; length <= digits.size(); ++length)
        texts.push_back(digits.substr(0, length));
    for (size_t at = 0; at < 36; ++at)
        for (char stop : stops) {
            std::string text = digits;
            text[at] = stop;
            texts.push_back(text);
        }
    for (const std::string& text : texts) {
        size_t expectedTaken = 0;
        const std::vector<uint8_t> expected = Expected(text, expectedTaken);
        std::vector<uint8_t> out(text.size() / 2 + 1, 0xEE);
        const size_t taken = DecodeHexRun(text.data(), text.size(), out.data());
        EXPECT_EQ(taken, expectedTaken) << '"' << text << '"';
        out.resize(std::min(out.size(), taken / 2));
        EXPECT_EQ(out, expected) << '"' << text << '"';
    }
}

TEST(HexRunTest, DigitValuesOfBothCases)
{
    EXPECT_EQ(HexDigit('0'), 0);
    EXPECT_EQ(HexDigit('9'), 9);
    EXPECT_EQ(HexDigit('a'), 10);
    EXPECT_EQ(HexDigit('F'), 15);
    for (char c : std::string("gG/:@`\x80\xff "))
        EXPECT_EQ(HexDigit(c), -1) << int(c);
}
