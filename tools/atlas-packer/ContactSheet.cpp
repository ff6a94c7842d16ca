/*
 * Draws sprites in rows, called shelves here, in two passes. The first measures the labels on a
 * throwaway context and assigns each sprite a cell, since the sheet's height is known only after
 * the last shelf; the second allocates the sheet and draws into those cells. The widths and cells
 * vectors run parallel to the sprites.
 */
#include "tools/atlas-packer/ContactSheet.h"

#include <algorithm>
#include <memory>

namespace atlaspack {
namespace {

constexpr int kMargin = 16;
constexpr int kGap = 18;
constexpr int kTitleHeight = 40;
constexpr int kLabelHeight = 34;
constexpr int kMinSheetWidth = 1280;
constexpr int kChecker = 8;
constexpr const char* kFont = "NanumGothic";

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// x and y are the top left corner of the sprite itself; the labels are placed relative to its
// bottom edge.
struct Cell {
    int x, y, width;
};

// Leaves the context at this font size, and expects the font face to be selected already. The
// advance, unlike the ink width, includes spaces at the ends.
double textWidth(cairo_t* cr, const std::string& text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

std::string sizeLabel(const Sprite& s) {
    return std::to_string(s.image.width()) + " x " + std::to_string(s.image.height());
}

// Squares may overhang the right and bottom edges: at width 20 the one starting at 16 ends at 24.
// The clip cuts them off, and save and restore keep it from affecting later drawing.
void drawChecker(cairo_t* cr, int x, int y, int width, int height) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    for (int cy = 0; cy * kChecker < height; ++cy) {
        // Odd rows start one square in, which makes the pattern alternate.
        for (int cx = (cy % 2); cx * kChecker < width; cx += 2) {
            cairo_rectangle(cr, x + cx * kChecker, y + cy * kChecker, kChecker, kChecker);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

RasterImage ContactSheet::render(const std::string& title, const std::vector<Sprite>& sprites) {
    // Measure text on a scratch context, then lay the cells out in shelves.
    RasterImage scratch(1, 1);
    Context measure(cairo_create(scratch.surface()));
    cairo_select_font_face(measure.get(), kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    std::vector<int> widths;
    int widest = 0;
    for (const Sprite& s : sprites) {
        // The sizes 13 and 11 must match those used for drawing below. The 2 extra pixels cover
        // the fraction that int() drops.
        const int w = std::max({s.image.width(), int(textWidth(measure.get(), s.name, 13)) + 2,
                                int(textWidth(measure.get(), sizeLabel(s), 11)) + 2});
        widths.push_back(w);
        widest = std::max(widest, w);
    }
    const int sheetWidth = std::max(kMinSheetWidth, widest + 2 * kMargin);
    std::vector<Cell> cells;
    int x = kMargin, y = kMargin + kTitleHeight, shelfHeight = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The first cell of a shelf never wraps, so no shelf stays empty. On a 1280 sheet the
        // limit is 1264: of three cells 600 wide, two start at 16 and 634, and the third would end
        // at 1852, so it opens a new shelf.
        if (x > kMargin && x + widths[i] > sheetWidth - kMargin) {
            x = kMargin;
            y += shelfHeight + kGap;
            shelfHeight = 0;
        }
        cells.push_back({x, y, widths[i]});
        shelfHeight = std::max(shelfHeight, sprites[i].image.height() + kLabelHeight);
        x += widths[i] + kGap;
    }
    // Without sprites this is 56 + 0 + 16 = 72, just enough for the title.
    const int sheetHeight = y + shelfHeight + kMargin;

    RasterImage sheet(sheetWidth, sheetHeight);
    Context cr(cairo_create(sheet.surface()));
    cairo_set_source_rgb(cr.get(), 0.93, 0.91, 0.88);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr.get(), 0.36, 0.23, 0.16);
    cairo_set_font_size(cr.get(), 22);
    cairo_move_to(cr.get(), kMargin, kMargin + 24);
    const std::string heading = title + "  (" + std::to_string(sprites.size()) + " textures)";
    cairo_show_text(cr.get(), heading.c_str());

    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const Cell& c = cells[i];
        drawChecker(cr.get(), c.x, c.y, s.image.width(), s.image.height());
        cairo_set_source_surface(cr.get(), s.image.surface(), c.x, c.y);
        cairo_paint(cr.get());
        cairo_set_source_rgba(cr.get(), 0.36, 0.23, 0.16, 0.35);
        cairo_set_line_width(cr.get(), 1);
        // The half-pixel offset centres the 1-wide line on the pixels just outside the sprite, so
        // the outline is sharp and covers none of the art.
        cairo_rectangle(cr.get(), c.x - 0.5, c.y - 0.5, s.image.width() + 1, s.image.height() + 1);
        cairo_stroke(cr.get());

        cairo_set_source_rgb(cr.get(), 0.2, 0.13, 0.09);
        cairo_set_font_size(cr.get(), 13);
        cairo_move_to(cr.get(), c.x, c.y + s.image.height() + 15);
        cairo_show_text(cr.get(), s.name.c_str());
        cairo_set_source_rgb(cr.get(), 0.45, 0.42, 0.4);
        cairo_set_font_size(cr.get(), 11);
        // Baselines at 15 and 29 keep both labels within the kLabelHeight of 34 reserved in the
        // layout.
        cairo_move_to(cr.get(), c.x, c.y + s.image.height() + 29);
        cairo_show_text(cr.get(), sizeLabel(s).c_str());
    }
    cairo_surface_flush(sheet.surface());
    return sheet;
}

}  // namespace atlaspack
