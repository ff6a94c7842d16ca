#pragma once

#include <memory>
#include <string>

namespace eng {
class Texture;
}

namespace lumo {

// The cooking screen's services as the stations, dishes and helpers call them: the screen above
// implements it, so nothing here reaches up to the screen.
class CookingHost {
  public:
    virtual void select(int kind) = 0;
    virtual void nextScene() = 0;
    // -1 goes on with the scene after the current one.
    virtual void clearScene(int next = -1) = 0;
    virtual void showDecoMenu() = 0;
    virtual void showArrow(float x, float y, float angle = 0) = 0;
    virtual void hideArrow() = 0;
    virtual void showDisplayPop(int id) = 0;
    virtual void setDeco(const std::string& name, int index) = 0;
    virtual void showGuide(int n) = 0;
    virtual void hideGuide() = 0;
    virtual void setBg(std::shared_ptr<eng::Texture> texture) = 0;
    virtual void unsetBg() = 0;
    virtual void showToast() = 0;
    // The ending's replay: the screen let go and set up for a new dish.
    virtual void disposeTemporarily() = 0;
    virtual void initialize() = 0;

  protected:
    ~CookingHost() = default;
};

}  // namespace lumo
