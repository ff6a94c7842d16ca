/*
 * Places, draws and hit-tests one node of a tree whose parents are sprites. render pushes the
 * painter's state, folds in this node's matrix, alpha and colour transform, and hands over to the
 * subclass's draw. Coordinates convert through the same matrices, chained up the parents. Adding
 * or removing enter-frame listeners registers the node with the shared frame listeners.
 */
#include "engine/classic/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/classic/ColorTransformTween.h"
#include "engine/classic/Sprite.h"
#include "engine/render/Painter.h"
#include "engine/scene/FrameListeners.h"

namespace eng::classic {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // Undoes the registration made through listenersChanged while the object still exists.
    if (hasEventListener(Event::ENTER_FRAME))
        FrameListeners<DisplayObject>::layer().setListening(*this, false);
}

Matrix DisplayObject::transformationMatrix() const {
    return {scaleX, 0, 0, scaleY, x, y};
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = transformationMatrix();
    // Goes from the innermost parent outward: x = 5 in a parent at x = 10 with scale 2 lands at 5
    // * 2 + 10 = 20.
    for (const Sprite* p = _parent; p; p = p->parent()) m = m.then(p->transformationMatrix());
    return m;
}

Point DisplayObject::globalToLocal(Point global) const {
    return globalMatrix().inverted().transform(global);
}

Point DisplayObject::localToGlobal(Point local) const {
    return globalMatrix().transform(local);
}

Rectangle DisplayObject::bounds() const {
    return transformationMatrix().transformRect(localBounds());
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible || !mouseEnabled) return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

ColorTransformTween& DisplayObject::tweenColorTransform(const ColorTransform& to, double time,
                                                        Ease ease) {
    // The new tween reads the current colorTransform as its start before the assignment destroys
    // the old one, so a replaced tween continues from where it stood. The old tween's completion
    // callback is not called.
    _colorTween = std::make_unique<ColorTransformTween>(*this, to, time, ease);
    Juggler::main().add(_colorTween.get());
    return *_colorTween;
}

void DisplayObject::render(Painter& painter, const ColorTransform& parentTransform) {
    // Returns before draw, so a hidden or fully transparent container leaves out its children too.
    if (!visible || alpha <= 0) return;
    painter.pushState();
    auto& state = painter.state();
    state.modelview = transformationMatrix().then(state.modelview);
    state.alpha *= alpha;
    if (!name.empty()) state.object = &name;
    // Own colours change first, then the parent's transform acts on the result.
    draw(painter, colorTransform.then(parentTransform));
    painter.popState();
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    return _parent ? _parent->removeChild(this) : nullptr;
}

void DisplayObject::applyColor(Painter& painter, const ColorTransform& t, uint32_t& rgb,
                               float& alpha) {
    auto channel = [rgb](int shift, float m) {
        float v = ((rgb >> shift) & 0xFF) * m;
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
    };
    rgb =
        channel(16, t.redMultiplier) | channel(8, t.greenMultiplier) | channel(0, t.blueMultiplier);
    alpha = std::clamp(alpha * t.alphaMultiplier, 0.0f, 1.0f);
    // The painter adds one brightness to all channels: offsets that differ are averaged.
    float offset = (t.redOffset + t.greenOffset + t.blueOffset) / (3 * 255.0f);
    // Offsets of 51 on all three channels give 153 / 765 = 0.2; a red offset of 255 alone
    // brightens every channel by a third. Needed before drawQuad, which draws with this state.
    painter.state().brightness = std::clamp(offset, -1.0f, 1.0f);
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

void DisplayObject::listenersChanged(EventType type, bool listening) {
    if (type == Event::ENTER_FRAME)
        FrameListeners<DisplayObject>::layer().setListening(*this, listening);
}

}  // namespace eng::classic
