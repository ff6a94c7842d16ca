// lumo-server: the maker's web server of Chef Lumo as a program of its own.
#include <csignal>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "server/Server.h"

namespace {
// A signal handler may portably write this type; the handlers only set the flag and main does the
// actual stopping.
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "lumo-server";
    lumosrv::ServerOptions options;
    try {
        options = lumosrv::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << program << ": " << e.what() << "\n";
        // Bad usage exits with 2, a failure to load, bind or run with 1.
        return 2;
    }
    if (options.help) {
        std::cout << lumosrv::ServerOptions::helpText(program);
        return 0;
    }
    if (options.content.empty())
        options.content = lumosrv::Server::defaultContent(LUMO_SERVER_DATA_DIR);
    try {
        lumosrv::Server server(options);
        server.start();
        // Installed after start() has returned, so a signal during start-up still has its default
        // effect. Afterwards the loop notices the flag within about 100 ms and stops the server in
        // order.
        std::signal(SIGINT, [](int) { g_stop = 1; });
        std::signal(SIGTERM, [](int) { g_stop = 1; });
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
