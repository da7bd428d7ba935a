/*
 * Counts what the server does and renders the counts as Prometheus text. The recording methods
 * find a slot by name in fixed tables and add to it atomically, without a lock, so threads can
 * record while another renders. Rendering combines those running totals with momentary values that
 * the caller passes in.
 */
#include "ShareMetrics.h"

#include <algorithm>
#include <sstream>

namespace share {
namespace {

constexpr const char* Prefix = "smudge_share_";

// An unknown name gets the last index, so the last entry of each table also collects whatever
// matches none. Reordering a table changes which entry that is, and an empty one would have no
// valid index.
template <std::size_t N>
std::size_t indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return i;
    return N - 1;
}

// The help text is written as it is, so it must hold no line break or backslash.
void describe(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << Prefix << name << ' ' << help << "\n# TYPE " << Prefix << name << ' ' << type << '\n';
}

// Each add is atomic by itself, but nothing orders one counter against another; the renderer has
// to allow for that.
constexpr auto Relaxed = std::memory_order_relaxed;

}  // namespace

void ShareMetrics::answered(std::string_view route, int status) {
    // Keeps the index below within the row: LowestStatus maps to slot 0, and statuses outside the
    // range go uncounted.
    if (status < LowestStatus || status >= LowestStatus + Statuses) return;
    requests_[indexOf(Routes, route)][std::size_t(status - LowestStatus)].fetch_add(1, Relaxed);
}

void ShareMetrics::uploadStored() { stored_.fetch_add(1, Relaxed); }

void ShareMetrics::uploadRefused(std::string_view reason) {
    refused_[indexOf(Reasons, reason)].fetch_add(1, Relaxed);
}

void ShareMetrics::storeTook(std::string_view operation, std::chrono::steady_clock::duration took) {
    Latency& latency = latency_[indexOf(Operations, operation)];
    const double seconds = std::chrono::duration<double>(took).count();
    // Buckets are cumulative, as the format wants. Were the bounds 0.1, 0.5 and 1, a call of 0.3
    // seconds would add to the last two. One slower than every bound shows in the count alone.
    for (std::size_t i = 0; i < LatencyBounds.size(); ++i)
        if (seconds <= LatencyBounds[i]) latency.buckets[i].fetch_add(1, Relaxed);
    // Summed in whole nanoseconds, so an integer add is enough; rendering divides by 1e9.
    latency.nanoseconds.fetch_add(
        std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()), Relaxed);
    latency.count.fetch_add(1, Relaxed);
}

// Labels hold only the server's own words (routes, reasons, operations), never a client's text, so
// none needs escaping. Counts read one at a time may be a moment apart, as any scrape of a server
// at work.
std::string ShareMetrics::text(const Now& now) const {
    std::ostringstream out;
    // The default of six digits would print a sum of 12345.6789 seconds as 12345.7 and hide small
    // increases.
    out.precision(9);
    describe(out, "requests_total", "counter", "Requests answered, by route and status.");
    // Only pairs seen at least once get a line, whereas refusal reasons are written even at zero.
    for (std::size_t r = 0; r < Routes.size(); ++r)
        for (int s = 0; s < Statuses; ++s)
            if (const auto count = requests_[r][std::size_t(s)].load(Relaxed))
                out << Prefix << "requests_total{route=\"" << Routes[r] << "\",status=\"" << s + LowestStatus
                    << "\"} " << count << '\n';
    describe(out, "uploads_stored_total", "counter", "Pictures stored.");
    out << Prefix << "uploads_stored_total " << stored_.load(Relaxed) << '\n';
    describe(out, "uploads_refused_total", "counter", "Uploads refused, by reason.");
    for (std::size_t i = 0; i < Reasons.size(); ++i)
        out << Prefix << "uploads_refused_total{reason=\"" << Reasons[i] << "\"} "
            << refused_[i].load(Relaxed) << '\n';
    // Without a value the gauge is left out, since a zero would read as an empty store.
    if (now.storedBytes) {
        describe(out, "stored_bytes", "gauge", "Bytes of every picture listed.");
        out << Prefix << "stored_bytes " << *now.storedBytes << '\n';
    }
    describe(out, "upload_body_bytes", "gauge", "Bytes of the bodies of uploads under way, held in memory.");
    out << Prefix << "upload_body_bytes " << now.uploadBodyBytes << '\n';
    describe(out, "decode_queue", "gauge", "Uploads whose picture is being checked or waits to be.");
    out << Prefix << "decode_queue " << now.decodes << '\n';
    describe(out, "connections", "gauge", "Connections open on the public address.");
    out << Prefix << "connections " << now.connections << '\n';
    describe(out, "store_seconds", "histogram", "Time the store took, by operation.");
    const std::string name = std::string(Prefix) + "store_seconds";
    for (std::size_t o = 0; o < Operations.size(); ++o) {
        const Latency& latency = latency_[o];
        // The count first: a bucket read later may have grown, never the other way round.
        const auto count = latency.count.load(Relaxed);
        if (count == 0) continue;
        const std::string label = "operation=\"" + std::string(Operations[o]) + "\"";
        // If the count was read as 5 and a bucket has since reached 6, 5 is written, so no bucket
        // exceeds the +Inf line.
        for (std::size_t i = 0; i < LatencyBounds.size(); ++i)
            out << name << "_bucket{" << label << ",le=\"" << LatencyBounds[i] << "\"} "
                << std::min(count, latency.buckets[i].load(Relaxed)) << '\n';
        out << name << "_bucket{" << label << ",le=\"+Inf\"} " << count << '\n';
        out << name << "_sum{" << label << "} " << double(latency.nanoseconds.load(Relaxed)) / 1e9 << '\n';
        out << name << "_count{" << label << "} " << count << '\n';
    }
    return out.str();
}

}  // namespace share
