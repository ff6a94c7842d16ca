#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Http.h"

namespace eng {

// One request in flight, shared by Http and its transport.
struct Http::Request {
    uint64_t id = 0;
    std::string method;
    std::string url;
    std::string form;
    std::vector<uint8_t> body;
    size_t maxBody = 0;
    bool tooLarge = false;
    char error[256] = {};
    Done done;
    Fail fail;
    void* transfer = nullptr;  // the transport's handle (a curl easy handle, a browser fetch)

    ~Request();  // the transport's: frees `transfer`
};

}  // namespace eng
