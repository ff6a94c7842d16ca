/*
 * Fills the stage with one section for each engine feature, all built once by start. Movement
 * comes from the main juggler: the lane tweens start their own successors, while the flower clip
 * and the emitter are added to it directly. Touches drive the other two sections, moving the face
 * or rubbing out the canvas texture. The display tree owns the objects once they are added, so the
 * code keeps raw pointers to them for later use.
 */
#include "engine/examples/DemoScene.h"

#include <cmath>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/examples/DemoArt.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/text/TextField.h"
#include "engine/textures/RenderTexture.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

// Order and length must match kEaseNames: a lane's index picks both its ease and its label, and
// the lane count is taken from this array, so a shorter name list would be read past its end.
constexpr Ease kEases[] = {Ease::Linear,    Ease::EaseIn,     Ease::EaseOut,  Ease::EaseInOut,
                           Ease::EaseOutIn, Ease::BackIn,     Ease::BackOut,  Ease::BackInOut,
                           Ease::ElasticIn, Ease::ElasticOut, Ease::BounceIn, Ease::BounceOut,
                           Ease::CircIn,    Ease::CircOut,    Ease::CircInOut};
constexpr const char* kEaseNames[] = {"linear",    "easeIn",     "easeOut",  "easeInOut",
                                      "easeOutIn", "backIn",     "backOut",  "backInOut",
                                      "elasticIn", "elasticOut", "bounceIn", "bounceOut",
                                      "circIn",    "circOut",    "circInOut"};
constexpr int kLaneCount = static_cast<int>(std::size(kEases));
// Fifteen lanes 19 units apart have their tops from 130 to 396.
constexpr float kLaneTop = 130, kLaneStep = 19, kLaneLeft = 24, kLaneRight = 290;
constexpr double kLaneTime = 1.6;
constexpr float kBrushSize = 28;

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Image, and
// destroying the unique_ptr to it needs the complete type.
DemoScene::DemoScene() = default;
DemoScene::~DemoScene() = default;

void DemoScene::start(App& app) {
    Sprite& root = app.stage();
    auto background = std::make_unique<Quad>(480.f, 800.f, kBackground);
    background->name = "background";
    root.addChild(std::move(background));
    // Shared by the lane dots and the particles, so it must exist before those sections are built.
    _dotTexture = Texture::fromBitmapData(DemoArt::disc(32, 0xFFFFFFFF));
    buildTitle(root);
    buildEaseLanes(root);
    buildDraggable(root);
    buildAnimation(root);
    buildParticles(root);
    buildCanvas(root);
}

void DemoScene::buildTitle(Sprite& root) {
    auto band = std::make_unique<Quad>(480.f, 104.f, 0x2E3A55);
    band->name = "titleBand";
    band->touchable = false;
    root.addChild(std::move(band));
    auto korean = std::make_unique<TextField>(440.f, 44.f, "셰프 루모 엔진 데모", "GodoB", 28.f,
                                              0xFFE9A8, true);
    korean->setPosition(20, 12);
    korean->name = "titleKorean";
    root.addChild(std::move(korean));
    auto english = std::make_unique<TextField>(
        440.f, 36.f, "Chef Lumo engine demo: drag the face, rub out the stripes", "Verdana", 15.f,
        0xD8DEEA);
    english->setPosition(20, 58);
    english->name = "titleEnglish";
    root.addChild(std::move(english));
}

void DemoScene::buildEaseLanes(Sprite& root) {
    auto lanes = std::make_unique<Sprite>();
    lanes->name = "easeLanes";
    for (int i = 0; i < kLaneCount; ++i) {
        const float y = kLaneTop + i * kLaneStep;
        // The dot is 14 wide and its left edge stops at kLaneRight, so the track is 14 longer than
        // the travel: 280 units. The offset of 6 below centres the 2-unit track on the dot's
        // height.
        auto track = std::make_unique<Quad>(kLaneRight - kLaneLeft + 14, 2.f, 0x3F4B66);
        track->setPosition(kLaneLeft, y + 6);
        lanes->addChild(std::move(track));
        auto dot = std::make_unique<Image>(_dotTexture);
        dot->setWidth(14);
        dot->setHeight(14);
        dot->setPosition(kLaneLeft, y);
        // Hue walks around the wheel lane by lane.
        dot->color = DemoArt::hue(static_cast<float>(i) / kLaneCount);
        dot->name = "ease" + std::to_string(i);
        // The unique_ptr is given away here; the returned pointer is what the tween works on.
        Image* raw = lanes->addChild(std::move(dot));
        runLane(*raw, i, true);
        auto label =
            std::make_unique<TextField>(90.f, kLaneStep, kEaseNames[i], "Verdana", 11.f, 0xAEB7C9);
        label->setHAlign(HAlign::Left);
        label->setPosition(kLaneRight + 24, y - 2);
        label->touchable = false;
        lanes->addChild(std::move(label));
    }
    root.addChild(std::move(lanes));
}

// Keeps a lane going back and forth without end: each completed tween calls this again with the
// direction flipped. One pass takes 1.6 seconds after a delay of 0.3, and y is passed unchanged so
// the dot stays on its track.
void DemoScene::runLane(Image& dot, int lane, bool forward) {
    Tween& tween = Juggler::main().tween(&dot, kLaneTime, kEases[lane]);
    tween.moveTo(forward ? kLaneRight : kLaneLeft, dot.y).delay(0.3);
    // The callback uses both the scene and the dot. ownedBy ties it to the scene's Lifetime, and
    // the dot, captured by reference, must still exist when it runs.
    tween.onComplete([this, &dot, lane, forward] { runLane(dot, lane, !forward); }).ownedBy(*this);
}

