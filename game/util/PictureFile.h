#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/textures/BitmapData.h"

namespace lumo {

// Pictures named by the maker's server, fetched from it and kept in a cache folder. A name from
// the server is only ever a plain file name inside its folder, and what arrives is only kept
// when it is a picture within the caps.
class PictureFile {
  public:
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
    static constexpr int MAX_SIDE = 4096;
    // The picture, or nullptr when it could not be had.
    using Done = std::function<void(const eng::BitmapData*)>;

    // A plain file name: not empty, no "/", "\", NUL or control character, no "..", at most 128
    // bytes.
    static bool isSafeName(const std::string& name);
    // folder / (prefix + name); nullopt for a name that is not safe.
    static std::optional<std::filesystem::path> inFolder(const std::filesystem::path& folder,
                                                         const std::string& prefix,
                                                         const std::string& name);
    // The bytes as a picture, or nullopt (not an image, too large).
    static std::optional<eng::BitmapData> decode(const std::vector<uint8_t>& bytes);

    // From `cache` when that file exists, else from `url` (nothing when empty); a fetched picture
    // is then written to `cache` as PNG. `done` runs later, on the UI thread, unless `owner` is
    // gone.
    static void load(const std::optional<std::filesystem::path>& cache, const std::string& url,
                     std::weak_ptr<void> owner, Done done);
};

}  // namespace lumo
