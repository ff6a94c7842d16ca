#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace eng {
class Texture;
class Image;
class Button;
class Quad;
}  // namespace eng

namespace lumo {

// The full-screen offer popup behind the reward button: a picture of one of the maker's apps
// that leads to the store (install offer, type 1) or starts the app (run offer, type 2), and
// reports each step to the maker's server. Its picture is cached in private storage.
class AdZemImage : public eng::Sprite {
  public:
    static constexpr const char* CACHE_PREFIX = "com.zem.adzem.";

    AdZemImage(std::shared_ptr<eng::Texture> closeTexture, std::string openSound,
               std::string closeSound);

    void initData(const std::string& fileName, const std::string& package, int type);
    void init();
    void hide();

    const std::string& fileName() const { return _fname; }
    bool hasPicture() const { return _img != nullptr; }
    int loads() const { return _loads; }

  private:
    void pictureLoaded(std::shared_ptr<eng::Texture> texture);
    void pictureTouched();

    eng::Quad* _dark = nullptr;
    eng::Image* _img = nullptr;
    eng::Button* _xBtn = nullptr;
    std::string _package;
    int _type = 0;
    std::string _fname;
    int _reward_code = 0;
    std::string _openSound, _closeSound;
    bool _armed = false;
    int _loads = 0;
};

}  // namespace lumo
