#pragma once

#include "ShareServer.h"

#include <string>
#include <vector>

namespace share {

// The command line of the share server.
struct ServerOptions {
    ServerSettings settings;
    bool help = false;

    // Throws std::invalid_argument naming the bad argument.
    static ServerOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace share
