/*
 * Maps each BatchBreak value to a label by its position and derives the number of batch breaks
 * from the draw-call count.
 */
#include "engine/render/FrameStats.h"

namespace eng {

const char* batchBreakName(BatchBreak cause) {
    static constexpr const char* kNames[kBatchBreakKinds] = {
        "texture", "blend", "brightness", "full", "clip", "target", "layer", "explicit", "end"};
    return kNames[static_cast<std::size_t>(cause)];
}

int FrameStats::batchBreaks() const {
    return drawCalls > 0 ? drawCalls - 1 : 0;
}

}  // namespace eng
