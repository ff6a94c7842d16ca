#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// The phone's photo album (the iOS form of saving): on the desktop the album is the user's
// pictures folder. Traced ("albumSave"); the result comes back as a report, as from the phone.
class PhotoAlbum {
  public:
    using Report = std::function<void(bool saved)>;
    static void save(const std::vector<uint8_t>& pngBytes, const Report& report);
};

}  // namespace eng
