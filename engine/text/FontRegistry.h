#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Font names (such as "Verdana" or "GodoB") to .ttf files. A name that was never registered, or
// a file that cannot be opened, falls back to a Korean-capable face so Hangul always shows.
class FontRegistry {
  public:
    static constexpr const char* kFallbackRegular =
        "/usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf";
    static constexpr const char* kFallbackBold =
        "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf";

    static void registerFont(const std::string& name, const std::string& path, bool bold = false);
    // The file used for `name` in this weight. `synthesizeBold` says that only the regular face is
    // known, so the renderer emboldens it.
    static std::string resolve(const std::string& name, bool bold, bool* synthesizeBold = nullptr);
    // An opened font at `pixelSize` (cached), or nullptr when no file opens.
    static TTF_Font* open(const std::string& name, int pixelSize, bool bold,
                          bool* synthesizeBold = nullptr);

  private:
    static FontRegistry& shared();
    FontRegistry();
    ~FontRegistry();
    std::map<std::pair<std::string, bool>, std::string> _paths;
    std::map<std::pair<std::string, int>, TTF_Font*> _open;  // by (path, size)
    bool _ready = false;
};

}  // namespace eng
