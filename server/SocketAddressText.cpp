/*
 * Turns a socket address into numeric text and a host-order port, taking the IPv4 or IPv6 layout
 * by the family field; with any other family the text stays empty and the port 0.
 */
#include "server/SocketAddressText.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace lumosrv {

std::string socketAddressText(const sockaddr_storage& addr, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    port = 0;
    if (addr.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    return text;
}

}  // namespace lumosrv
