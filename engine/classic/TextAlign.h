/*
 * Horizontal alignment choices that the text rasterizer applies to lines.
 */
#pragma once

namespace eng::classic {

enum class TextAlign { Left, Center, Right };

}  // namespace eng::classic
