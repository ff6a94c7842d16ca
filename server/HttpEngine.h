#pragma once

#include <httplib.h>

namespace lumosrv {

// The HTTP library's routing and answers, fed requests that the server's own front has already
// read whole: the library never reads from a client itself, so no worker waits on one.
class HttpEngine : public httplib::Server {
  public:
    HttpEngine();
    ~HttpEngine() override;
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;
    // Off: streamed answers stop at their next piece (the server is stopping).
    void setAnswering(bool on);
    // Answers the one request of the stream; false when the answer could not be written.
    // `closed` says whether the client asked to close afterwards.
    bool answer(httplib::Stream& stream, bool& closed);

  private:
    int _placeholder;
};

}  // namespace lumosrv
