/*
 * Records filled rectangles as data for a renderer to read later; nothing is painted here. Each
 * draw copies the current fill colour and alpha into its entry, so a later beginFill leaves
 * recorded entries alone.
 */
#include "engine/classic/Graphics.h"

#include <algorithm>

namespace eng::classic {

void Graphics::beginFill(uint32_t rgb, float alpha) {
    _filling = true;
    _rgb = rgb & 0xFFFFFF;
    _alpha = alpha;
}

void Graphics::endFill() {
    _filling = false;
}

void Graphics::drawRect(float x, float y, float width, float height) {
    drawRoundRect(x, y, width, height, 0, 0);
}

void Graphics::drawRoundRect(float x, float y, float width, float height, float ellipseWidth,
                             float ellipseHeight) {
    // Without a fill nothing is drawn, as an outline-free vector shape would be empty.
    if (!_filling || width <= 0 || height <= 0) return;
    if (ellipseHeight < 0) ellipseHeight = ellipseWidth;
    // Ellipse sizes are diameters, hence the halving: a 100 x 40 rectangle with a 20 x 10 ellipse
    // gets min(20, 10, 100, 40) / 2 = 5.
    float radius = std::min({ellipseWidth, ellipseHeight, width, height}) / 2;
    _fills.push_back({{x, y, width, height}, std::max(radius, 0.0f), _rgb, _alpha, nullptr});
}

void Graphics::clear() {
    _fills.clear();
    _filling = false;
}

Rectangle Graphics::bounds() const {
    Rectangle all;
    for (const auto& f : _fills) all = all.united(f.rect);
    return all;
}

}  // namespace eng::classic
