/*
 * Checks the text that DateUtil::toCanonical makes from local times: fourteen digits, from the
 * year down to the second, with no separators.
 */
#include "smudge/utils/DateUtil.h"

#include <gtest/gtest.h>

#include <ctime>

namespace smudge {
namespace {

std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative flag lets mktime work out whether daylight saving applies on that date. With
    // zero, a summer time would come out shifted in zones that observe it, and the digits would
    // not match.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

TEST(DateUtil, WritesEveryPartAfterTheYearInTwoDigits) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {2013, 1, 1, 0, 0, 0, "20130101000000"},
        {2024, 12, 31, 23, 59, 59, "20241231235959"},
        {2009, 9, 9, 9, 9, 9, "20090909090909"},
        {2010, 10, 10, 10, 10, 10, "20101010101010"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateUtil::toCanonical(localTime(c.year, c.month, c.day, c.hour, c.minute, c.second)),
                  c.expected);
    }
}

}  // namespace
}  // namespace smudge
