/*
 * Turns the command line into a ServerOptions, or throws std::invalid_argument at the first
 * argument it cannot take. The parser walks the arguments once: a leading delete command is taken
 * off first, then the switches without a value are handled in place, and the other flags but one
 * are looked up in a table of setters that check the value and write it into the settings. The
 * proxy flag stands outside the table because it takes several values. What depends on two flags
 * together is checked after the walk, so flags may come in any order. The help text is a separate
 * string that nothing ties to the table.
 */
#include "ServerOptions.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>

namespace share {
namespace {

// The whole text must be the number. std::stoi stops at the first character that does not fit, so
// "12x" gives value 12 with used at 2 while the text has 3 characters, and is refused. Both bounds
// are themselves allowed.
int wholeNumber(const std::string& flag, const std::string& text, int lowest, int highest) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // std::stoi throws both when there are no digits and when the number does not fit an int.
        // Zero in used sends both cases to the check below, so they get the same message as a
        // number out of range.
        used = 0;
    }
    if (used == 0 || used != text.size() || value < lowest || value > highest)
        throw std::invalid_argument(flag + " takes a whole number from " + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ", not " + text);
    return value;
}

std::string prefixed(const std::string& flag, const std::string& text,
                     std::initializer_list<const char*> schemes, const char* what) {
    for (const char* scheme : schemes)
        if (text.rfind(scheme, 0) == 0) return text;
    throw std::invalid_argument(flag + " takes " + what + ", not " + text);
}

// What each flag that takes one value does with it.
using Setter = std::function<void(ServerSettings&, const std::string& flag, const std::string& value)>;

// The table is built on the first call and every later call returns the same one. The parser
// relies on that: it compares an iterator from one call with end() from another, which is valid
// only within a single map.
const std::map<std::string, Setter>& setters() {
    using S = ServerSettings;
    using F = const std::string&;
    // Each setter assigns, so a flag given twice keeps its last value. The flag's own name is
    // passed along so that one checking function can name whichever flag was wrong.
    static const std::map<std::string, Setter> table = {
        {"--listen", [](S& s, F, F v) { s.listen = ListenAddress::parse(v); }},
        {"--data-dir", [](S& s, F, F v) { s.dataDir = v; }},
        {"--database",
         [](S& s, F f, F v) {
             s.database = prefixed(f, v, {"postgresql://", "postgres://"}, "a postgresql:// address");
         }},
        {"--public-url",
         [](S& s, F f, F v) {
             s.publicUrl = prefixed(f, v, {"http://", "https://"}, "an http or https address");
         }},
        {"--uploads-per-minute", [](S& s, F f, F v) { s.uploadsPerMinute = wholeNumber(f, v, 0, 1000000); }},
        {"--min-free-mb",
         [](S& s, F f, F v) { s.minFreeMegabytes = std::uint64_t(wholeNumber(f, v, 0, 100000000)); }},
        {"--sweep-seconds", [](S& s, F f, F v) { s.sweepSeconds = wholeNumber(f, v, 1, 86400); }},
        {"--tls-cert", [](S& s, F, F v) { s.tlsCertificate = v; }},
        {"--tls-key", [](S& s, F, F v) { s.tlsKey = v; }},
        {"--read-timeout", [](S& s, F f, F v) { s.limits.idleSeconds = wholeNumber(f, v, 1, 3600); }},
        {"--header-timeout", [](S& s, F f, F v) { s.limits.headerSeconds = wholeNumber(f, v, 1, 3600); }},
        {"--request-timeout", [](S& s, F f, F v) { s.limits.requestSeconds = wholeNumber(f, v, 1, 86400); }},
        {"--max-header-kb",
         [](S& s, F f, F v) { s.limits.maxHeaderBytes = std::size_t(wholeNumber(f, v, 1, 1024)) * 1024; }},
        {"--uploading-mb",
         [](S& s, F f, F v) {
             // The widening to std::size_t has to come before the multiplication: 2048 megabytes
             // are 2147483648 bytes, one more than a 32-bit int holds.
             s.limits.maxBodyBytesAtOnce = std::size_t(wholeNumber(f, v, 10, 1000000)) * 1024 * 1024;
         }},
        {"--connections", [](S& s, F f, F v) { s.limits.connections = wholeNumber(f, v, 1, 1000000); }},
        {"--connections-per-address",
         [](S& s, F f, F v) { s.limits.connectionsPerAddress = wholeNumber(f, v, 1, 1000000); }},
        {"--threads", [](S& s, F f, F v) { s.limits.threads = wholeNumber(f, v, 1, 256); }},
        {"--keep-days", [](S& s, F f, F v) { s.keepDays = wholeNumber(f, v, 1, 100000); }},
        {"--metrics-listen", [](S& s, F, F v) { s.metricsListen = ListenAddress::parse(v); }},
    };
    return table;
}

}  // namespace