void DemoScene::buildDraggable(Sprite& root) {
    auto chef = std::make_unique<Image>(Texture::fromBitmapData(DemoArt::face(96)));
    chef->name = "dragSprite";
    // With the pivot in the middle, the position below is the face's centre, not its corner.
    chef->alignPivotCenter();
    chef->setPosition(390, 480);
    Image* raw = chef.get();
    // The face holds this listener itself, so it captures a raw pointer; a shared one would make
    // the face keep itself alive.
    chef->addEventListener(TouchEvent::TOUCH, [raw](Event& e) {
        const Touch* touch = static_cast<TouchEvent&>(e).getTouch(raw, TouchPhase::Moved);
        if (!touch) return;
        // x and y are in the parent's coordinates, so the movement must be too. Adding only the
        // difference keeps the face at the same offset from the finger instead of jumping to it.
        Point move = touch->getMovement(raw->parent());
        raw->x += move.x;
        raw->y += move.y;
    });
    root.addChild(std::move(chef));
}

void DemoScene::buildAnimation(Sprite& root) {
    constexpr int kFrames = 12;
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(Texture::fromBitmapData(DemoArt::flower(72, i, kFrames)));
    auto clip = std::make_unique<MovieClip>(std::move(frames), 12.f);
    clip->name = "flower";
    clip->setPosition(396, 326);
    MovieClip* raw = root.addChild(std::move(clip));
    Juggler::main().add(raw);
    raw->play();
}

void DemoScene::buildParticles(Sprite& root) {
    ParticleConfig fountain;
    fountain.maxParticles = 160;
    fountain.lifespan = 1.4f;
    fountain.lifespanVariance = 0.4f;
    fountain.startSize = 18;
    fountain.startSizeVariance = 6;
    fountain.finishSize = 4;
    // With y growing downward, 270 degrees points up, and the positive gravity pulls the particles
    // back. At the mean speed they rise for 190 / 220, about 0.86 seconds, and some 82 units.
    fountain.angle = 270;
    fountain.angleVariance = 25;
    fountain.speed = 190;
    fountain.speedVariance = 40;
    fountain.gravityY = 220;
    fountain.sourceVarianceX = 6;
    fountain.startColor = {1.f, 0.55f, 0.2f, 1.f};
    fountain.startColorVariance = {0.f, 0.2f, 0.1f, 0.f};
    // Alpha ends at 0, so particles fade out instead of vanishing at the end of their life.
    fountain.finishColor = {1.f, 0.9f, 0.4f, 0.f};
    fountain.blendMode = BlendMode::Add;
    auto emitter = std::make_unique<ParticleSystem>(fountain, _dotTexture);
    emitter->name = "particles";
    emitter->setPosition(120, 545);
    ParticleSystem* raw = root.addChild(std::move(emitter));
    Juggler::main().add(raw);
    raw->start();
}

void DemoScene::buildCanvas(Sprite& root) {
    _canvas = std::make_shared<RenderTexture>(static_cast<int>(kCanvasWidth),
                                              static_cast<int>(kCanvasHeight));
    // Quads drawn into the texture leave only their pixels behind, so they can be locals that
    // never join the display tree.
    Quad fill(kCanvasWidth, kCanvasHeight, kCanvasColor);
    _canvas->draw(fill);
    // Stripes so the erased trail reads clearly.
    for (int i = 0; i < 8; ++i) {
        Quad stripe(kCanvasWidth, 6, 0xE0703A);
        // Tops run from 12 to 180; the last stripe ends at 186, inside the height of 190.
        stripe.y = 12.f + i * 24.f;
        _canvas->draw(stripe);
    }
    // The brush is not put on the stage. It is kept as a member because every stamp draws it into
    // the canvas again.
    _brush = std::make_unique<Image>(Texture::fromBitmapData(DemoArt::disc(32, 0xFFFFFFFF)));
    _brush->setWidth(kBrushSize);
    _brush->setHeight(kBrushSize);
    _brush->blendMode = BlendMode::Erase;

    auto image = std::make_unique<Image>(_canvas);
    image->name = "canvas";
    image->setPosition(kCanvasX, kCanvasY);
    Image* raw = image.get();
    image->addEventListener(TouchEvent::TOUCH, [this, raw](Event& e) {
        const Touch* touch = static_cast<TouchEvent&>(e).getTouch(raw);
        if (!touch) return;
        // Without this reset, a new stroke would be joined to the end of the last one by an erased
        // line. Began still goes on to erase, so a mere tap rubs out one spot.
        if (touch->phase == TouchPhase::Began) _lastErase.reset();
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled) return;
        // The image's own coordinates are used because the brush is drawn in the canvas texture's
        // space, not the stage's.
        erase(touch->getLocation(raw));
    });
    root.addChild(std::move(image));
}

void DemoScene::erase(Point p) {
    // Stamps along the segment from the previous point, so fast strokes leave no gaps.
    Point from = _lastErase.value_or(p);
    const float dx = p.x - from.x, dy = p.y - from.y;
    // Stamps are about a quarter of the brush, 7 units, apart: a move of 70 gives 10 steps. The
    // minimum of 1 makes a stroke's first point, with no length, stamp too.
    const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / (kBrushSize / 4)));
    // Counting from 1 skips the start point, which the previous call stamped; the last step has f
    // = 1 and lands on p.
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / steps;
        // Half the brush size is taken off so that the stamp is centred on the point.
        _brush->setPosition(from.x + dx * f - kBrushSize / 2, from.y + dy * f - kBrushSize / 2);
        _canvas->draw(*_brush);
    }
    _lastErase = p;
}

}  // namespace eng
