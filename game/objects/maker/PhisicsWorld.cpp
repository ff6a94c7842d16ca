#include "game/objects/maker/PhisicsWorld.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Random.h"
#include "engine/events/Event.h"

namespace lumo {

namespace {

// Box2D is tuned for metres: 1 m is 100 design units.
constexpr float kUnitsPerMetre = 100;
// With no gravity and no floor to rub against, this damping is what brings a pushed piece to rest.
constexpr float kDrag = 10;
constexpr float kPieceRadius = 10;
// A piece of radius 10 has density 1 and so weighs pi * 0.1 * 0.1, about 0.03 kg; the far heavier
// paddle is hardly slowed by it.
constexpr float kPaddleMass = 10;
constexpr int kPieceCount = 36;
// The spring that pulls the paddle after the finger: soft, with no force limit to speak of.
constexpr float kHandHertz = 5;
constexpr float kHandDamping = 0.7f;
constexpr float kHandMaxForce = 1e6f;
constexpr double kMaxStep = 1.0 / 30;

b2Vec2 toWorld(float x, float y) {
    return {x / kUnitsPerMetre, y / kUnitsPerMetre};
}

eng::Point toUnits(const b2Vec2& v) {
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

// The wok's bowl: eight triangles around a cavity, relative to the container body.
constexpr float kPanBowl[8][3][2] = {
    {{-18, 133}, {36, 18}, {-15, -25}},  {{224, -19}, {-15, -25}, {36, 18}},
    {{279, 159}, {271, -21}, {228, 20}}, {{271, -21}, {38, -24}, {228, 20}},
    {{-18, 67}, {-21, 218}, {37, 167}},  {{224, 213}, {37, 167}, {-21, 218}},
    {{276, 48}, {233, 157}, {278, 214}}, {{78, 204}, {278, 214}, {233, 157}},
};

}  // namespace

PhisicsWorld::PhisicsWorld(int kind, int paddleSize, float wallX, float wallY)
    : _wallType(kind), _paddleSize(paddleSize), _wallX(wallX), _wallY(wallY) {
    name = "phisicsWorld";
    touchable = false;
    build();
    visible = false;
}

PhisicsWorld::~PhisicsWorld() {
    if (_frameListener) removeEventListener(eng::Event::ENTER_FRAME, _frameListener);
}

void PhisicsWorld::build() {
    space = std::make_unique<b2World>(b2Vec2(0, 0));
    b2BodyDef groundDef;
    _ground = space->CreateBody(&groundDef);

    b2BodyDef wallDef;
    wallDef.position = toWorld(_wallX, _wallY);
    b2Body* wall = space->CreateBody(&wallDef);
    // For other kinds the container body gets no fixtures, so nothing holds the pieces in.
    if (_wallType == PAN_BOWL) {
        // A Box2D polygon must be convex, so the hollow bowl is put together from triangles
        // instead of one outline.
        for (const auto& tri : kPanBowl) {
            b2Vec2 v[3];
            for (int i = 0; i < 3; ++i) v[i] = toWorld(tri[i][0], tri[i][1]);
            b2PolygonShape shape;
            shape.Set(v, 3);
            wall->CreateFixture(&shape, 0);
        }
    }
    for (int i = 0; i < kPieceCount; ++i) vBody.push_back(makePiece(kPieceRadius));
}

b2Body* PhisicsWorld::makePiece(float radius) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.linearDamping = kDrag;
    def.angularDamping = kDrag;
    b2Body* piece = space->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius / kUnitsPerMetre;
    piece->CreateFixture(&circle, 1);
    scatter(piece);
    return piece;
}

// Drops a piece at a random spot near (240, 340) and stops it. Pieces may overlap there; the
// solver pushes them apart in the following steps. `SetTransform` does not wake a sleeping body,
// and `step` skips sleepers, so without `SetAwake` the picture could stay at its old place.
void PhisicsWorld::scatter(b2Body* piece) {
    eng::Random& random = eng::Random::shared();
    const float x = 220 + 40 * static_cast<float>(random.next());
    const float y = 320 + 40 * static_cast<float>(random.next());
    piece->SetTransform(toWorld(x, y), 0);
    piece->SetLinearVelocity({0, 0});
    piece->SetAngularVelocity(0);
    piece->SetAwake(true);
}

void PhisicsWorld::init(const std::vector<eng::DisplayObject*>& pictures, float diameter) {
    visible = true;
    const float radius = diameter / 2;
    _pictures.assign(pictures.begin(), pictures.end());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The stock grows on demand: 40 pictures add 4 pieces to the first 36. With fewer
        // pictures, the surplus pieces stay in the world and still collide.
        if (vBody.size() < i + 1) vBody.push_back(makePiece(radius));
        b2Body* piece = vBody[i];
        scatter(piece);
        b2Fixture* fixture = piece->GetFixtureList();
        // The shape is resized in place, so the mass has to be worked out again from the new area.
        // A diameter of 30 gives radius 15, which is 0.15 m.
        fixture->GetShape()->m_radius = radius / kUnitsPerMetre;
        piece->ResetMassData();
    }
    _running = true;
    // Registered once and kept across `destroy`, which merely clears `_running`; a second listener
    // would step the world twice per frame.
    if (!_frameListener)
        _frameListener = addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event& e) {
            if (_running) step(static_cast<eng::EnterFrameEvent&>(e).passedTime());
        });
}

