#pragma once

#include <string>

#include "engine/display/BlendMode.h"

namespace eng {

// Emitter settings as read from a particle description (.pex XML). Angles are in degrees, as
// in the file; times in seconds; sizes in pixels of the particle texture's frame.
struct ParticleConfig {
    struct Color {
        float red = 0, green = 0, blue = 0, alpha = 0;
        bool operator==(const Color&) const = default;
    };
    enum class EmitterType { Gravity = 0, Radial = 1 };

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float lifespan = 0, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;
    float angle = 0, angleVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    // Designer's emitter position; a system starts at its own origin and code moves it.
    float emitterX = 0, emitterY = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    // Gravity emitters.
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // Radial emitters.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color startColor, startColorVariance, finishColor, finishColorVariance;
    // GL blend factors as written in the file, and the blend mode they amount to.
    int blendFuncSource = 1, blendFuncDestination = 771;
    BlendMode blendMode = BlendMode::Normal;
    // Seconds of emission; <= 0 means without end.
    float duration = -1;

    // Throws std::runtime_error naming `sourceName` and the bad field.
    static ParticleConfig parse(const std::string& xml, const std::string& sourceName);
    static ParticleConfig load(const std::string& path);
};

}  // namespace eng
