#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lumo {

// A promotion icon of the exit popup (an entry of `admob_exit_house`).
struct ExitIconRecord {
    std::string thumbnail;  // picture path on the maker's server
    std::string code;       // game code
    std::string url;        // link

    static ExitIconRecord fromJson(const nlohmann::json& record);
};

}  // namespace lumo
