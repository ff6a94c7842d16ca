#pragma once

namespace synth {

// Feedback delay applied to the whole mix.
struct EchoSpec {
    double delay = 0;
    double feedback = 0.3;
    double mix = 0.3;
};

}  // namespace synth
