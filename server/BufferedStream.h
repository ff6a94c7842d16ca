#pragma once

#include <httplib.h>

#include <atomic>
#include <string>

namespace lumosrv {

// One request already read whole, offered to the HTTP engine as its stream; the answer is
// gathered and sent in as few writes as it takes (headers and a small body in one), with a
// deadline on each write so that a client that stops reading lets the worker go.
class BufferedStream : public httplib::Stream {
  public:
    BufferedStream(int fd, const std::string& request, std::string peerIp, int peerPort,
                   double writeSeconds, const std::atomic<bool>& abandon);

    bool is_readable() const override { return _at < _request.size(); }
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return _fd; }

    // Sends what is gathered; false when the client is gone or too slow.
    bool flush();

  private:
    bool sendAll(const char* data, size_t size);
    bool waitWritable(double seconds) const;

    int _fd;
    const std::string& _request;
    size_t _at = 0;
    std::string _peerIp;
    int _peerPort;
    double _writeSeconds;
    const std::atomic<bool>& _abandon;
    std::string _out;
    bool _failed = false;
};

}  // namespace lumosrv
