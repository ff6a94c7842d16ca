#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lumo {

// One of the maker's apps offered for an install or run reward (an entry of `install_applist`).
// Picture names are file names; empty means none.
struct RewardOfferRecord {
    std::string package_name;
    std::string install_reward;  // "Y": an install reward is offered
    std::string run_reward;      // "Y": a run reward is offered
    std::string enActiveYN;      // "Y": offered outside Korean too
    std::string img_portrait;
    std::string img_portrait_en;
    std::string img_run_portrait;
    std::string img_run_portrait_en;

    static RewardOfferRecord fromJson(const nlohmann::json& record);
};

}  // namespace lumo
