#pragma once

#include <string>

namespace lumo {

// One entry of the packed-asset table: what it is and where the bundle keeps it.
struct EmbeddedAsset {
    enum class Kind { Bitmap, Document, Font, Sound, Bytes };
    Kind kind;
    std::string file;  // relative to the data folder
};

}  // namespace lumo
