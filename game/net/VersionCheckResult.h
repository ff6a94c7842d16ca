#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/ExitIconRecord.h"
#include "game/net/HouseAdRecord.h"
#include "game/net/RewardOfferRecord.h"

namespace lumo {

// The `result` record of the version check's answer: the newest version, the store links, the
// house-ad list and the advertising configuration. Members keep the server's names. A member
// that is missing or of the wrong type reads as empty text, an empty list, or NaN for a number
// (so a probability compares false), except `housead_time`, which gives 0.
struct VersionCheckResult {
    // An answer's lists are cut to these while it is read (the rest never becomes a record).
    static constexpr size_t MAX_EXIT_ICONS = 8;
    static constexpr size_t MAX_LIST_ENTRIES = 100;

    double version = 0;
    std::string ios_url;
    std::string more_url;
    std::vector<HouseAdRecord> housead_list;
    std::string housead_path;
    int housead_time = 0;
    double housealert_prob = 0;
    double full_banner_prob = 0;
    std::vector<ExitIconRecord> admob_exit_house;
    std::string banner_pos;
    std::optional<std::vector<RewardOfferRecord>> install_applist;  // absent unless a list
    nlohmann::json install_rewardlist = nlohmann::json::array();    // kept as sent
    std::string install_click;
    std::string normal_adfree;
    double admob_full_score = 0;
    double tnk_full_score = 0;

    // True only when `version` is a number larger than the game's own.
    bool isNewerThan(double gameVersion) const { return gameVersion < version; }
    // "T" puts the banner at the top; anything else, absent included, at the bottom.
    bool bannerAtTop() const { return banner_pos == "T"; }

    static VersionCheckResult fromJson(const nlohmann::json& result);
    // The whole answer text: nullopt unless it is a JSON object whose `result` is an object.
    static std::optional<VersionCheckResult> fromAnswer(std::string_view text);
};

}  // namespace lumo
