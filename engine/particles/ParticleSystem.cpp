/*
 * Simulates and draws a particle emitter. start() sets how long emission lasts; each advanceTime()
 * then ages the live particles, removes the dead, spawns those due in that frame and, for a timed
 * emission, sends COMPLETE once nothing is left. spawn() draws a particle's start values and
 * per-second deltas from the config, and advanceParticle() integrates them, both for the living
 * and for the part of a frame a newborn has already lived. render() makes one textured quad of
 * each particle and changes none of them.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/render/Painter.h"
#include "engine/textures/Texture.h"

namespace eng {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// Uniform in [-1, 1).
float spread() {
    return static_cast<float>(Random::shared().next() * 2 - 1);
}

// With a variance of 0 no random number is drawn, so changing a variance to or from 0 shifts the
// sequence for later draws. Base 100 with variance 20 gives 80 up to 120.
float vary(float base, float variance) {
    return variance == 0 ? base : base + variance * spread();
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config, std::shared_ptr<Texture> texture)
    : _config(config), _texture(std::move(texture)) {
    _particles.reserve(static_cast<size_t>(std::max(_config.maxParticles, 0)));
}

ParticleSystem::~ParticleSystem() = default;

// Births balance deaths at the cap: 50 particles living 2 s give 25 a second. A lifespan of 0 or
// less gives rate 0, and so no births.
double ParticleSystem::emissionRate() const {
    return _config.lifespan > 0 ? _config.maxParticles / static_cast<double>(_config.lifespan) : 0;
}

void ParticleSystem::start(std::optional<double> duration) {
    double d = duration.value_or(_config.duration);
    // Written as !(d > 0) so that NaN counts as endless too.
    bool endless = !(d > 0) || std::isinf(d);
    _emissionTime = endless ? std::numeric_limits<double>::infinity() : d;
    _timed = !endless;
    _frameTime = 0;
}

// Without clearing, _timed stays set, so a timed emission that is cut short still sends COMPLETE
// when its last particle dies.
void ParticleSystem::stop(bool clearParticles) {
    _emissionTime = 0;
    if (clearParticles) {
        _particles.clear();
        _timed = false;
    }
}

void ParticleSystem::spawn(double age) {
    const ParticleConfig& c = _config;
    float lifespan = vary(c.lifespan, c.lifespanVariance);
    // Variance can take the lifespan to 0 or below. Such a particle is never born, and the
    // divisions by lifespan below rely on that.
    if (lifespan <= 0) return;
    Particle p;
    p.totalTime = lifespan;
    p.x = emitterX + c.sourceVarianceX * spread();
    p.y = emitterY + c.sourceVarianceY * spread();
    p.startX = emitterX;
    p.startY = emitterY;
    float angle = vary(c.angle, c.angleVariance) * kDegToRad;
    float speed = vary(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    float startRadius = vary(c.maxRadius, c.maxRadiusVariance);
    float endRadius = vary(c.minRadius, c.minRadiusVariance);
    p.emitRadius = startRadius;
    // From maxRadius to minRadius over the life: 100 to 20 in 2 s is -40 a second.
    p.emitRadiusDelta = (endRadius - startRadius) / lifespan;
    p.emitRotation = angle;
    p.emitRotationDelta = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * kDegToRad;
    p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);
    float startSize = std::max(0.1f, vary(c.startSize, c.startSizeVariance));
    float endSize = std::max(0.1f, vary(c.finishSize, c.finishSizeVariance));
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / lifespan;
    float startRotation = vary(c.rotationStart, c.rotationStartVariance) * kDegToRad;
    float endRotation = vary(c.rotationEnd, c.rotationEndVariance) * kDegToRad;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / lifespan;
    auto color = [&](float start, float startVar, float end, float endVar, float& value,
                     float& delta) {
        float from = vary(start, startVar), to = vary(end, endVar);
        value = from;
        delta = (to - from) / lifespan;
    };
    color(c.startColor.red, c.startColorVariance.red, c.finishColor.red, c.finishColorVariance.red,
          p.red, p.redDelta);
    color(c.startColor.green, c.startColorVariance.green, c.finishColor.green,
          c.finishColorVariance.green, p.green, p.greenDelta);
    color(c.startColor.blue, c.startColorVariance.blue, c.finishColor.blue,
          c.finishColorVariance.blue, p.blue, p.blueDelta);
    color(c.startColor.alpha, c.startColorVariance.alpha, c.finishColor.alpha,
          c.finishColorVariance.alpha, p.alpha, p.alphaDelta);
    // Born part-way through the frame: catch up on the time already lived.
    if (age > 0) advanceParticle(p, static_cast<float>(std::min<double>(age, lifespan)));
    _particles.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, float passedTime) const {
    // A particle never ages past its total time, so size, colour and rotation stop at their finish
    // values.
    float dt = std::min(passedTime, p.totalTime - p.currentTime);
    if (dt <= 0) return;
    p.currentTime += dt;
    if (_config.emitterType == ParticleConfig::EmitterType::Radial) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Worked out afresh from the emitter's present place, which is why radial particles follow
        // it; the position set in spawn() is replaced.
        p.x = emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        float dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor keeps the division defined for a particle still at its start point; its
        // direction is then 0, 0 and only gravity acts.
        float distance = std::max(std::sqrt(dx * dx + dy * dy), 0.01f);
        float radialX = dx / distance, radialY = dy / distance;
        // The radial direction turned by a quarter: 1, 0 becomes 0, 1. It must be taken before
        // radialX and radialY are scaled below.
        float tangentialX = -radialY * p.tangentialAcceleration;
        float tangentialY = radialX * p.tangentialAcceleration;
        radialX *= p.radialAcceleration;
        radialY *= p.radialAcceleration;
        p.velocityX += dt * (_config.gravityX + radialX + tangentialX);
        p.velocityY += dt * (_config.gravityY + radialY + tangentialY);
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.size += p.sizeDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.red += p.redDelta * dt;
    p.green += p.greenDelta * dt;
    p.blue += p.blueDelta * dt;
    p.alpha += p.alphaDelta * dt;
}

void ParticleSystem::advanceTime(double passedTime) {
    if (passedTime <= 0) return;
    // Age the living; the dead are swapped out (order does not matter for additive sparks).
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        advanceParticle(p, static_cast<float>(passedTime));
        if (p.currentTime >= p.totalTime) {
            // The index stays put, so the particle moved into this slot is aged as well.
            p = _particles.back();
            _particles.pop_back();
        } else {
            ++i;
        }
    }
    if (_emissionTime > 0) {
        double rate = emissionRate();
        if (rate > 0) {
            double between = 1 / rate;
            // Emission stops part-way through this frame when its time runs out.
            double emitting = std::min(passedTime, _emissionTime);
            // At 25 births a second one is due every 0.04 s. A frame of 0.1 s starting from 0
            // spawns at ages 0.1, 0.06 and 0.02 and leaves -0.02, which is carried into the next
            // frame.
            _frameTime += emitting;
            while (_frameTime > 0) {
                // At the cap the birth is skipped but its time is still spent, so no backlog
                // bursts out later.
                if (numParticles() < _config.maxParticles) spawn(_frameTime);
                _frameTime -= between;
            }
        }
        if (!std::isinf(_emissionTime)) _emissionTime = std::max(0.0, _emissionTime - passedTime);
    }
    if (_timed && _emissionTime <= 0 && _particles.empty()) {
        // Cleared before the event, so that a listener may call start() and keep the new
        // emission's flag.
        _timed = false;
        dispatchEventWith(Event::COMPLETE);
    }
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    Rectangle local{emitterX, emitterY, 0, 0};
    for (const auto& p : _particles) {
        float half = p.size / 2;
        local = local.united({p.x - half, p.y - half, p.size, p.size});
    }
    return getTransformationMatrix(targetSpace).transformRect(local);
}

void ParticleSystem::render(Painter& painter) {
    if (_particles.empty() || !_texture) return;
    float textureW = _texture->width(), textureH = _texture->height();
    if (textureW <= 0 || textureH <= 0) return;
    painter.pushState();
    Painter::State& state = painter.state();
    // A copy, because state.modelview is overwritten for each particle.
    const Matrix parent = state.modelview;
    // The file's blend mode, unless this object was given one of its own.
    if (blendMode == BlendMode::Auto) state.blendMode = _config.blendMode;
    for (const auto& p : _particles) {
        // Size is the drawn width and the height keeps the texture's ratio: size 16 with a 64 by
        // 32 texture draws 16 by 8.
        float scale = p.size / textureW;
        Matrix m = Matrix::scaling(scale, scale)
                       .then(Matrix::rotation(p.rotation))
                       .then(Matrix::translation(p.x, p.y))
                       .then(parent);
        state.modelview = m;
        auto channel = [](float v) {
            // Variance can push a channel outside 0 to 1, which would spill into its neighbours
            // when packed; 0.5 gives 128.
            return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        uint32_t rgb = (channel(p.red) << 16) | (channel(p.green) << 8) | channel(p.blue);
        painter.drawQuad(_texture.get(), {-textureW / 2, -textureH / 2, textureW, textureH}, rgb,
                         std::clamp(p.alpha, 0.0f, 1.0f));
    }
    painter.popState();
}

}  // namespace eng
