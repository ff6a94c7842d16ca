#pragma once

namespace eng {

enum class Ease {
    Linear,
    EaseIn,   // quadratic
    EaseOut,  // quadratic, the default
    EaseInOut,
    EaseOutIn,
    BackIn,  // overshooting
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    BounceIn,
    BounceOut,
    CircIn,
    CircOut,
    CircInOut,
};

// Eased progress for linear progress t in [0, 1]; 0 and 1 map to themselves.
float applyEase(Ease ease, float t);

}  // namespace eng
