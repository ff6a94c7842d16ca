/*
 * Names where text sits in its box, across and down.
 */
#pragma once

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

}  // namespace eng
