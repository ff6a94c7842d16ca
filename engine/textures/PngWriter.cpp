#include "engine/textures/PngWriter.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/textures/BitmapData.h"

namespace eng {

namespace {

int gLevel = 6;  // zlib's own default, as the image library wrote

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

void rgbaRow(const uint32_t* px, int w, uint8_t* out) {
    for (int x = 0; x < w; ++x, out += 4) {
        const uint32_t p = px[x];
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
        out[3] = static_cast<uint8_t>(p >> 24);
    }
}

// The zlib stream of the rows, each with filter 1 (difference to the pixel on the left).
std::vector<uint8_t> deflateRows(const BitmapData& bitmap, int level) {
    const int w = bitmap.width(), h = bitmap.height();
    const size_t rowBytes = static_cast<size_t>(w) * 4 + 1;
    z_stream z{};
    if (deflateInit(&z, level) != Z_OK) return {};
    std::vector<uint8_t> out(std::max<size_t>(rowBytes * h / 8, 1024));
    std::vector<uint8_t> rgba(rowBytes - 1), row(rowBytes);
    row[0] = 1;
    bool ok = true;
    for (int y = 0; y <= h && ok; ++y) {
        if (y < h) {
            rgbaRow(bitmap.pixels().data() + static_cast<size_t>(y) * w, w, rgba.data());
            for (size_t i = 0; i < rgba.size(); ++i)
                row[1 + i] = static_cast<uint8_t>(rgba[i] - (i >= 4 ? rgba[i - 4] : 0));
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(rowBytes);
        }
        const int flush = y < h ? Z_NO_FLUSH : Z_FINISH;
        for (;;) {
            if (out.size() - z.total_out < rowBytes) out.resize(out.size() * 2);
            z.next_out = out.data() + z.total_out;
            z.avail_out = static_cast<uInt>(out.size() - z.total_out);
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            if (flush == Z_NO_FLUSH && z.avail_in == 0) break;
        }
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return ok ? out : std::vector<uint8_t>{};
}

// zlib's check of the bytes, 16 at a time where the machine has SSE2 (zlib's own goes a byte
// at a time and took a third of a headless save).
uint32_t adler32Of(uint32_t adler, const uint8_t* p, size_t size) {
#if defined(__SSE2__)
    constexpr uint32_t kMod = 65521;
    uint64_t a = adler & 0xFFFF, b = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i second = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (size >= 16) {
        // Short enough that no 32-bit lane overflows before the sums are reduced.
        const size_t n = std::min<size_t>(size, 5552) & ~size_t(15);
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t i = 0; i < n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), first));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), second));
        }
        alignas(16) uint32_t s[4], f[4], w[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(s), sums);
        _mm_store_si128(reinterpret_cast<__m128i*>(f), before);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
        b += a * n + 16 * (uint64_t(f[0]) + f[1] + f[2] + f[3]) + uint64_t(w[0]) + w[1] + w[2] +
             w[3];
        a += uint64_t(s[0]) + s[1] + s[2] + s[3];
        a %= kMod;
        b %= kMod;
        p += n;
        size -= n;
    }
    adler = static_cast<uint32_t>(b << 16 | a);
#endif
    return static_cast<uint32_t>(adler32(adler, p, static_cast<uInt>(size)));  // the rest
}

// Deflate's bits, least significant first.
struct BitSink {
    std::vector<uint8_t>& out;
    uint64_t bits = 0;
    int count = 0;

    void put(uint32_t value, int length) {
        bits |= static_cast<uint64_t>(value) << count;
        count += length;
        if (count >= 32) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
            bits >>= 32;
            count -= 32;
        }
    }
    void flush() {
        for (; count > 0; count -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
        count = 0;
    }
};

// A code of deflate's fixed tables, reversed into the order the bits go out, with its length
// and any extra bits after it.
struct Code {
    uint32_t bits = 0;
    int length = 0;
};

uint32_t reversed(uint32_t v, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i, v >>= 1) r = (r << 1) | (v & 1);
    return r;
}

