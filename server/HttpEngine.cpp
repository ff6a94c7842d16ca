#include "server/HttpEngine.h"

#include <fcntl.h>
#include <unistd.h>

namespace lumosrv {

HttpEngine::HttpEngine() : _placeholder(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
    setAnswering(true);
}

HttpEngine::~HttpEngine() {
    setAnswering(false);
    if (_placeholder >= 0) ::close(_placeholder);
}

void HttpEngine::setAnswering(bool on) {
    // The library streams an answer's content only while it has a listening socket; ours is
    // the front's, so a descriptor of no use stands in for it.
    svr_sock_ = on ? _placeholder : INVALID_SOCKET;
}

bool HttpEngine::answer(httplib::Stream& stream, bool& closed) {
    closed = false;
    // The front has sent "100 Continue" already and holds the whole body.
    return process_request(stream, false, closed,
                           [](httplib::Request& req) { req.headers.erase("Expect"); });
}

}  // namespace lumosrv
