/*
 * Formats a time point as a plain run of digits in the local time zone, to the second.
 */
#include "smudge/utils/DateUtil.h"

#include <ctime>

namespace smudge {
namespace {

// Every part after the year lies between 0 and 60.
std::string twoDigits(int value) { return {char('0' + value / 10), char('0' + value % 10)}; }

}  // namespace

std::string DateUtil::toCanonical(std::chrono::system_clock::time_point date) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so January 2024 arrives as 124 and 0 and becomes
    // "202401".
    return std::to_string(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) + twoDigits(local.tm_mday) +
           twoDigits(local.tm_hour) + twoDigits(local.tm_min) + twoDigits(local.tm_sec);
}

}  // namespace smudge
