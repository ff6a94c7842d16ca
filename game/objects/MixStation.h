#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Sprite.h"
#include "game/objects/IdleCue.h"

namespace eng {
class Event;
class Image;
class MovieClip;
class TextureAtlas;
}  // namespace eng

namespace lumo {

class CookingHost;
class MixBowl;

// What the two mixing stations share: items that slide in from the right one at a time and are
// used by a tap, the two eggs cracked from the holder, bottles that tilt and pour, and the whisk
// that stirs the bowl. A derived station builds its items in draw order and scripts their actions.
class MixStation : public eng::Sprite {
  public:
    ~MixStation() override;

    void destroy();

  protected:
    MixStation(CookingHost& game, std::unique_ptr<MixBowl> bowl);

    // An item that slides between `tx` (where it is used) and `ty` (off the right edge).
    eng::Image* addItem(const std::string& name, const eng::TextureAtlas* atlas,
                        const std::string& texture, eng::Point anchor, float y, float tx, float ty);
    void addEggHolder();
    void addWhisk();
    void addSpin();
    void addEggClips();
    // A frame animation that takes no touches, hidden until its action shows it.
    eng::MovieClip* addEffect(const std::string& name, const eng::TextureAtlas* atlas,
                              const std::string& base, float fps, float x, float y, bool loop);

    // Back to the first item's moment: shown, count 0, every item and effect hidden and still,
    // the bowl empty.
    void initStation();
    void ready(eng::DisplayObject* item);
    void slideOut(eng::DisplayObject* item);
    void tilt(eng::DisplayObject* item, float degrees, double seconds);
    void later(double seconds, std::function<void()> fn);

    // The egg holder's timeline; `fills` are the bowl stages of the first and second egg.
    void crackEgg(int firstFill, int secondFill, std::function<void()> next);
    // A bottle or dish that tilts, pours its stream into the bowl and goes back.
    void pour(eng::DisplayObject* item, float degrees, eng::MovieClip* stream, int fillState,
              const char* sound, std::function<void()> next);

    // A tap taken on an item other than the whisk.
    virtual void act(eng::DisplayObject* item) = 0;
    // After a stirring move over the bowl has counted.
    virtual void stirred() = 0;

    CookingHost& _inGame;
    int _spinCnt = 0;
    MixBowl* _bowl = nullptr;
    eng::MovieClip* _egg = nullptr;
    eng::MovieClip* _aEgg1 = nullptr;
    eng::MovieClip* _aEgg2 = nullptr;
    eng::MovieClip* _spin = nullptr;
    eng::Image* _whisk = nullptr;

  private:
    struct Slide {
        float tx, ty, y;
    };
    void listen(eng::DisplayObject* item);
    void touched(eng::Event& event, eng::DisplayObject* item);
    void stir(eng::Point move);

    std::map<const eng::DisplayObject*, Slide> _slides;
    std::vector<eng::DisplayObject*> _items;
    std::vector<eng::MovieClip*> _effects;
    IdleCue _idleCue{*this};
};

}  // namespace lumo
