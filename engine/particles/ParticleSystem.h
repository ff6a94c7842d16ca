#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/Animatable.h"
#include "engine/display/DisplayObject.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {

class Texture;

// Emitter of textured particles. It advances only while it is on a juggler; emission starts with
// start(). After a timed emission ended and its last particle died it sends Event::COMPLETE once.
class ParticleSystem : public DisplayObject, public Animatable {
  public:
    ParticleSystem(const ParticleConfig& config, std::shared_ptr<Texture> texture);
    ~ParticleSystem() override;

    // Emits for `duration` seconds; none: the file's duration. <= 0 or infinity: without end.
    void start(std::optional<double> duration = std::nullopt);
    // Ends emission; with clearParticles the live ones vanish at once (and COMPLETE is not sent).
    void stop(bool clearParticles = false);
    bool isEmitting() const { return _emissionTime > 0; }

    // Where new particles are born, in own space; radial particles follow it while they live.
    float emitterX = 0;
    float emitterY = 0;

    int numParticles() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    const ParticleConfig& config() const { return _config; }
    // Particles born per second.
    double emissionRate() const;

    void advanceTime(double passedTime) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    // Particles take no touches.
    DisplayObject* hitTest(Point) override { return nullptr; }
    void render(Painter& painter) override;

  private:
    void spawn(double age);
    void advanceParticle(Particle& p, float passedTime) const;

    ParticleConfig _config;
    std::shared_ptr<Texture> _texture;
    std::vector<Particle> _particles;
    double _emissionTime = 0;  // seconds of emission left; infinity when without end
    double _frameTime = 0;     // time owed to the emitter since the last birth
    bool _timed = false;       // a timed emission that has not sent COMPLETE yet
};

}  // namespace eng