void PhisicsWorld::step(double seconds) {
    const size_t bound = std::min(_pictures.size(), vBody.size());
    // A piece that falls asleep in this step still takes the place the step gave it.
    _wasAwake.resize(bound);
    for (size_t i = 0; i < bound; ++i) _wasAwake[i] = vBody[i]->IsAwake();
    // A long frame is cut to 1/30 s: after a 0.5 s hitch the pieces lag behind real time instead
    // of leaping through each other.
    space->Step(static_cast<float>(std::clamp(seconds, 0.0, kMaxStep)), 8, 3);
    for (size_t i = 0; i < bound; ++i) {
        b2Body* piece = vBody[i];
        // Asleep both before and after the step means the piece has not moved, so its picture is
        // already right.
        if (!piece->IsAwake() && !_wasAwake[i]) continue;
        eng::Point at = toUnits(piece->GetPosition());
        _pictures[i]->setPosition(at.x, at.y);
        _pictures[i]->rotation = piece->GetAngle();
    }
}

void PhisicsWorld::act(int phase, int x, int y) {
    const b2Vec2 finger = toWorld(static_cast<float>(x), static_cast<float>(y));
    switch (phase) {
        case BEGAN: {
            // The disc is made at the first press and survives ENDED, so a later press takes hold
            // of it wherever it came to rest.
            if (!paddleBody) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position = finger;
                def.fixedRotation = true;
                def.linearDamping = kDrag;
                def.angularDamping = kDrag;
                paddleBody = space->CreateBody(&def);
                b2CircleShape circle;
                circle.m_radius = static_cast<float>(_paddleSize) / 2 / kUnitsPerMetre;
                paddleBody->CreateFixture(&circle, 1);
                // Replaces the mass derived from the fixture, which would grow with the paddle's
                // size.
                b2MassData mass;
                mass.mass = kPaddleMass;
                mass.center.SetZero();
                mass.I = 0;
                paddleBody->SetMassData(&mass);
            }
            // A second BEGAN without an ENDED would otherwise leave two springs pulling the disc.
            if (handJoint) space->DestroyJoint(handJoint);
            // The joint's paddle-side anchor is where the finger is now, in the disc's frame, so
            // the disc keeps its offset from the finger instead of jumping under it.
            b2MouseJointDef def;
            def.bodyA = _ground;
            def.bodyB = paddleBody;
            def.target = finger;
            def.maxForce = kHandMaxForce;
            // Reads the bodies' masses, so it must follow `SetMassData`. The static ground counts
            // as zero, leaving 10 kg: stiffness is 10 * (2 * pi * 5)^2, about 9870.
            b2LinearStiffness(def.stiffness, def.damping, kHandHertz, kHandDamping, _ground,
                              paddleBody);
            handJoint = static_cast<b2MouseJoint*>(space->CreateJoint(&def));
            paddleBody->SetAwake(true);
            break;
        }
        case MOVED:
            if (handJoint) handJoint->SetTarget(finger);
            break;
        case ENDED:
            if (handJoint) space->DestroyJoint(handJoint);
            handJoint = nullptr;
            break;
        default:
            break;
    }
}

void PhisicsWorld::destroy() {
    visible = false;
    // The joint goes first: destroying the paddle body also frees joints attached to it, which
    // would leave `handJoint` dangling.
    if (handJoint) space->DestroyJoint(handJoint);
    handJoint = nullptr;
    if (paddleBody) space->DestroyBody(paddleBody);
    paddleBody = nullptr;
    _running = false;
}

int PhisicsWorld::bodyCount() const {
    return space->GetBodyCount();
}

std::optional<eng::Point> PhisicsWorld::paddlePosition() const {
    if (!paddleBody) return std::nullopt;
    return toUnits(paddleBody->GetPosition());
}

std::vector<eng::Point> PhisicsWorld::piecePositions() const {
    std::vector<eng::Point> out;
    for (const b2Body* piece : vBody) out.push_back(toUnits(piece->GetPosition()));
    return out;
}

}  // namespace lumo

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Box2D times every step for a profile that nothing here reads, with two wall-clock reads per
// island and per time of impact. The shared library reaches its timer through its symbol table,
// so these definitions stand in for it: a step on the virtual clock reads no wall clock.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0;
}
#endif
