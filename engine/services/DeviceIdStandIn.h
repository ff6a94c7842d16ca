#pragma once

#include <optional>
#include <string>

namespace eng {

// Desktop form of the device-id extension: a desktop has no device id, so it answers nothing.
// Tests set an answer (an id, "0", an empty text) to run the other branches.
class DeviceIdStandIn {
  public:
    static std::optional<std::string> getDeviceId();
    static void setAnswer(std::optional<std::string> answer);
    // How often it was asked (the stored identity must spare the question).
    static int askedCount();
    static void resetForTests();
};

}  // namespace eng
