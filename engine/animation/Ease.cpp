/*
 * Turns linear progress into eased progress. applyEase settles the ends first, then hands the open
 * range between them to one curve. The two-sided eases are joined from a pair of curves by
 * combine, and BounceIn is derived from bounceOut, so changing one curve also changes those built
 * on it.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

namespace {
// Sets how far the back curves overshoot: backIn dips to about -0.1 near t = 0.42, and backOut
// peaks at about 1.1.
constexpr float kBack = 1.70158f;

float easeIn(float t) {
    return t * t;
}
float easeOut(float t) {
    return -t * (t - 2);
}
float backIn(float t) {
    return t * t * ((kBack + 1) * t - kBack);
}
float backOut(float t) {
    float inv = t - 1;
    return inv * inv * ((kBack + 1) * inv + kBack) + 1;
}
float elasticIn(float t) {
    // The formula gives about -0.0005 at 0, so the ends are returned exactly. The shift s, a
    // quarter period, puts the sine at its extreme where the swing is largest.
    if (t == 0 || t == 1) return t;
    constexpr float p = 0.3f, s = p / 4;
    float inv = t - 1;
    return -std::pow(2.0f, 10 * inv) * std::sin((inv - s) * 2 * std::numbers::pi_v<float> / p);
}
float elasticOut(float t) {
    if (t == 0 || t == 1) return t;
    constexpr float p = 0.3f, s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi_v<float> / p) + 1;
}
float bounceOut(float t) {
    constexpr float s = 7.5625f, p = 2.75f;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) {
        t -= 1.5f / p;
        return s * t * t + 0.75f;
    }
    if (t < 2.5f / p) {
        t -= 2.25f / p;
        return s * t * t + 0.9375f;
    }
    t -= 2.625f / p;
    return s * t * t + 0.984375f;
}
float circIn(float t) {
    // Rounding could push the difference just below zero, where sqrt would give NaN.
    return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
}
float circOut(float t) {
    return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1)));
}

// First half runs `first` over [0, 0.5], second half runs `second` over [0.5, 1].
float combine(float t, float (*first)(float), float (*second)(float)) {
    // Each half is stretched to [0, 1] and its result halved: EaseInOut at 0.25 gives 0.5 * 0.5² =
    // 0.125. Both halves meet at 0.5.
    return t < 0.5f ? 0.5f * first(t * 2) : 0.5f * second(t * 2 - 1) + 0.5f;
}
}  // namespace

float applyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return easeIn(t);
        case Ease::EaseOut:
            return easeOut(t);
        case Ease::EaseInOut:
            return combine(t, easeIn, easeOut);
        case Ease::EaseOutIn:
            return combine(t, easeOut, easeIn);
        case Ease::BackIn:
            return backIn(t);
        case Ease::BackOut:
            return backOut(t);
        case Ease::BackInOut:
            return combine(t, backIn, backOut);
        case Ease::ElasticIn:
            return elasticIn(t);
        case Ease::ElasticOut:
            return elasticOut(t);
        case Ease::BounceIn:
            // bounceOut played backwards and upside down.
            return 1 - bounceOut(1 - t);
        case Ease::BounceOut:
            return bounceOut(t);
        case Ease::CircIn:
            return circIn(t);
        case Ease::CircOut:
            return circOut(t);
        case Ease::CircInOut:
            return combine(t, circIn, circOut);
    }
    return t;
}

}  // namespace eng
