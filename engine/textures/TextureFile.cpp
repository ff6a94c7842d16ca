/*
 * Stores a picture of four bytes a pixel as a short header followed by zstd frames, each holding a
 * band of whole rows, and reads it back whole or a band at a time. Both ways of reading check the
 * header and then the frame layout before they decompress anything, so later steps can rely on the
 * row counts and offsets. Damage inside a frame shows only when that frame is decompressed: decode
 * then gives up the whole picture, while the band reader ends early, after bands it may already
 * have handed out.
 */
#include "engine/textures/TextureFile.h"

#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

constexpr char kMagic[4] = {'L', 'T', 'X', '1'};
// The four magic bytes, then width and height as 32-bit little-endian numbers; the first frame
// starts right after.
constexpr std::size_t kHeaderSize = 12;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters.
uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// One zstd frame of the body: where it lies and how many rows it holds.
struct Frame {
    std::size_t offset = 0;
    std::size_t size = 0;
    int rows = 0;
};

// The frames of a body, each of whole rows, adding up to the picture and nothing after them;
// nullopt otherwise.
std::optional<std::vector<Frame>> framesOf(const std::vector<uint8_t>& bytes,
                                           const TextureFile::Size& size) {
    // Frame sizes are checked in whole rows: at width 2 a row is 8 bytes, so a frame of 24 bytes
    // counts as 3 rows and one of 20 is refused.
    const std::size_t rowBytes = std::size_t(size.width) * 4;
    std::vector<Frame> frames;
    std::size_t at = kHeaderSize;
    int rows = 0;
    while (at < bytes.size()) {
        const uint8_t* frame = bytes.data() + at;
        const std::size_t left = bytes.size() - at;
        const std::size_t compressed = ZSTD_findFrameCompressedSize(frame, left);
        if (ZSTD_isError(compressed)) return std::nullopt;
        const unsigned long long content = ZSTD_getFrameContentSize(frame, left);
        // Once the rows are complete, height - rows is 0 and a further frame is refused, as its
        // content is at least one row. The same bound keeps the cast to int below in range. The
        // content size must be recorded in the frame, since rows are counted without
        // decompressing.
        if (content == ZSTD_CONTENTSIZE_UNKNOWN || content == ZSTD_CONTENTSIZE_ERROR ||
            content == 0 || content % rowBytes != 0 ||
            content / rowBytes > static_cast<unsigned long long>(size.height - rows))
            return std::nullopt;
        frames.push_back({at, compressed, static_cast<int>(content / rowBytes)});
        rows += frames.back().rows;
        at += compressed;
    }
    if (rows != size.height) return std::nullopt;
    return frames;
}

class FileBands : public PixelRows {
  public:
    FileBands(std::shared_ptr<const std::vector<uint8_t>> bytes, TextureFile::Size size,
              std::vector<Frame> frames)
        : _bytes(std::move(bytes)),
          _size(size),
          _frames(std::move(frames)),
          _dctx(ZSTD_createDCtx()) {}
    ~FileBands() override { ZSTD_freeDCtx(_dctx); }
    FileBands(const FileBands&) = delete;
    FileBands& operator=(const FileBands&) = delete;

    // The returned rows lie in _band and are overwritten by the following call. On failure `rows`
    // is left as it was.
    const uint8_t* next(int& rows) override {
        if (_next >= _frames.size() || !_dctx) return nullptr;
        const Frame& f = _frames[_next++];
        _band.resize(std::size_t(f.rows) * _size.width * 4);
        const std::size_t got = ZSTD_decompressDCtx(_dctx, _band.data(), _band.size(),
                                                    _bytes->data() + f.offset, f.size);
        if (ZSTD_isError(got) || got != _band.size()) {
            // Ends the stream: later calls return nullptr too, rather than going on with rows that
            // follow a gap.
            _next = _frames.size();
            return nullptr;
        }
        rows = f.rows;
        _rowAt += f.rows;
        return _band.data();
    }

    // Each band is a frame of its own: those above a part being sent need no decoding.
    int skipTo(int row) override {
        // Stops at the frame that contains `row`, so the result may lie above it: with frames of
        // 16 rows, skipTo(40) passes two and returns 32, and next() then gives rows 32 to 47. It
        // never goes back; an earlier row returns the current position.
        while (_next < _frames.size() && _rowAt + _frames[_next].rows <= row)
            _rowAt += _frames[_next++].rows;
        return _rowAt;
    }

  private:
    // Shared, because the frames are only offsets into these bytes, which must outlive the reader.
    std::shared_ptr<const std::vector<uint8_t>> _bytes;
    TextureFile::Size _size;
    std::vector<Frame> _frames;
    std::size_t _next = 0;
    int _rowAt = 0;  // the first row of frame _next
    ZSTD_DCtx* _dctx;
    std::vector<uint8_t> _band;
};

}  // namespace

std::optional<TextureFile::Size> TextureFile::sizeOf(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const uint32_t w = readLe32(bytes.data() + 4), h = readLe32(bytes.data() + 8);
    // Compared while still unsigned, so a huge value cannot turn negative in the casts to int.
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return std::nullopt;
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<std::vector<uint8_t>> TextureFile::decode(const std::vector<uint8_t>& bytes) {
    const auto size = sizeOf(bytes);
    if (!size) return std::nullopt;
    const auto frames = framesOf(bytes, *size);
    if (!frames) return std::nullopt;
    const std::size_t rowBytes = std::size_t(size->width) * 4;
    std::vector<uint8_t> rgba(rowBytes * size->height);
    std::size_t at = 0;
    for (const Frame& f : *frames) {
        const std::size_t want = rowBytes * f.rows;
        const std::size_t got =
            ZSTD_decompress(rgba.data() + at, want, bytes.data() + f.offset, f.size);
        // A frame may hold less than its header declares; a short result would leave rows
        // unfilled.
        if (ZSTD_isError(got) || got != want) return std::nullopt;
        at += want;
    }
    return rgba;
}

std::unique_ptr<PixelRows> TextureFile::bands(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    if (!bytes) return nullptr;
    const auto size = sizeOf(*bytes);
    if (!size) return nullptr;
    auto frames = framesOf(*bytes, *size);
    if (!frames) return nullptr;
    return std::make_unique<FileBands>(std::move(bytes), *size, std::move(*frames));
}

std::vector<uint8_t> TextureFile::encode(int width, int height, const std::vector<uint8_t>& rgba,
                                         int level) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != std::size_t(width) * height * 4)
        return {};
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    putLe32(out, static_cast<uint32_t>(width));
    putLe32(out, static_cast<uint32_t>(height));
    const std::size_t rowBytes = std::size_t(width) * 4;
    const int bandRows = PixelRows::bandRows(width);
    for (int row = 0; row < height; row += bandRows) {
        // The last band takes what remains: 100 rows in bands of 32 give 32, 32, 32 and 4.
        const std::size_t band = rowBytes * std::min(bandRows, height - row);
        const std::size_t at = out.size();
        // Grows by zstd's worst case for the band, then is cut back to the bytes written so the
        // next frame follows directly.
        out.resize(at + ZSTD_compressBound(band));
        const std::size_t n = ZSTD_compress(out.data() + at, out.size() - at,
                                            rgba.data() + rowBytes * row, band, level);
        if (ZSTD_isError(n)) return {};
        out.resize(at + n);
    }
    return out;
}

bool TextureFile::write(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& rgba, int level) {
    const std::vector<uint8_t> bytes = encode(width, height, rgba, level);
    // Checked before the file is opened, as opening truncates it: a picture that cannot be encoded
    // leaves an existing file untouched.
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace eng
