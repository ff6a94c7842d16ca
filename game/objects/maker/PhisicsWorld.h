#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Point.h"
#include "engine/display/Sprite.h"

class b2World;
class b2Body;
class b2MouseJoint;

namespace lumo {

// Loose pieces in a walled cavity, pushed by a paddle disc that a soft spring pulls after the
// finger. Draws nothing: each frame it steps the simulation and copies every moving piece's
// place and turn onto the picture bound to it. Simulation coordinates are the host's.
class PhisicsWorld : public eng::Sprite {
  public:
    static constexpr int BEGAN = 0;
    static constexpr int ENDED = 1;
    static constexpr int MOVED = 2;
    static constexpr int PAN_BOWL = 1;

    PhisicsWorld(int kind, int paddleSize, float wallX = 0, float wallY = 0);
    ~PhisicsWorld() override;

    void init(const std::vector<eng::DisplayObject*>& pictures, float diameter);
    void act(int phase, int x = 0, int y = 0);
    void destroy();

    // One simulation step of `seconds` (the per-frame step calls it with the frame's time).
    void step(double seconds);
    bool running() const { return _running; }
    // For tests: bodies in the world (container and ground included), the paddle disc's centre.
    int bodyCount() const;
    std::optional<eng::Point> paddlePosition() const;
    std::vector<eng::Point> piecePositions() const;

  private:
    void build();
    b2Body* makePiece(float radius);
    void scatter(b2Body* piece);

    int _wallType;
    int _paddleSize;
    float _wallX;
    float _wallY;
    std::unique_ptr<b2World> space;
    b2Body* _ground = nullptr;  // the world's fixed frame, for the hand joint
    b2MouseJoint* handJoint = nullptr;
    std::vector<b2Body*> vBody;
    std::vector<eng::DisplayObject*> _pictures;
    std::vector<bool> _wasAwake;
    b2Body* paddleBody = nullptr;
    bool _running = false;
    uint64_t _frameListener = 0;
};

}  // namespace lumo
