#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct HttpResponse {
    int status = 0;
    std::vector<uint8_t> body;
    std::string text() const { return std::string(body.begin(), body.end()); }
};

// A request that did not succeed: status 0 for transport failures (no connection, timeout),
// otherwise the HTTP status (400 and above).
struct HttpError {
    int status = 0;
    std::string message;
};

}  // namespace eng
