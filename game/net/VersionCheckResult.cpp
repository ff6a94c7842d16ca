/*
 * Turns the text of a version-check answer into a typed result. The text passes a nesting check,
 * then a parse without exceptions, then a search for the `result` object; failing any of these
 * gives nullopt. From there on nothing is refused: each member is read leniently, and lists are
 * converted entry by entry through the record type's own fromJson.
 */
#include "game/net/VersionCheckResult.h"

#include "game/net/JsonField.h"

namespace lumo {

namespace {

// Deep nesting is refused before parsing, so that a hostile answer cannot exhaust the stack.
bool nestingWithin(std::string_view text, int limit) {
    // Counts open brackets outside strings. With a limit of 2, "[[1]]" passes and "[[[" fails at
    // its third bracket. Brackets within quotes do not count, and a backslash shields the next
    // character, so an escaped quote does not end the string.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

template <typename Record>
std::vector<Record> records(const nlohmann::json& list) {
    // Entries that are not objects are skipped, so the result can be shorter than the list; the
    // order is kept.
    std::vector<Record> out;
    for (const auto& entry : list)
        if (entry.is_object()) out.push_back(Record::fromJson(entry));
    return out;
}

}  // namespace

VersionCheckResult VersionCheckResult::fromJson(const nlohmann::json& result) {
    VersionCheckResult r;
    r.version = JsonField::real(result, "version");
    r.ios_url = JsonField::text(result, "ios_url");
    r.more_url = JsonField::text(result, "more_url");
    r.housead_list = records<HouseAdRecord>(JsonField::list(result, "housead_list"));
    r.housead_path = JsonField::text(result, "housead_path");
    r.housead_time = JsonField::integer(result, "housead_time", 0);
    r.housealert_prob = JsonField::real(result, "housealert_prob");
    r.full_banner_prob = JsonField::real(result, "full_banner_prob");
    r.admob_exit_house = records<ExitIconRecord>(JsonField::list(result, "admob_exit_house"));
    r.banner_pos = JsonField::text(result, "banner_pos");
    // JsonField::list alone gives an empty array for a missing member too. The test keeps the two
    // apart: an empty list sent by the server sets an empty vector, no list leaves the optional
    // unset.
    if (result.is_object() && result.contains("install_applist") &&
        result["install_applist"].is_array())
        r.install_applist = records<RewardOfferRecord>(JsonField::list(result, "install_applist"));
    r.install_rewardlist = JsonField::list(result, "install_rewardlist");
    r.install_click = JsonField::text(result, "install_click");
    r.normal_adfree = JsonField::text(result, "normal_adfree");
    r.admob_full_score = JsonField::real(result, "admob_full_score");
    r.tnk_full_score = JsonField::real(result, "tnk_full_score");
    return r;
}

std::optional<VersionCheckResult> VersionCheckResult::fromAnswer(std::string_view text) {
    if (!nestingWithin(text, 64)) return std::nullopt;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested on the next line.
    auto answer = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    auto it = answer.find("result");
    if (it == answer.end() || !it->is_object()) return std::nullopt;
    return fromJson(*it);
}

}  // namespace lumo
