#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"

namespace eng {

enum class Channel : uint32_t { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

// CPU image of 32-bit ARGB pixels (0xAARRGGBB, straight alpha), as the classic layer uses them.
class BitmapData {
  public:
    BitmapData() = default;
    BitmapData(int width, int height, bool transparent = true, uint32_t fillArgb = 0xFFFFFFFF);

    // PNG or JPEG from a file or from memory; nullopt (and a logged reason) when it cannot be read.
    static std::optional<BitmapData> load(const std::string& path);
    static std::optional<BitmapData> decode(const std::vector<uint8_t>& bytes);
    bool savePng(const std::string& path) const;
    std::vector<uint8_t> encodePng() const;

    int width() const { return _width; }
    int height() const { return _height; }
    bool transparent() const { return _transparent; }
    bool empty() const { return _width == 0 || _height == 0; }
    const std::vector<uint32_t>& pixels() const { return _pixels; }
    // RGBA bytes with the colour multiplied by alpha (rounded), as textures upload them.
    std::vector<uint8_t> premultipliedRgba() const;
    // The same of the whole pixels of `area` (clipped to the image), row by row.
    std::vector<uint8_t> premultipliedRgba(const Rectangle& area) const;
    std::vector<uint32_t>& pixels() { return _pixels; }

    uint32_t getPixel32(int x, int y) const;  // 0 outside
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& rect, uint32_t argb);
    // Copies a block; with mergeAlpha the source is blended over the destination.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                    bool mergeAlpha = false);
    void copyChannel(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                     Channel sourceChannel, Channel destChannel);
    // Draws `source` scaled into `destRect`, blended over, bilinear when smoothing.
    void drawScaled(const BitmapData& source, const Rectangle& destRect, bool smoothing = true,
                    float alpha = 1);
    // New on every change and unique in the process, so an uploaded copy knows when it is stale
    // even after another image was assigned into this one.
    uint64_t version() const { return _version; }
    // Everything may have changed.
    void touch();
    // Only the pixels of `area` changed (the drawing calls say so themselves).
    void touch(const Rectangle& area);
    // The pixels that changed since `version` of this image: none when it is the current one, the
    // whole image when that is not known. A drawn copy that keeps up sends only the rest again.
    Rectangle changedSince(uint64_t version) const;

  private:
    int _width = 0;
    int _height = 0;
    bool _transparent = true;
    std::vector<uint32_t> _pixels;
    static uint64_t nextVersion();
    uint64_t _version = nextVersion();
    // The pixels differ from those of version _changedFrom (0: none known) only inside _changed;
    // once a copy has asked, the next change starts a new area from the version it took.
    uint64_t _changedFrom = 0;
    Rectangle _changed;
    mutable bool _changedSeen = false;
};

}  // namespace eng
