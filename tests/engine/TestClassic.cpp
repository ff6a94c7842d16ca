/*
 * Drives the display list end to end: synthetic touches, frame ticks and renders go into a Stage,
 * and the results are read back as event logs, states, hit objects or framebuffer pixels. Each
 * test builds its own tree, hands ownership to it through addChild and keeps raw pointers for the
 * checks. Listeners append to vectors in the test, so the order of entries is itself under test.
 * The colour tween runs on the process-wide main Juggler, which a test has to advance by hand. The
 * render test needs a GL context and skips itself where none can be made.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/classic/Bitmap.h"
#include "engine/classic/ColorTransformTween.h"
#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/SimpleButton.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/GlDriverPin.h"
#include "engine/render/Painter.h"

using namespace eng::classic;
using eng::TouchPhase;

namespace {

// The rectangle starts at the shape's own origin, so setPosition or x gives its top-left corner.
// The caller receives ownership and normally passes it straight on to addChild or a button.
std::unique_ptr<Shape> box(float w, float h, uint32_t rgb = 0x808080) {
    auto s = std::make_unique<Shape>();
    s->graphics.beginFill(rgb);
    s->graphics.drawRect(0, 0, w, h);
    return s;
}

// A 100 x 40 button at (50, 50); its hit area is only the left half.
struct ButtonStage {
    Stage stage;
    // Owned by the stage's tree; valid as long as the button stays in it.
    SimpleButton* button;
    std::vector<std::string> events;

    ButtonStage() {
        // The last shape is the hit area. With the button at (50, 50) it covers x 50 to 100 and y
        // 50 to 90 on the stage, while the art reaches to x 150.
        auto b =
            std::make_unique<SimpleButton>(box(100, 40), box(100, 40), box(100, 40), box(50, 40));
        b->setPosition(50, 50);
        button = stage.root().addChild(std::move(b));
        for (const eng::EventType& type :
             {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            button->addEventListener(type, [this](eng::Event& e) { events.push_back(e.type()); });
    }
    void touch(TouchPhase phase, float x, float y, int id = 1) {
        stage.processTouch(id, phase, x, y, 0);
    }
};

}  // namespace

// One finger walks through the table and each row starts from the state the row before left, so
// rows can't be reordered. Sliding out and back in does not end the press, which is why the lift
// at (70, 70) still yields a click after the mouseUp.
TEST(ClassicStage, ButtonStatesFollowThePointer) {
    using S = SimpleButton::State;
    ButtonStage s;
    const struct {
        TouchPhase phase;
        float x, y;
        S state;
    } steps[] = {
        {TouchPhase::Moved, 60, 60, S::Over},  // hovering
        {TouchPhase::Moved, 5, 5, S::Up},      // hovered away
        {TouchPhase::Began, 60, 60, S::Down},  // pressed inside
        {TouchPhase::Moved, 120, 60, S::Up},   // dragged beyond the hit area (still over the art)
        {TouchPhase::Moved, 70, 70, S::Down},  // back in
        {TouchPhase::Ended, 70, 70, S::Up},    // lifted: a finger hovers nowhere
    };
    for (const auto& step : steps) {
        s.touch(step.phase, step.x, step.y);
        EXPECT_EQ(s.button->state(), step.state) << step.x << "," << step.y;
    }
    EXPECT_EQ(s.events, (std::vector<std::string>{"mouseDown", "mouseUp", "click"}));
}

// The first press lifts outside and leaves just mouseDown. The second starts outside, so its
// release over the button gives mouseUp without a click. The third is cancelled, which gives
// neither mouseUp nor click.
TEST(ClassicStage, ClickNeedsPressAndReleaseInside) {
    ButtonStage s;
    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Ended, 300, 300);  // released outside
    s.touch(TouchPhase::Began, 300, 300);
    s.touch(TouchPhase::Ended, 60, 60);  // pressed outside
    s.touch(TouchPhase::Began, 60, 60);
    s.touch(TouchPhase::Cancelled, 60, 60);
    EXPECT_EQ(s.events, (std::vector<std::string>{"mouseDown", "mouseUp", "mouseDown"}));

    // Two fingers: the one that lifts inside clicks, the other one keeps the button down.
    s.events.clear();
    // Presses are tracked by touch id: when finger 1 lifts and clicks, finger 2 still holds the
    // button, so the state stays Down until its own release clicks too.
    s.touch(TouchPhase::Began, 60, 60, 1);
    s.touch(TouchPhase::Began, 65, 65, 2);
    s.touch(TouchPhase::Ended, 60, 60, 1);
    EXPECT_EQ(s.button->state(), SimpleButton::State::Down);
    s.touch(TouchPhase::Ended, 65, 65, 2);
    EXPECT_EQ(s.events, (std::vector<std::string>{"mouseDown", "mouseDown", "mouseUp", "click",
                                                  "mouseUp", "click"}));
}

TEST(ClassicStage, HitTestIsTopmostAndSkipsDisabledObjects) {
    Stage stage;
    Shape* back = stage.root().addChild(box(200, 200));
    auto group = std::make_unique<Sprite>();
    group->setPosition(100, 0);
    group->setScale(2);
    // 20 units at scale 2 from x 100 reach 140 across and 40 down, hence the probes at (139, 39)
    // and (141, 41).
    Shape* inGroup = group->addChild(box(20, 20));  // covers 100..140
    Sprite* groupRaw = stage.root().addChild(std::move(group));
    Shape* label = stage.root().addChild(box(200, 10));
    label->mouseEnabled = false;
    // Added last and as large as the background, so it would win the probes up to 200 if invisible
    // objects were hit.
    Shape* hidden = stage.root().addChild(box(200, 200));
    hidden->visible = false;

    const struct {
        float x, y;
        eng::classic::DisplayObject* expected;
    } probes[] = {
        {5, 5, back},        // under the disabled label
        {110, 5, inGroup},   // the group's child on top of the background
        {139, 39, inGroup},  // scaled edge
        {141, 41, back},     // just outside the scaled child
        {250, 5, nullptr},   // nothing there
    };
    for (const auto& p : probes)
        EXPECT_EQ(stage.hitTest(p.x, p.y), p.expected) << p.x << "," << p.y;
    groupRaw->mouseEnabled = false;
    EXPECT_EQ(stage.hitTest(110, 5), back) << "a disabled container disables its children";
    groupRaw->mouseEnabled = true;
    groupRaw->setScale(0);  // a popup about to scale in from nothing covers no point
    // A scale of 0 has no inverse to map a stage point back through. The first check shows the
    // flattened group doesn't catch points elsewhere, the second that the search goes on to the
    // background.
    EXPECT_EQ(stage.hitTest(250, 5), nullptr);
    EXPECT_EQ(stage.hitTest(110, 5), back);
}

TEST(ClassicStage, EventsBubbleAndHandlersMayDestroyTheirTree) {
    Stage stage;
    auto popup = std::make_unique<Sprite>();
    SimpleButton* ok = popup->addChild(std::make_unique<SimpleButton>(box(40, 40)));
    Sprite* popupRaw = stage.root().addChild(std::move(popup));
    std::vector<std::string> seen;
    popupRaw->addEventListener(MouseEvent::MOUSE_DOWN, [&](eng::Event& e) {
        auto& me = static_cast<MouseEvent&>(e);
        seen.push_back(me.origin() == ok ? "popup sees ok" : "popup sees other");
    });
    ok->addEventListener(MouseEvent::CLICK, [&](eng::Event&) {
        seen.push_back("ok clicked");
        // Holds the detached popup until the closing brace, then destroys it together with the
        // button whose click is still being dispatched. Nothing of the popup may be used after
        // that point.
        auto gone = popupRaw->removeFromParent();  // closes the popup from inside its button
    });
    stage.processTouch(3, TouchPhase::Began, 10, 10, 0);
    stage.processTouch(3, TouchPhase::Ended, 10, 10, 0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"popup sees ok", "ok clicked"}));
    EXPECT_EQ(stage.root().numChildren(), 0);
    stage.processTouch(3, TouchPhase::Began, 10, 10, 0.2);  // nothing left to hit
}

// The classic layer's frame listeners are met parent first, siblings first to last.
TEST(ClassicStage, FrameListenersInTreeOrder) {
    Stage stage;
    std::vector<std::string> calls;
    auto listen = [&](DisplayObject* o, const std::string& tag) {
        o->addEventListener(eng::Event::ENTER_FRAME,
                            [&calls, tag](eng::Event&) { calls.push_back(tag); });
    };
    auto* first = stage.root().addChild(std::make_unique<Sprite>());
    auto* second = stage.root().addChild(box(1, 1));
    auto* inner = first->addChild(box(1, 1));
    // Registered in an order unlike the tree's, so the expected result can come from the tree walk
    // but not from the order of registration.
    listen(second, "second");
    listen(inner, "inner");
    listen(first, "first");
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "inner", "second"}));
    calls.clear();
    (void)stage.root().removeChild(first);
    // Removing the first sprite took its child along, so "inner" falls silent too.
    stage.advanceTime(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// A pressing finger's moves go to what it pressed, wherever it is; a hovering one's to what is
// under it, if anything.
TEST(ClassicStage, MovesGoToWhatWasPressedWhereverTheFingerIs) {
    Stage stage;
    auto* left = stage.root().addChild(box(100, 100));
    auto* right = stage.root().addChild(box(100, 100));
    right->x = 200;
    std::vector<std::string> got;
    for (auto [o, tag] : {std::pair<DisplayObject*, std::string>{left, "left"}, {right, "right"}})
        o->addEventListener(MouseEvent::MOUSE_MOVE, [&got, tag](eng::Event& e) {
            got.push_back(tag + "@" +
                          std::to_string(static_cast<int>(static_cast<MouseEvent&>(e).stageX())));
        });
    // Left spans x 0 to 100 and right 200 to 300. The hover at 250 reaches right; after the press
    // at 50 the moves at 250 and 500 both go to left; once lifted, the hover at 150 falls in the
    // gap and reaches nobody.
    stage.processTouch(1, TouchPhase::Moved, 250, 50, 0);
    stage.processTouch(1, TouchPhase::Began, 50, 50, 0);
    stage.processTouch(1, TouchPhase::Moved, 250, 50, 0);
    stage.processTouch(1, TouchPhase::Moved, 500, 50, 0);
    stage.processTouch(1, TouchPhase::Ended, 500, 50, 0);
    stage.processTouch(1, TouchPhase::Moved, 150, 50, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"right@250", "left@250", "left@500"}));
}

TEST(ClassicColorTransform, TintTowardWhiteOnTheMainJuggler) {
    auto target = box(10, 10);
    bool done = false;
    target->tweenColorTransform(ColorTransform::tint(0xFFFFFF, 1), 0.3, eng::Ease::Linear)
        .onComplete([&] { done = true; });
    eng::Juggler::main().advanceTime(0.15);
    // Halfway through 0.3 s black has gone half the way to white: 127.5 rounds to 0x80, with alpha
    // untouched.
    EXPECT_EQ(target->colorTransform.apply(0xFF000000), 0xFF808080u);
    EXPECT_FALSE(done);
    eng::Juggler::main().advanceTime(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(target->colorTransform, ColorTransform::tint(0xFFFFFF, 1));
    EXPECT_EQ(target->colorTransform.apply(0x80123456), 0x80FFFFFFu);

    // At 60 frames a second a 0.5 s fade ends on frame 30, though 30 steps sum a hair short.
    int frame = 0, doneFrame = 0;
    target->tweenColorTransform({}, 0.5).onComplete([&] { doneFrame = frame; });
    // The counter is raised before each advance, so the callback records a frame number counted
    // from 1. Running on to 40 lets a late finish show as a wrong number instead of no call at
    // all.
    for (frame = 1; frame <= 40; ++frame) eng::Juggler::main().advanceTime(1.0 / 60);
    EXPECT_EQ(doneFrame, 30);

    // Nested transforms: the child's first, then the parent's.
    ColorTransform half = ColorTransform::tint(0xFFFFFF, 0.5f);
    ColorTransform dim;
    dim.redMultiplier = dim.greenMultiplier = dim.blueMultiplier = 0.5f;
    // Black tells the two orders apart: tint then dim gives about 64, dim then tint about 128.
    EXPECT_EQ(half.then(dim).apply(0xFF000000), dim.apply(half.apply(0xFF000000)));
}

namespace {

// Hidden window with a GL ES 2 context on the offscreen driver.
class GLWindow {
  public:
    // Each step depends on the one before; a failure leaves the remaining members null, which ok()
    // reports. The GL attributes must be set before the window is created to take effect.
    GLWindow() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        _window = SDL_CreateWindow("classic", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (_window) _context = SDL_GL_CreateContext(_window);
        if (_context) eng::GlDriverPin::keepLoaded();
    }
    ~GLWindow() {
        // The context goes before the window it was made for.
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
    }
    bool ok() const { return _context != nullptr; }

  private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

}  // namespace

TEST(ClassicRender, BitmapTintedTowardWhiteAndUploadedOnlyWhenChanged) {
    // Declared first so that it is destroyed last: the painter and the stage go while the context
    // still exists.
    GLWindow gl;
    if (!gl.ok()) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    eng::Painter painter;
    Stage stage;
    // Shared with the bitmap, so later edits through this pointer change the picture on show.
    auto data = std::make_shared<eng::BitmapData>(8, 8, true, 0xFFFF0000);
    Bitmap* bitmap = stage.root().addChild(std::make_unique<Bitmap>(data));
    bitmap->setPosition(4, 4);
    bitmap->colorTransform = ColorTransform::tint(0xFFFFFF, 0.5f);
    auto frame = [&] {
        painter.beginFrame(32, 32, 0x000000);
        painter.beginPixelSpace();
        stage.render(painter);
        painter.endFrame();
        return painter.readFramebuffer(32, 32);
    };
    eng::BitmapData shot = frame();
    // Reads shot by reference, so after each new capture it looks at the latest frame.
    auto rgb = [&](int x, int y) { return shot.getPixel32(x, y) & 0xFFFFFF; };
    uint32_t inside = rgb(8, 8);
    // The half tint keeps red at 255 and lifts green and blue from 0 to about 128. The picture
    // covers 4 to 11 on both axes, so (1, 1) and (20, 20) show the background.
    EXPECT_GE((inside >> 16) & 0xFF, 250u);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 128, 3);
    EXPECT_NEAR(static_cast<int>(inside & 0xFF), 128, 3);
    EXPECT_EQ(rgb(1, 1), 0u);
    EXPECT_EQ(rgb(20, 20), 0u);

    frame();
    EXPECT_EQ(bitmap->uploads(), 1) << "unchanged image is not sent again";
    *data = eng::BitmapData(8, 8, true, 0xFF0000FF);  // a new picture into the shown image
    shot = frame();
    EXPECT_EQ(bitmap->uploads(), 2);
    EXPECT_GE(rgb(8, 8) & 0xFF, 250u);
    EXPECT_NEAR(static_cast<int>(rgb(8, 8) >> 16), 128, 3);
    data->setPixel32(0, 0, 0xFF00FF00);
    frame();
    EXPECT_EQ(bitmap->uploads(), 3);
    // Drawn into: only the drawn pixels go up again, each in its place.
    data->setPixel32(5, 2, 0xFF00FF00);
    data->fillRect({1, 6, 2, 1}, 0xFF00FF00);
    // Two edits before one frame count as a single upload.
    shot = frame();
    EXPECT_EQ(bitmap->uploads(), 4);
    // Screen position is the picture's pixel plus 4: (5, 2) shows at (9, 6), and the 2 x 1 fill
    // from (1, 6) at (5, 10) and (6, 10). (4, 4) is the pixel changed a frame earlier, which must
    // survive the partial upload.
    for (auto [x, y] : {std::pair{4, 4}, {9, 6}, {5, 10}, {6, 10}})
        EXPECT_GE((rgb(x, y) >> 8) & 0xFF, 250u) << x << "," << y;
    // Direct neighbours of the drawn pixels stay blue; a shifted or oversized upload would turn
    // one of them green.
    for (auto [x, y] : {std::pair{8, 6}, {10, 6}, {7, 10}, {5, 9}})
        EXPECT_GE(rgb(x, y) & 0xFF, 250u) << x << "," << y;
}

TEST(ClassicTextField, KoreanTextLaysOutAndWrapsInItsWidth) {
    TextField field(120);
    field.font = "GodoB";  // not registered here: the Korean-capable fallback draws it
    field.size = 20;
    field.text = "네트워크 접속이 원활하지 않습니다.\n잠시 후에 다시 실행해주세요.";
    float oneLineHeight = field.textHeight();
    EXPECT_GT(field.textWidth(), 120) << "single line: newline shown as a space, no wrapping";
    field.multiline = true;
    EXPECT_LE(field.textWidth(), 120);
    // The text has one newline, so three lines or more mean that at least one sentence wrapped as
    // well.
    EXPECT_GE(field.textHeight(), 3 * oneLineHeight);
    // The bounds take the width given to the field, not that of the wrapped text.
    EXPECT_EQ(field.localBounds().width, 120);
    field.text.clear();
    EXPECT_EQ(field.textHeight(), 0);
}
