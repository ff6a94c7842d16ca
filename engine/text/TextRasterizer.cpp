/*
 * Draws wrapped, aligned text into a white ARGB image whose alpha is the glyph cover. render()
 * tries sizes from the requested one downwards, wrapping with wrapLines() and testing with fits(),
 * then draws each line to its own surface and copies it into place. Font handles come from
 * FontRegistry and are shared, so the style is set again before each measurement.
 */
#include "engine/text/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/text/FontRegistry.h"

namespace eng {

namespace {

int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Gives one part more than there are separators, so "a\n\nb" yields "a", "", "b" and an empty
// string yields one empty part. The result is never empty, which the lines.size() - 1 below relies
// on.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool fits(TTF_Font* font, const std::vector<std::string>& lines, int width, int height) {
    // The last line needs its full height but no gap after it: three lines with a skip of 20 and a
    // height of 22 take 20 * 2 + 22 = 62 pixels.
    const int tall =
        TTF_FontLineSkip(font) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    if (height > 0 && tall > height) return false;
    return width <= 0 || std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
               return widthOf(font, line) <= width;
           });
}

}  // namespace

TextRasterizer& TextRasterizer::shared() {
    static TextRasterizer instance;
    return instance;
}

std::vector<std::string> TextRasterizer::wrapLines(TTF_Font* font, const std::string& text,
                                                   int width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : split(text, '\n')) {
        if (width <= 0) {
            lines.push_back(paragraph);
            continue;
        }
        std::string line;
        for (const std::string& word : split(paragraph, ' ')) {
            std::string longer = line.empty() ? word : line + ' ' + word;
            // The first word of a line is taken without measuring, so a word that is too wide
            // stays whole; fits() then reports it and render() tries a smaller size.
            if (line.empty() || widthOf(font, longer) <= width) {
                line = std::move(longer);
            } else {
                lines.push_back(std::move(line));
                line = word;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

BitmapData TextRasterizer::render(const Request& r, int* widest) {
    if (widest) *widest = 0;
    if (r.text.empty() || r.size <= 0) return {};
    // The same named fonts as the GPU scene's text; a regular-only face is emboldened by SDL2_ttf.
    bool synthBold = false;
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    // The floor is two fifths of the requested size, rounded down: 20 may shrink to 8, 12 to 4.
    // When even that does not fit, the loop ends with the font and lines of the smallest size, and
    // these are drawn.
    const int smallest = std::max(1, r.size * 2 / 5);
    for (int size = r.size; size >= smallest; --size) {
        font = FontRegistry::open(r.font, size, r.bold, &synthBold);
        if (!font) return {};
        // Must come before measuring, since emboldening changes widths, and must also reset to
        // normal because the cached handle may still be bold from another request.
        TTF_SetFontStyle(font, synthBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        lines = wrapLines(font, r.text, r.wrapWidth);
        if (fits(font, lines, r.wrapWidth, r.fitHeight)) break;
    }
    // Each line drawn on its own and placed by the alignment: SDL2_ttf's own wrapping would break
    // inside words, and its centring counts the line break as part of the line.
    SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> rendered;
    int widestLine = 0;
    for (const std::string& line : lines) {
        SDL_Surface* surface = nullptr;
        if (!line.empty()) {
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
                surface = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
            }
        }
        if (surface) widestLine = std::max(widestLine, surface->w);
        // Blank or failed lines keep a null entry, so that the index still gives each line its
        // row.
        rendered.push_back(surface);
    }
    const int skip = TTF_FontLineSkip(font);
    const int lineHeight = TTF_FontHeight(font);
    const int width = r.wrapWidth > 0 ? r.wrapWidth : widestLine;
    const int height = skip * static_cast<int>(lines.size() - 1) + lineHeight;
    if (widest) *widest = widestLine;
    BitmapData image;
    if (width > 0 && widestLine > 0) image = BitmapData(width, height, true, 0);
    for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (!line) continue;
        if (!image.empty()) {
            // A line wider than the image gets a negative left edge here, (100 - 110) / 2 = -5,
            // and the px test below trims it on both sides.
            const int left = r.align == HAlign::Center  ? (width - line->w) / 2
                             : r.align == HAlign::Right ? width - line->w
                                                        : 0;
            const int top = skip * static_cast<int>(i);
            SDL_LockSurface(line);
            for (int y = 0; y < line->h && top + y < height; ++y) {
                // Rows are stepped by pitch in bytes, because SDL may pad them beyond width * 4.
                const auto* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(line->pixels) +
                                                      static_cast<size_t>(y) * line->pitch);
                for (int x = 0; x < line->w; ++x) {
                    const int px = left + x;
                    if (px < 0 || px >= width || (row[x] >> 24) == 0) continue;
                    uint32_t& out = image.pixels()[static_cast<size_t>(top + y) * width + px];
                    // Lines that touch keep the stronger cover of the two.
                    if ((row[x] >> 24) > (out >> 24)) out = row[x];
                }
            }
            SDL_UnlockSurface(line);
        }
        SDL_FreeSurface(line);
    }
    return image;
}

}  // namespace eng
