#pragma once

#include <functional>
#include <string>

namespace eng {

// Desktop form of the advertising-id extension: answers a little later, on the UI thread, with an
// id of this installation kept in private storage. Tests can delay the answer or withhold it.
class AdIdStandIn {
  public:
    static constexpr const char* STORE_FILE = "adid";

    static void request(std::function<void(const std::string&)> callback);
    static void setDelay(double seconds);
    static void setWithheld(bool withheld);
    static void resetForTests();
    // The installation's id, made and stored on first use.
    static std::string installationId();
};

}  // namespace eng
