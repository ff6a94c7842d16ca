#include "game/net/VersionCheckResult.h"

#include <optional>
#include <string>

#include "game/net/JsonField.h"

namespace lumo {

namespace {

// Entries past these are dropped while the answer is parsed, so that a huge list costs a scan and
// no records: the exit popup has 8 icon slots; the others are far beyond any real list.
size_t entriesKept(const std::string& list) {
    if (list == "admob_exit_house") return VersionCheckResult::MAX_EXIT_ICONS;
    if (list == "housead_list" || list == "install_applist" || list == "install_rewardlist")
        return VersionCheckResult::MAX_LIST_ENTRIES;
    return SIZE_MAX;
}

// One byte scan before the real parse: deep nesting is refused (a hostile answer cannot exhaust
// the stack), and the lists of `result` lose their entries past entriesKept, so that a huge
// answer costs a scan and not a parse. Nothing when nesting is too deep.
std::optional<std::string> screened(std::string_view text, int limit) {
    std::string out;
    int depth = 0;
    bool inString = false, escaped = false;
    size_t stringStart = 0, copiedTo = 0;
    std::string_view lastString, key1, key2;
    bool inResult = false;
    size_t cap = SIZE_MAX, commas = 0, cutFrom = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"') {
                inString = false;
                lastString = text.substr(stringStart, i - stringStart);
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                stringStart = i + 1;
                break;
            case ':':
                if (depth == 1) key1 = lastString;
                if (depth == 2) key2 = lastString;
                break;
            case '{':
            case '[':
                if (++depth > limit) return std::nullopt;
                if (depth == 2) inResult = c == '{' && key1 == "result";
                if (depth == 3 && inResult && c == '[') {
                    cap = entriesKept(std::string(key2));
                    commas = 0;
                }
                break;
            case ',':
                if (depth == 3 && cap != SIZE_MAX && ++commas == cap &&
                    cutFrom == std::string_view::npos)
                    cutFrom = i;
                break;
            case ']':
            case '}':
                if (depth == 3 && cap != SIZE_MAX) {
                    if (cutFrom != std::string_view::npos) {
                        out.append(text.substr(copiedTo, cutFrom - copiedTo));
                        copiedTo = i;
                        cutFrom = std::string_view::npos;
                    }
                    cap = SIZE_MAX;
                }
                if (depth == 2) inResult = false;
                --depth;
                break;
            default:
                break;
        }
    }
    out.append(text.substr(copiedTo));
    return out;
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
    const auto kept = screened(text, 64);
    if (!kept) return std::nullopt;
    // Lists the scan could not see (keys written with escapes) are cut while parsed. Parse
    // events as the library numbers them: `result` is the object at depth 1, the entries
    // of its lists start at depth 3.
    bool inResult = false;
    std::string key;
    size_t cap = SIZE_MAX, count = 0;
    auto keep = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::key && depth == 1) inResult = parsed == "result";
        if (event == E::key && depth == 2) key = parsed.get<std::string>();
        if (depth == 2 && (event == E::array_start || event == E::object_start)) {
            cap = event == E::array_start && inResult ? entriesKept(key) : SIZE_MAX;
            count = 0;
        }
        if (depth == 3 && cap != SIZE_MAX &&
            (event == E::object_start || event == E::array_start || event == E::value))
            return ++count <= cap;
        return true;
    };
    auto answer = nlohmann::json::parse(*kept, keep, false);
    if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
    auto it = answer.find("result");
    if (it == answer.end() || !it->is_object()) return std::nullopt;
    return fromJson(*it);
}

}  // namespace lumo