ServerOptions ServerOptions::parse(const std::vector<std::string>& args) {
    ServerOptions o;
    std::size_t i = 0;
    // The word counts as the command only in first place; anywhere later it is refused as an
    // unknown flag.
    if (!args.empty() && args[0] == "delete") {
        // A flag right after the command means the id was left out, so "delete --data-dir DIR" is
        // reported as such instead of taking "--data-dir" for the id.
        if (args.size() < 2 || args[1].rfind("--", 0) == 0)
            throw std::invalid_argument("delete takes the id of a picture");
        o.deleteId = args[1];
        // The flags after the id go through the same loop as the server's own, which is how the
        // command learns which store to work on.
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later on the line still throws.
            o.help = true;
            continue;
        }
        // Handled ahead of the table, since everything that gets past this point must be followed
        // by a value.
        if (a == "--log-requests") {
            o.settings.logRequests = true;
            continue;
        }
        const auto setter = setters().find(a);
        if (setter == setters().end() && a != "--trusted-proxy")
            throw std::invalid_argument("unknown flag " + a + " (see --help)");
        // This one check covers both branches below: each may read args[++i] once without running
        // past the end.
        if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
        if (setter != setters().end()) {
            // The index moves onto the value here, and the loop's own step then moves past it to
            // the next flag.
            setter->second(o.settings, a, args[++i]);
            continue;
        }
        // Every address up to the next flag is a proxy.
        do {
            // With "--trusted-proxy A B --threads 4" this runs for A and B and stops with the
            // index on B, so the loop's step lands on "--threads". Repeating the flag adds to the
            // list instead of replacing it.
            o.settings.trustedProxies.push_back(args[++i]);
        } while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0);
    }
    // True when exactly one of the two is empty. Checked after the loop because either flag may
    // come first; with both empty there is nothing to complain of.
    if (o.settings.tlsCertificate.empty() != o.settings.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return o;
}

// The ranges and defaults quoted here are plain text, not read from the settings or the setters. A
// flag added to the table, or a changed default, needs its line changed here by hand.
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
           "  --sweep-seconds N         how often leftovers of interrupted writes are looked for while\n"
           "                            serving (default 300); they go once five minutes old\n"
           "  --tls-cert FILE           serve HTTPS with this certificate (PEM) ...\n"
           "  --tls-key FILE            ... and this key (PEM)\n"
           "  --read-timeout SECONDS    drop a client that sends nothing for this long (default 10)\n"
           "  --header-timeout SECONDS  a request's headers must come within this (default 10)\n"
           "  --request-timeout SECONDS a whole request must come within this (default 120)\n"
           "  --max-header-kb N         the most a request's headers may hold (default 16)\n"
           "  --uploading-mb N          the most the bodies of all uploads under way may hold at once;\n"
           "                            beyond it uploads get 503 (default 256)\n"
           "  --connections N           connections at once (default 4096)\n"
           "  --connections-per-address N  connections at once from one address, an IPv6 /64 counted\n"
           "                            as one (default 64)\n"
           "  --threads N               threads that handle requests (default 16); a quarter as many\n"
           "                            (at least one) read and write the connections\n"
           "  --keep-days N             take pictures down once they are N days old (default: keep them)\n"
           "  --metrics-listen HOST:PORT  serve Prometheus metrics at /metrics there (default: nowhere);\n"
           "                            keep it off the public address\n"
           "  --log-requests            a log line for every request: method, route, id's start, status\n"
           "  --help                    this list\n"
           "Once it listens it prints \"listening on URL\" on standard output, then \"metrics on URL\"\n"
           "when it serves them.\n"
           "GET /healthz answers 200 while the store answers and 503 when it does not.\n"
           "An upload's answer carries the picture's delete token in the header X-Delete-Token; a DELETE\n"
           "of the page's address with that header takes the picture down.\n"
           "delete takes a picture down for good: its page and picture answer 410 Gone from then on.\n";
}

}  // namespace share
