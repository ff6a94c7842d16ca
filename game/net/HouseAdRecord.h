#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lumo {

// One of the maker's other games for the house-ad banner (an entry of `housead_list`).
struct HouseAdRecord {
    std::string code;     // game code
    std::string url;      // where a tap leads
    std::string img;      // picture file name, appended to `housead_path`
    std::string title;    // Korean title
    std::string title_e;  // English title
    double score = 0;     // weight; missing or non-numeric gives 0

    static HouseAdRecord fromJson(const nlohmann::json& record);
};

}  // namespace lumo
