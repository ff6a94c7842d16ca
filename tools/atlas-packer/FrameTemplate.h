#pragma once

#include <string>

namespace atlaspack {

// An SVG with per-frame placeholders, expanded into `frames` documents. The root element carries
// frames="N"; in the text {{frame}} is the frame index, {{t}} runs 0..1 over the frames,
// {{lerp A B}} is A + (B - A) * t and {{pick a b c}} takes the word at the frame index (cycling).
class FrameTemplate {
  public:
    static constexpr const char* kSuffix = ".tmpl.svg";
    static bool isTemplatePath(const std::string& path);
    // "flame.tmpl.svg" -> "flame"
    static std::string baseName(const std::string& fileName);
    // ("flame", 3) -> "flame0003"
    static std::string frameName(const std::string& base, int frame);

    // `sourceName` names the template in error messages.
    FrameTemplate(std::string text, std::string sourceName);

    int frameCount() const { return _frames; }
    std::string expand(int frame) const;

  private:
    std::string evaluate(const std::string& expression, int frame) const;

    std::string _text;
    std::string _sourceName;
    int _frames = 0;
};

}  // namespace atlaspack
