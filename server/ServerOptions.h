#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "server/Fault.h"

namespace lumosrv {

struct ServerOptions {
    bool help = false;
    std::string host = "127.0.0.1";
    int port = 0;                    // 0: a free port chosen when the server starts
    std::filesystem::path content;   // the answer file; empty: content.json of the data
    std::string variant;             // a named case of variants.json beside it; empty: none
    std::filesystem::path pictures;  // picture folder; empty: beside the content file
    std::string db;              // SQLite file or postgresql:// address; empty: lumo-server.db here
    long long dbMaxBytes = 0;    // SQLite only: inserts past this size fail as on a full disk
    std::filesystem::path site;  // web build served beside the API; empty: none
    Fault fault = Fault::None;
    double slowSeconds = 0;
    bool log = true;  // one line per request on standard output

    // Throws std::invalid_argument with a message naming the bad option.
    static ServerOptions parse(const std::vector<std::string>& args);
    static std::string helpText(const std::string& program);
};

}  // namespace lumosrv
