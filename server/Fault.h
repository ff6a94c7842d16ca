#pragma once

#include <optional>
#include <string>

namespace lumosrv {

// Ways the server can misbehave on purpose, so that every failure of the game's client can be
// produced in a test.
enum class Fault {
    None,
    Refuse,      // nothing listens on the port: connections are refused
    Slow,        // answers after a delay
    Status500,   // HTTP 500
    Html,        // an HTML page instead of JSON
    Truncated,   // the connection closes before the announced length is sent
    WrongTypes,  // a `result` whose members all have the wrong types
    Huge,        // an endless answer (100 MB)
};

std::optional<Fault> faultFromName(const std::string& name);
const char* faultName(Fault fault);

}  // namespace lumosrv
