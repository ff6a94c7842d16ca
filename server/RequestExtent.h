#pragma once

#include <cstddef>
#include <string_view>

namespace lumosrv {

// How much of a byte stream makes its first HTTP/1.1 request, judged before anything is parsed
// for real: headers within their cap, a body of Content-Length bytes or chunks that end, and the
// body within its cap while it is still arriving, so that no request is read whole to learn it
// was too big.
struct RequestExtent {
    enum class State { Incomplete, Complete, Refused };
    State state = State::Incomplete;
    size_t size = 0;  // Complete: bytes of the request, headers and body
    int status = 0;   // Refused: the status to answer (400, 413, 431, 501)
    bool headersDone = false;
    bool expectsContinue = false;  // the client waits for "100 Continue" before its body

    static RequestExtent measure(std::string_view in, size_t maxHeaderBytes, size_t maxBodyBytes);
};

}  // namespace lumosrv
