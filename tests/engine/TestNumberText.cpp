/*
 * Holds doubles and their text to each other in both directions: which strings parse takes or
 * refuses, that shortest writes text parse turns back into the very same double, and that fixed
 * writes plain decimals. The round trip runs through both sides, so a change to the parser can
 * fail the formatter's test too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

namespace {

using eng::NumberText;

// The same texts from_chars(general) takes and refuses, which the web's library lacks.
TEST(NumberText, ParsesWhatFromCharsParses) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},   {"-2", true, -2},  {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
        {".5", true, 0.5},    {"7.", true, 7},   {"", false, 0},      {" 1", false, 0},
        {"1 ", false, 0},     {"+1", false, 0},  {"0x10", false, 0},  {"-0x1p3", false, 0},
        {"1.5abc", false, 0}, {"abc", false, 0}, {"-", false, 0},     {"--1", false, 0},
    };
    for (const Case& c : cases) {
        auto v = NumberText::parse(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        // The value is read only when one was due and came; a mismatch is already reported above.
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    // Read but not finite: the callers refuse these themselves.
    EXPECT_TRUE(std::isinf(NumberText::parse("inf").value_or(0)));
    // NaN equals nothing, itself included, so it needs isnan; the fallback 0 makes a refusal fail.
    EXPECT_TRUE(std::isnan(NumberText::parse("nan").value_or(0)));
}

TEST(NumberText, ShortestTextReadsBackTheSameDouble) {
    EXPECT_EQ(NumberText::shortest(0.1), "0.1");
    EXPECT_EQ(NumberText::shortest(1.3), "1.3");
    EXPECT_EQ(NumberText::shortest(-2), "-2");
    for (double v :
         {1.0 / 3, 0.123456789012345678, 6.02214076e23, 5e-324, std::numeric_limits<double>::max()})
        EXPECT_EQ(NumberText::parse(NumberText::shortest(v)).value_or(-1), v) << v;
}

TEST(NumberText, FixedHasNoExponent) {
    EXPECT_EQ(NumberText::fixed(0.25), "0.25");
    EXPECT_EQ(NumberText::fixed(0.00001), "0.00001");
    EXPECT_EQ(NumberText::fixed(120), "120");
    EXPECT_EQ(NumberText::fixed(1.5e20), "150000000000000000000");
    EXPECT_EQ(NumberText::fixed(0.123456789012345678), "0.12345678901234568");
}

}  // namespace