struct FixedCodes {
    std::array<Code, 256> literal;
    std::array<Code, 259> length;  // by match length, 3 to 258
    FixedCodes() {
        for (uint32_t v = 0; v < 256; ++v)
            literal[v] =
                v < 144 ? Code{reversed(0x30 + v, 8), 8} : Code{reversed(0x190 + v - 144, 9), 9};
        static constexpr int kBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int s = 0;
        for (int n = 3; n <= 258; ++n) {
            while (s < 28 && kBase[s + 1] <= n) ++s;
            const uint32_t symbol = 257 + s;
            const Code c = symbol < 280 ? Code{reversed(symbol - 256, 7), 7}
                                        : Code{reversed(0xC0 + symbol - 280, 8), 8};
            length[n] = {c.bits | static_cast<uint32_t>(n - kBase[s]) << c.length,
                         c.length + kExtra[s]};
        }
    }
    static Code distance(int d) {
        static constexpr int kBase[] = {1,    2,    3,    4,     5,     7,     9,    13,
                                        17,   25,   33,   49,    65,    97,    129,  193,
                                        257,  385,  513,  769,   1025,  1537,  2049, 3073,
                                        4097, 6145, 8193, 12289, 16385, 24577, 32769};
        int s = 0;
        while (kBase[s + 1] <= d) ++s;
        const int extra = s < 4 ? 0 : s / 2 - 1;
        return {reversed(s, 5) | static_cast<uint32_t>(d - kBase[s]) << 5, 5 + extra};
    }
};

// The zlib stream of the rows unfiltered, in one block of fixed codes: a run of pixels that
// repeats the pixel on the left or the row above becomes a match, anything else literals.
// Flat and repeated areas, most of a screen, cost a few bits per run; no search, no tables.
std::vector<uint8_t> fixedCodeRows(const BitmapData& bitmap) {
    static const FixedCodes codes;
    const int w = bitmap.width(), h = bitmap.height();
    const int n = w * 4;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(n + 1) * h / 4);
    out.insert(out.end(), {0x78, 0x01});  // deflate, 32 KB window, fastest
    BitSink sink{out};
    sink.put(1, 1);  // the last block
    sink.put(1, 2);  // fixed codes
    const Code left = FixedCodes::distance(4);
    // The pixel above is a row and its filter byte back, if the window reaches that far.
    const bool aboveInReach = n + 1 <= 32768;
    const Code above = aboveInReach ? FixedCodes::distance(n + 1) : Code{};
    std::vector<uint8_t> cur(static_cast<size_t>(n));  // the row's bytes as the file has them
    uint32_t adler = 1;
    const uint8_t none = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = bitmap.pixels().data() + static_cast<size_t>(y) * w;
        const uint32_t* rowAbove = y > 0 && aboveInReach ? row - w : nullptr;
        rgbaRow(row, w, cur.data());
        adler = adler32Of(adler, &none, 1);
        adler = adler32Of(adler, cur.data(), cur.size());
        sink.put(codes.literal[0].bits, codes.literal[0].length);  // filter 0
        // Whole pixels: a run repeats the one on the left or those above; one that does neither
        // is four literals, sent two at a time.
        for (int x = 0; x < w;) {
            int runLeft = 0, runAbove = 0;
            if (x > 0)
                while (x + runLeft < w && row[x + runLeft] == row[x - 1]) ++runLeft;
            if (rowAbove)
                while (x + runAbove < w && row[x + runAbove] == rowAbove[x + runAbove]) ++runAbove;
            const int run = std::max(runLeft, runAbove);
            if (run == 0) {
                const uint8_t* b = &cur[static_cast<size_t>(x) * 4];
                for (int k = 0; k < 4; k += 2) {
                    const Code& c0 = codes.literal[b[k]];
                    const Code& c1 = codes.literal[b[k + 1]];
                    sink.put(c0.bits | c1.bits << c0.length, c0.length + c1.length);
                }
                ++x;
                continue;
            }
            const Code& from = runLeft >= runAbove ? left : above;
            // Matches of whole pixels, 256 bytes at most (a match may not pass 258).
            for (int bytes = run * 4; bytes > 0;) {
                const int length = std::min(bytes, 256);
                sink.put(codes.length[length].bits, codes.length[length].length);
                sink.put(from.bits, from.length);
                bytes -= length;
            }
            x += run;
        }
    }
    sink.put(0, 7);  // end of block
    sink.flush();
    put32(out, adler);
    return out;
}

}  // namespace

void PngWriter::setLevel(int level) {
    gLevel = std::clamp(level, kFastest, 9);
}

int PngWriter::level() {
    return gLevel;
}

std::vector<uint8_t> PngWriter::encode(const BitmapData& bitmap, int level) {
    if (bitmap.empty()) return {};
    const std::vector<uint8_t> packed =
        level <= kFastest ? fixedCodeRows(bitmap) : deflateRows(bitmap, std::min(level, 9));
    if (packed.empty()) return {};

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(packed.size() + 64);
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(bitmap.width()));
    put32(header, static_cast<uint32_t>(bitmap.height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive, plain
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packed.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace eng
