#pragma once

// This process's memory as the kernel counts it, for the benchmarks that report memory.
#include <fstream>
#include <string>

namespace bench {

// One line of /proc/self/status ("VmRSS:", "VmHWM:"), in MB.
inline double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}

// The high-water mark (VmHWM) starts again from what is resident now.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
