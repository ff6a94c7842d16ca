#pragma once

#include <string>

#include "engine/events/Event.h"

namespace lumo {

// A status report of the offerwall extension: its code as the type, its level as `data`.
class TNKANEEvent : public eng::Event {
  public:
    static constexpr const char* TNK_FAIL_NO_AD = "tnkFailNoAd";
    static constexpr const char* TNK_FAIL_NO_IMAGE = "tnkFailNoImage";
    static constexpr const char* TNK_FAIL_TIMEOUT = "tnkFailTimeout";
    static constexpr const char* TNK_FAIL_CANCELED = "tnkFailCanceled";
    static constexpr const char* TNK_FAIL_SYSTEM = "tnkFailSystem";
    static constexpr const char* TNK_FULL_ONCLOSE = "tnkOnClose";
    static constexpr const char* TNK_FULL_ONLOAD = "tnkFullOnLoad";
    static constexpr const char* TNK_VIDEO_ONLOAD = "tnkVideoOnLoad";
    static constexpr const char* TNK_VIDEO_COMPLETED = "tnkVideoCompleted";
    static constexpr const char* TNK_VIDEO_ONCLOSE = "tnkVideoOnClose";

    TNKANEEvent(std::string type, std::string level)
        : Event(std::move(type)), data(std::move(level)) {}

    // True for the codes above; the wrapper drops every other report.
    static bool isKnownCode(const std::string& code);

    std::string data;
};

}  // namespace lumo
