#pragma once

#include <string>

#include "engine/textures/BitmapData.h"

namespace eng {

// The social-sharing sheet of the iOS form. The desktop has none: the request is traced
// ("shareSheet") and, in a window, the message and link are shown as a toast.
class ShareSheet {
  public:
    static void share(const std::string& service, const std::string& message,
                      const BitmapData& image, const std::string& url);
};

}  // namespace eng
