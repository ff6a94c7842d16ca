/*
 * Draws a modal alert as a single sprite on the classic stage's root, laid out from the
 * framebuffer size at the moment it opens. open() first closes the box before it, builds the new
 * one, then saves the app's scene input flag and switches it off. A button press or a direct
 * close() detaches the box and puts that flag back. Both work on one static record, so there is
 * one box per process.
 */
#include "engine/services/AlertBox.h"

#include <algorithm>
#include <memory>

#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/App.h"
#include "engine/services/ClassicWidgets.h"

namespace eng {

namespace {

struct Open {
    // Set from open() to close(), which is also the span in which scene input is held off. The
    // stage owns the sprite, so `life` must be checked before this pointer is followed.
    classic::Sprite* box = nullptr;
    std::weak_ptr<void> life;
    bool sceneInputBefore = true;
};

Open& current() {
    static Open open;
    return open;
}

}  // namespace

void AlertBox::open(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, std::function<void(int)> pressed) {
    App* app = App::current();
    if (!app) return;
    // Must come before the input flag is read below: with the earlier box still open, the saved
    // value would be its false, and closing the new box would leave the scene without input.
    close();
    const float w = static_cast<float>(app->framebufferWidth());
    const float h = static_cast<float>(app->framebufferHeight());
    // Layout unit: 1 at a width of 480, 2 at 960 (a panel of 800 x 520), and never under 0.5.
    const float u = std::max(0.5f, w / 480.0f);
    auto box = std::make_unique<classic::Sprite>();
    box->name = "alertBox";
    // The dimming takes every touch that misses the panel.
    auto* dim = box->addChild(std::make_unique<classic::Shape>());
    dim->graphics.beginFill(0x000000, 0.5f);
    dim->graphics.drawRect(0, 0, w, h);
    dim->graphics.endFill();

    const float pw = 400 * u, ph = 260 * u, px = (w - pw) / 2, py = (h - ph) / 2;
    auto* panel = box->addChild(std::make_unique<classic::Shape>());
    panel->graphics.beginFill(0x5B3A29);
    panel->graphics.drawRoundRect(px, py, pw, ph, 36 * u);
    panel->graphics.beginFill(0xFFF4E0);
    panel->graphics.drawRoundRect(px + 4 * u, py + 4 * u, pw - 8 * u, ph - 8 * u, 32 * u);
    panel->graphics.endFill();
    auto* head =
        box->addChild(ClassicWidgets::label(title, pw, static_cast<int>(26 * u), 0x5B3A29));
    head->name = "alertTitle";
    head->setPosition(px, py + 22 * u);
    auto* body = box->addChild(
        ClassicWidgets::label(message, pw - 40 * u, static_cast<int>(19 * u), 0x5B3A29));
    body->name = "alertMessage";
    body->multiline = true;
    body->setPosition(px + 20 * u, py + 76 * u);

    // At least 1, so an empty list does not divide by zero; such a box has no buttons and stays
    // until close().
    const int n = std::max<int>(1, static_cast<int>(buttons.size()));
    const float gap = 20 * u, bh = 60 * u;
    // At u = 1, two buttons get (400 - 60) / 2 = 170 each; three get (400 - 80) / 3, about 106.7,
    // and their row starts 20 inside the panel.
    const float bw = std::min(170 * u, (pw - gap * (n + 1)) / n);
    float bx = px + (pw - (bw * n + gap * (n - 1))) / 2;
    auto shared = std::make_shared<std::function<void(int)>>(std::move(pressed));
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i, bx += bw + gap) {
        ClassicWidgets::addButton(*box, "alertButton" + std::to_string(i), buttons[i],
                                  {bx, py + ph - bh - 24 * u, bw, bh}, i == 0 ? 0xE8553D : 0x6DBE45,
                                  [shared, i] {
                                      auto run = shared;  // close() drops the box and its buttons
                                      // Closed before the callback runs, so a callback that opens
                                      // another alert keeps it.
                                      close();
                                      if (*run) (*run)(i);
                                  });
    }
    Open& open = current();
    open.sceneInputBefore = app->sceneInputEnabled();
    app->setSceneInputEnabled(false);
    open.box = app->classicStage().root().addChild(std::move(box));
    open.life = open.box->lifeToken();
}

void AlertBox::close() {
    Open& open = current();
    if (!open.box) return;
    // If the sprite has already gone, with its stage for example, only the record and the input
    // flag are left to reset.
    if (!open.life.expired()) {
        // Removed once the click that closes it has finished travelling up its parents.
        auto self = open.box->parent()->removeChild(open.box);
        EventDispatcher::destroyWhenIdle(std::move(self));
    }
    open.box = nullptr;
    if (App* app = App::current()) app->setSceneInputEnabled(open.sceneInputBefore);
}

bool AlertBox::isOpen() {
    return current().box && !current().life.expired();
}

}  // namespace eng
