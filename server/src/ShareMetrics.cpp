#include "ShareMetrics.h"

#include <sstream>

namespace share {
namespace {

constexpr const char* Prefix = "smudge_share_";

void describe(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << Prefix << name << ' ' << help << "\n# TYPE " << Prefix << name << ' ' << type << '\n';
}

}  // namespace

void ShareMetrics::answered(const std::string& route, int status) {
    std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
}

void ShareMetrics::uploadStored() {
    std::lock_guard lock(mutex_);
    ++stored_;
}

void ShareMetrics::uploadRefused(const std::string& reason) {
    std::lock_guard lock(mutex_);
    ++refused_[reason];
}

void ShareMetrics::storeTook(const std::string& operation, std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    std::lock_guard lock(mutex_);
    Latency& latency = latency_[operation];
    for (std::size_t i = 0; i < LatencyBounds.size(); ++i)
        if (seconds <= LatencyBounds[i]) ++latency.buckets[i];
    ++latency.count;
    latency.sum += seconds;
}

// Labels hold only the server's own words (routes, reasons, operations), never a client's text, so
// none needs escaping.
std::string ShareMetrics::text(const Now& now) const {
    std::ostringstream out;
    std::lock_guard lock(mutex_);
    describe(out, "requests_total", "counter", "Requests answered, by route and status.");
    for (const auto& [key, count] : requests_)
        out << Prefix << "requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} "
            << count << '\n';
    describe(out, "uploads_stored_total", "counter", "Pictures stored.");
    out << Prefix << "uploads_stored_total " << stored_ << '\n';
    describe(out, "uploads_refused_total", "counter", "Uploads refused, by reason.");
    for (const auto& [reason, count] : refused_)
        out << Prefix << "uploads_refused_total{reason=\"" << reason << "\"} " << count << '\n';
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
    for (const auto& [operation, latency] : latency_) {
        const std::string name = std::string(Prefix) + "store_seconds";
        const std::string label = "operation=\"" + operation + "\"";
        for (std::size_t i = 0; i < LatencyBounds.size(); ++i)
            out << name << "_bucket{" << label << ",le=\"" << LatencyBounds[i] << "\"} " << latency.buckets[i]
                << '\n';
        out << name << "_bucket{" << label << ",le=\"+Inf\"} " << latency.count << '\n';
        out << name << "_sum{" << label << "} " << latency.sum << '\n';
        out << name << "_count{" << label << "} " << latency.count << '\n';
    }
    return out.str();
}

}  // namespace share
