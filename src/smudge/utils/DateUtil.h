#pragma once

#include <chrono>
#include <string>

namespace smudge {

class DateUtil final {
public:
    // The moment in local time as year, month, day, hours, minutes and seconds, each part after
    // the year in two digits, with no separators: "20240105093007".
    static std::string toCanonical(std::chrono::system_clock::time_point date);
};

}  // namespace smudge
