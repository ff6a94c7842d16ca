/*
 * Places objects in the display tree and converts coordinates between their spaces. Each object's
 * matrix leads from its own space to its parent's; chaining them up the _parent links gives global
 * space, and an inverted chain leads back down. Sizes, pivots and the default hit test start from
 * the subclass's getBounds. ENTER_FRAME listening is mirrored to the frame layer, so that
 * registration must end with the object.
 */
#include "engine/display/DisplayObject.h"

#include <vector>

#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/scene/FrameListeners.h"

namespace eng {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // Destroying the dispatcher base does not call listenersChanged, so the frame layer is told
    // here.
    if (hasEventListener(Event::ENTER_FRAME))
        FrameListeners<DisplayObject>::layer().setListening(*this, false);
}

void DisplayObject::alignPivotCenter() {
    Rectangle b = getBounds(this);
    pivotX = b.x + b.width / 2;
    pivotY = b.y + b.height / 2;
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return const_cast<DisplayObject*>(o);
}

Stage* DisplayObject::stage() const {
    DisplayObject* r = root();
    // The Stage constructor sets this flag, which makes the cast valid; a detached tree gives
    // nullptr.
    return r->_isStage ? static_cast<Stage*>(r) : nullptr;
}

Matrix DisplayObject::transformationMatrix() const {
    if (_isStage) return {};
    // The pivot goes first so that scaling and rotation happen around it and it lands on (x, y).
    // With pivotX 50, scaleX 2 and x 100, local x 60 becomes 10, 20, then 120.
    Matrix m = Matrix::translation(-pivotX, -pivotY);
    if (scaleX != 1 || scaleY != 1) m = m.then(Matrix::scaling(scaleX, scaleY));
    if (rotation != 0) m = m.then(Matrix::rotation(rotation));
    return m.then(Matrix::translation(x, y));
}

namespace {
// Own space to the space of `ancestor` (excluded); nullptr = up to the root, root included.
Matrix toAncestor(const DisplayObject* from, const DisplayObject* ancestor) {
    Matrix m;
    for (const DisplayObject* o = from; o && o != ancestor; o = o->parent())
        m = m.then(o->transformationMatrix());
    return m;
}
}  // namespace

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    if (!targetSpace) return toAncestor(this, nullptr);
    if (targetSpace == _parent) return transformationMatrix();
    // Through the nearest common ancestor, so unrelated branches' scales never get inverted.
    std::vector<const DisplayObject*> mine;
    for (const DisplayObject* o = this; o; o = o->parent()) mine.push_back(o);
    const DisplayObject* common = nullptr;
    for (const DisplayObject* o = targetSpace; o && !common; o = o->parent())
        for (const DisplayObject* m : mine)
            if (m == o) {
                common = o;
                break;
            }
    // Separate trees: both sides run up through their roots, whose outer spaces count as the same.
    if (!common) return toAncestor(this, nullptr).then(toAncestor(targetSpace, nullptr).inverted());
    // Both chains stop below the common ancestor; if that is this object, the first is the
    // identity.
    return toAncestor(this, common).then(toAncestor(targetSpace, common).inverted());
}

float DisplayObject::width() const {
    return transformationMatrix().transformRect(getBounds(this)).width;
}

float DisplayObject::height() const {
    return transformationMatrix().transformRect(getBounds(this)).height;
}

void DisplayObject::setWidth(float w) {
    float own = getBounds(this).width;
    // Replaces the scale: own width 50 and w 100 give 2. An empty object keeps its scale, avoiding
    // a division by zero.
    if (own > 0) scaleX = w / own;
}

void DisplayObject::setHeight(float h) {
    float own = getBounds(this).height;
    if (own > 0) scaleY = h / own;
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    return getBounds(this).contains(local) ? this : nullptr;
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    return _parent ? _parent->removeChild(this) : nullptr;
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return _parent;
}

void DisplayObject::listenersChanged(EventType type, bool listening) {
    if (type == Event::ENTER_FRAME)
        FrameListeners<DisplayObject>::layer().setListening(*this, listening);
}

}  // namespace eng
