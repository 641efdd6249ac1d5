/*
 * Checks that halves go to the even neighbour and that range is judged after rounding, so a value
 * that still falls outside the integer type raises an Error.
 */
#include "common/error_numbers.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <gtest/gtest.h>

using namespace quorrel;

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(-3.5), -4);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
    EXPECT_EQ(RoundHalfEven(2.5001), 3);
}

TEST(ToInt16, RaisesOverflowOutsideTheRange) {
    EXPECT_EQ(ToInt16(32767.4), 32767);
    // Below the range as given, but the tie rounds up to the even -32768, which fits.
    EXPECT_EQ(ToInt16(-32768.5), -32768);
    try {
        // This tie goes to 32768, one past the largest value.
        ToInt16(32767.5);
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Overflow);
    }
    EXPECT_THROW(ToInt16(-32769), Error);
    EXPECT_THROW(ToInt32(2147483648.0), Error);
    EXPECT_THROW(ToUInt8(256), Error);
    EXPECT_EQ(ToUInt8(255), 255);
}
