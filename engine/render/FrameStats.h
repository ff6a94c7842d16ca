#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Why a batch of quads was drawn before the next quad could join it.
enum class BatchBreak { Texture, Blend, Brightness, Full, Clip, Target, Layer, Explicit, End };
inline constexpr std::size_t kBatchBreakKinds = 9;
const char* batchBreakName(BatchBreak cause);

// One draw call as sent: its texture (GL name and size; 0 for solid colour), the quads in it, the
// named object whose quad began it (the nearest named ancestor) and what ended it.
struct FrameBatch {
    unsigned texture = 0;
    int width = 0, height = 0;
    int quads = 0;
    std::string object;
    BatchBreak ended = BatchBreak::End;
};

// The cost of one frame: CPU time of the logic (input, clock, tweens, the stage's frame events)
// and of the render submit, plus what the painter sent. gpuWaitMs is the glFinish wait when asked.
struct FrameStats {
    double logicMs = 0;
    double renderMs = 0;
    double gpuWaitMs = 0;
    bool drawn = false;
    int drawCalls = 0;
    int quads = 0;
    int textureBinds = 0;
    int textureUploads = 0;  // pictures sent to the GPU while the frame was drawn
    std::array<int, kBatchBreakKinds> ended{};  // draw calls by what ended their batch
    std::vector<FrameBatch> batches;            // every draw call in order

    // Draw calls past the first: each one a batch that something ended (see `ended` for what).
    int batchBreaks() const;
    int breaksFor(BatchBreak cause) const { return ended[static_cast<std::size_t>(cause)]; }
};

}  // namespace eng
