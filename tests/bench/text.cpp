// UTF-8 -> UCS-2 -> UTF-8 of 1 MB of mixed ASCII and Chinese text, next to iconv
// doing the same conversions.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "app/TextConvert.h"

namespace {

// Repeats a 38-byte piece whole, so no character is cut at the end: 27594 copies make 1048572
// bytes, just under 1 MB.
std::string mixedText() {
    const std::string piece =
        "Fish 123 \xE6\x8D\x95\xE9\xB1\xBC\xE8\xBE\xBE\xE4\xBA\xBA score=99 \xE9\x87\x91\xE5\xB8\x81 ";
    std::string text;
    while (text.size() + piece.size() < (1u << 20)) text += piece;
    return text;
}

void BM_ZvRoundTrip1MB(benchmark::State& state) {
    const std::string text = mixedText();
    // A UTF-8 byte gives at most one unit, so the byte count plus a terminator is enough room.
    std::vector<uint16_t> units(text.size() + 1);
    std::vector<char> back(text.size() * 3 + 1);
    for (auto _ : state) {
        ZvConverUtf8ToUnicodeWithArray(units.data(), static_cast<int>(units.size()), text.c_str());
        // No length is passed here, so the end of the units has to come from the data itself.
        ZvConverUnicodeToUtf8WithArray(back.data(), units.data());
        benchmark::DoNotOptimize(back.data());
    }
    // Checked once after the timed loop, on what the last iteration left in the buffer.
    if (std::string(back.data()) != text) state.SkipWithError("round trip changed the text");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ZvRoundTrip1MB);

// Returns the bytes written; inBytes is a copy, so the count iconv runs down stays local.
size_t convert(iconv_t cd, const char* in, size_t inBytes, char* out, size_t outBytes) {
    char* source = const_cast<char*>(in);
    char* target = out;
    size_t targetLeft = outBytes;
    // Puts the descriptor back in its initial state, since it is reused in each iteration.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &source, &inBytes, &target, &targetLeft);
    return outBytes - targetLeft;
}

void BM_IconvRoundTrip1MB(benchmark::State& state) {
    const std::string text = mixedText();
    // Naming the byte order keeps a byte order mark out of the units.
    iconv_t toUcs2 = iconv_open("UCS-2LE", "UTF-8");
    iconv_t toUtf8 = iconv_open("UTF-8", "UCS-2LE");
    std::vector<char> units(text.size() * 2);
    std::vector<char> back(text.size() * 3);
    size_t backBytes = 0;
    for (auto _ : state) {
        const size_t unitBytes = convert(toUcs2, text.data(), text.size(), units.data(), units.size());
        backBytes = convert(toUtf8, units.data(), unitBytes, back.data(), back.size());
        benchmark::DoNotOptimize(back.data());
    }
    // iconv writes no terminator, so the length must be given.
    if (std::string(back.data(), backBytes) != text) state.SkipWithError("iconv round trip changed the text");
    iconv_close(toUcs2);
    iconv_close(toUtf8);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IconvRoundTrip1MB);

}  // namespace

BENCHMARK_MAIN();
