#pragma once

#include "ShareServer.h"

#include <string>
#include <vector>

namespace share {

// The command line of the share server: flags to serve, or "delete ID" to take a picture down.
struct ServerOptions {
    ServerSettings settings;
    bool help = false;
    std::string deleteId;  // set: take this picture down and end

    // Throws std::invalid_argument naming the bad argument.
    static ServerOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace share
