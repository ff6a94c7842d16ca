#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class App;
namespace classic {
class Sprite;
}

// Where the desktop stand-ins of the ad networks draw: a layer kept above everything on the classic
// layer, so the test ads cover the popups as a phone's native ad views do, and never part of the
// GPU scene (a scene capture does not see them). A new app starts a new generation: the stand-ins
// drop what they knew about the last one.
class AdOverlay {
  public:
    static AdOverlay& shared();

    // The layer of the running app (made on first use), or nullptr without one.
    classic::Sprite* layer();
    // Changes whenever the running app does.
    uint64_t generation();
    // Puts the layer back on top of whatever was added to the classic layer since.
    void raise();

    // A clearly labelled test panel in window pixels, owned by the layer. `onTap` runs on a click.
    classic::Sprite* addPanel(const std::string& name, float x, float y, float w, float h,
                              uint32_t colour, const std::string& label,
                              std::function<void()> onTap = nullptr);
    // A small close button at the panel's top right corner.
    void addCloseButton(classic::Sprite& panel, const std::string& name,
                        std::function<void()> onClose);
    void remove(classic::Sprite* panel);

    // Full-screen ads take the input, as a native activity does; the GPU scene gets it back
    // when the last one closes.
    void holdSceneInput();
    void releaseSceneInput();

    // Runs `fn` after `seconds`; dropped with the app.
    void later(double seconds, std::function<void()> fn);

  private:
    void check();

    App* _app = nullptr;
    classic::Sprite* _layer = nullptr;
    std::weak_ptr<void> _layerLife;
    uint64_t _generation = 0;
    int _inputHolds = 0;
    bool _sceneInputBefore = true;
};

}  // namespace eng
