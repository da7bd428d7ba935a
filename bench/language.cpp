// What the share server's choice of a page's language costs a request: a browser's usual header, a
// long list of many languages, and hostile headers as large as the header limit lets one be (one
// huge range, thousands of empty elements, malformed weights), each read to the one language chosen.
#include "AcceptLanguage.h"
#include "PageLanguage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string repeated(const std::string& text, std::size_t bytes) {
    std::string out;
    while (out.size() + text.size() <= bytes) out += text;
    return out;
}

// The largest header the server takes is 16 KB with the request line and every other header.
constexpr std::size_t HeaderLimit = 16 * 1024;

const std::vector<std::pair<const char*, std::string>>& headers() {
    static const std::vector<std::pair<const char*, std::string>> all = {
        {"browser", "de-CH,de;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"many languages", repeated("zh-Hant-TW;q=0.5, ", HeaderLimit) + "ca"},
        {"one huge range", std::string(HeaderLimit, 'a')},
        {"empty elements", std::string(HeaderLimit, ',')},
        {"malformed weights", repeated("de;q=0.5;q=0.5;q=0.5, ", HeaderLimit)},
    };
    return all;
}

void BM_ChooseLanguage(benchmark::State& state) {
    const auto& [name, header] = headers()[std::size_t(state.range(0))];
    state.SetLabel(std::string(name) + ", " + std::to_string(header.size()) + " bytes");
    for (auto _ : state) benchmark::DoNotOptimize(&share::PageLanguage::forReader(header));
}
BENCHMARK(BM_ChooseLanguage)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
