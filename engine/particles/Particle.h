#pragma once

namespace eng {

// One live particle; deltas are per second.
struct Particle {
    float x = 0, y = 0;
    float startX = 0, startY = 0;
    float velocityX = 0, velocityY = 0;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float emitRadius = 0, emitRadiusDelta = 0;
    float emitRotation = 0, emitRotationDelta = 0;  // radians
    float rotation = 0, rotationDelta = 0;          // radians
    float size = 0, sizeDelta = 0;                  // pixels
    float red = 1, green = 1, blue = 1, alpha = 1;
    float redDelta = 0, greenDelta = 0, blueDelta = 0, alphaDelta = 0;
    float currentTime = 0, totalTime = 0;
};

}  // namespace eng
