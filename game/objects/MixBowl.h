#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Sprite.h"

namespace eng {
class Image;
class MovieClip;
class Texture;
class TextureAtlas;
}  // namespace eng

namespace lumo {

// A mixing bowl seen from the front: the back, the contents stacked in order, the front rim over
// them. The dough bowl and the batter bowl differ only in their pictures and stages.
class MixBowl : public eng::Sprite {
  public:
    ~MixBowl() override;

    virtual void init();
    virtual void fill(int state) = 0;
    void destroy();
    // Whether a point on screen lies in the rectangle of any of the bowl's pictures, shown or not:
    // the whole bowl is where a whisk stirs.
    bool covers(eng::Point global) const;

  protected:
    MixBowl();

    eng::Image* addPicture(const std::string& name, const eng::TextureAtlas* atlas,
                           const std::string& texture, float x, float y);
    eng::MovieClip* addFrames(const std::string& name, const eng::TextureAtlas* atlas,
                              const std::string& base, float x, float y);
    // Contents start hidden at init; the back and the rim are always shown.
    void addContent(eng::DisplayObject* picture) { _contents.push_back(picture); }
    void fadeIn(eng::DisplayObject* picture, double seconds);
    // The finished mixture flashes white and settles back in 0.3 s.
    void flash(eng::DisplayObject* picture);

  private:
    std::vector<eng::DisplayObject*> _contents;
};

}  // namespace lumo
