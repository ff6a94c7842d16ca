#pragma once

namespace eng {

enum class BlendMode {
    Auto,    // inherit the parent's mode (Normal at the root)
    Normal,  // premultiplied source-over
    Add,
    Multiply,
    Screen,
    Erase,  // clears the destination where the source is opaque
    None,   // copies the source
};

}  // namespace eng
