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
    ServerSettings& s = o.settings;
    HttpLimits& limits = s.limits;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "delete") {
        if (args.size() < 2 || args[1].rfind("--", 0) == 0)
            throw std::invalid_argument("delete takes the id of a picture");
        o.deleteId = args[1];
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        auto number = [&](int lowest, int highest) { return wholeNumber(a, value(), lowest, highest); };
        if (a == "--listen") {
            s.listen = ListenAddress::parse(value());
        } else if (a == "--data-dir") {
            s.dataDir = value();
        } else if (a == "--database") {
            s.database = value();
            if (s.database.rfind("postgresql://", 0) != 0 && s.database.rfind("postgres://", 0) != 0)
                throw std::invalid_argument("--database takes a postgresql:// address, not " + s.database);
        } else if (a == "--public-url") {
            s.publicUrl = value();
            if (s.publicUrl.rfind("http://", 0) != 0 && s.publicUrl.rfind("https://", 0) != 0)
                throw std::invalid_argument("--public-url takes an http or https address, not " +
                                            s.publicUrl);
        } else if (a == "--uploads-per-minute") {
            s.uploadsPerMinute = number(0, 1000000);
        } else if (a == "--trusted-proxy") {
            s.trustedProxies.push_back(value());
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                s.trustedProxies.push_back(args[++i]);
        } else if (a == "--min-free-mb") {
            s.minFreeMegabytes = std::uint64_t(number(0, 100000000));
        } else if (a == "--tls-cert") {
            s.tlsCertificate = value();
        } else if (a == "--tls-key") {
            s.tlsKey = value();
        } else if (a == "--read-timeout") {
            limits.idleSeconds = number(1, 3600);
        } else if (a == "--header-timeout") {
            limits.headerSeconds = number(1, 3600);
        } else if (a == "--request-timeout") {
            limits.requestSeconds = number(1, 86400);
        } else if (a == "--max-header-kb") {
            limits.maxHeaderBytes = std::size_t(number(1, 1024)) * 1024;
        } else if (a == "--uploading-mb") {
            limits.maxBodyBytesAtOnce = std::size_t(number(10, 1000000)) * 1024 * 1024;
        } else if (a == "--connections") {
            limits.connections = number(1, 1000000);
        } else if (a == "--connections-per-address") {
            limits.connectionsPerAddress = number(1, 1000000);
        } else if (a == "--threads") {
            limits.threads = number(1, 256);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown flag " + a + " (see --help)");
        }
    }
    if (s.tlsCertificate.empty() != s.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return o;
}

std::string ServerOptions::usage() {
    return "Usage: smudge-share-server [flags]\n"
           "       smudge-share-server delete ID [--data-dir DIR | --database URL]\n"
           "  --listen HOST:PORT        the address to serve (default 127.0.0.1:8080; [::1]:8080 for IPv6;\n"
           "                            port 0: any free one); a socket from systemd is taken instead\n"
           "  --data-dir DIR            where the pictures and their index are kept (default: here)\n"
           "  --database URL            keep pictures, index and upload counts in PostgreSQL instead\n"
           "                            (postgresql://USER@HOST/DB), shared by every server given it\n"
           "  --public-url URL          the base of the page addresses it answers (default: from --listen)\n"
           "  --uploads-per-minute N    uploads one address (IPv6: one /64) may make in a minute\n"
           "                            (default 30; 0: no limit)\n"
           "  --trusted-proxy ADDR...   proxies (addresses or networks) whose X-Forwarded-For names the "
           "sender\n"
           "  --min-free-mb N           refuse uploads when the disk has less left (default 256)\n"
           "  --tls-cert FILE           serve HTTPS with this certificate (PEM) ...\n"
           "  --tls-key FILE            ... and this key (PEM)\n"
           "  --read-timeout SECONDS    drop a client that sends nothing for this long (default 10)\n"
           "  --header-timeout SECONDS  a request's headers must come within this (default 10)\n"
           "  --request-timeout SECONDS a whole request must come within this (default 120)\n"
           "  --max-header-kb N         the most a request's headers may hold (default 16)\n"
           "  --uploading-mb N          the most the bodies of all uploads under way may hold at once;\n"
           "                            beyond it uploads get 503 (default 256)\n"
           "  --connections N           connections at once (default 4096)\n"
           "  --connections-per-address N  connections at once from one address (default 64)\n"
           "  --threads N               threads that serve (default 16)\n"
           "  --help                    this list\n"
           "Once it listens it prints \"listening on URL\" on standard output.\n"
           "delete takes a picture down for good: its page and picture answer 410 Gone from then on.\n";
}

}  // namespace share
