#include "ServerOptions.h"

#include <stdexcept>

namespace share {
namespace {

int wholeNumber(const std::string& flag, const std::string& text, int lowest, int highest) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < lowest || value > highest)
        throw std::invalid_argument(flag + " takes a whole number from " + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ", not " + text);
    return value;
}

}  // namespace

ServerOptions ServerOptions::parse(const std::vector<std::string>& args) {
    ServerOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        if (a == "--listen") {
            const std::string v = value();
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0)
                throw std::invalid_argument("--listen takes HOST:PORT, not " + v);
            o.settings.host = v.substr(0, colon);
            o.settings.port = wholeNumber("--listen", v.substr(colon + 1), 0, 65535);
        } else if (a == "--data-dir") {
            o.settings.dataDir = value();
        } else if (a == "--public-url") {
            o.settings.publicUrl = value();
            if (o.settings.publicUrl.rfind("http://", 0) != 0 &&
                o.settings.publicUrl.rfind("https://", 0) != 0)
                throw std::invalid_argument("--public-url takes an http or https address, not " +
                                            o.settings.publicUrl);
        } else if (a == "--uploads-per-minute") {
            o.settings.uploadsPerMinute = wholeNumber(a, value(), 0, 1000000);
        } else if (a == "--read-timeout") {
            o.settings.readTimeoutSeconds = wholeNumber(a, value(), 1, 3600);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown flag " + a + " (see --help)");
        }
    }
    return o;
}

std::string ServerOptions::usage() {
    return "Usage: smudge-share-server [flags]\n"
           "  --listen HOST:PORT        the address to serve (default 127.0.0.1:8080; port 0: any free one)\n"
           "  --data-dir DIR            where the pictures and their index are kept (default: here)\n"
           "  --public-url URL          the base of the page addresses it answers (default: from --listen)\n"
           "  --uploads-per-minute N    uploads one address may make in a minute (default 30; 0: no limit)\n"
           "  --read-timeout SECONDS    drop a client that sends nothing for this long (default 10)\n"
           "  --help                    this list\n"
           "Once it listens it prints \"listening on URL\" on standard output.\n";
}

}  // namespace share
