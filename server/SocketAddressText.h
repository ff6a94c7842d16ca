#pragma once

#include <sys/socket.h>

#include <string>

namespace lumosrv {

// The numeric address of an IPv4 or IPv6 socket address, and its port (0 for other families).
std::string socketAddressText(const sockaddr_storage& addr, int& port);

}  // namespace lumosrv
