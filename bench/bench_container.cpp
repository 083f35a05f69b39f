// Unpacking speed of the compressed streams: the graphics package and the icon container
// are unpacked at start-up, so LZRW1/KH must stay fast.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "container/compressed_stream.h"

namespace {

// A 1 MiB 32-bit bitmap: flat panels, gradients and repeated sprite strips, with a little
// noise, as the sprite sheets of the graphics package look.
std::vector<std::uint8_t> bitmapLikeImage() {
    // 1 MiB of bytes in rows of 2,048 bytes, which is 512 pixels of 4 bytes each, so the image has
    // 512 rows.
    constexpr std::size_t kSize = 1 << 20;
    constexpr std::size_t kWidth = 512 * 4;
    // The fixed seed gives every run the same bytes, so timings and the ratio counter can be
    // compared between runs.
    std::mt19937 random(42);
    std::vector<std::uint8_t> data(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        const std::size_t x = i % kWidth;
        const std::size_t y = i / kWidth;
        std::uint8_t v;
        // Bands of 32 rows cycle through three patterns: a flat panel, a gradient of x/4 + y, and
        // strips that repeat every 24 pixels. For example, i = 5 gives x = 5, y = 0 and band 0, so
        // v = 0x30 + 1 * 0x20 = 0x50.
        switch ((y / 32) % 3) {
            case 0: v = static_cast<std::uint8_t>(0x30 + (i % 4) * 0x20); break;
            case 1: v = static_cast<std::uint8_t>((x / 4 + y) & 0xFF); break;
            default: v = static_cast<std::uint8_t>(((x / 4) % 24) * 9 + (i % 4)); break;
        }
        // About one byte in 40 is replaced by a random byte, which breaks up the long matches.
        if (random() % 40 == 0) {
            v = static_cast<std::uint8_t>(random());
        }
        data[i] = v;
    }
    return data;
}

void BM_UnpackLzrw1kh(benchmark::State& state) {
    const std::vector<std::uint8_t> image = bitmapLikeImage();
    // Packed once before the loop, so only unpacking is timed.
    const std::vector<std::uint8_t> packed = rz::packLzrw1khStream(image);
    for (auto _ : state) {
        std::vector<std::uint8_t> out = rz::unpackStream(packed);
        benchmark::DoNotOptimize(out.data());
    }
    // Throughput is counted in unpacked bytes, so the packing and unpacking figures share one
    // scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
    // Packed size over original size: 0.25 means the stream is a quarter of the image.
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(image.size());
}
BENCHMARK(BM_UnpackLzrw1kh);

void BM_PackLzrw1kh(benchmark::State& state) {
    const std::vector<std::uint8_t> image = bitmapLikeImage();
    for (auto _ : state) {
        std::vector<std::uint8_t> packed = rz::packLzrw1khStream(image);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_PackLzrw1kh);

void BM_UnpackLzhuf(benchmark::State& state) {
    const std::vector<std::uint8_t> image = bitmapLikeImage();
    const std::vector<std::uint8_t> packed = rz::packLzhufStream(image);
    for (auto _ : state) {
        // The same unpackStream call reads the LZHUF stream as well, without being told the
        // method.
        std::vector<std::uint8_t> out = rz::unpackStream(packed);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_UnpackLzhuf);

}  // namespace
BENCHMARK_MAIN();
