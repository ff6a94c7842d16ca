/*
 * Checks how VersionCheckResult::fromAnswer turns the text of a server answer into a record, and
 * what it does with odd, damaged or oversized input. Two levels of failure are kept apart: text
 * that is not one whole JSON object with an object under result gives no record, while a bad
 * member inside a good result merely reads as empty. Most tests go through parsed(), which wraps
 * the members under test in such an answer; the others call fromAnswer directly. The tests share
 * no state and need no order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/net/VersionCheckResult.h"

using lumo::VersionCheckResult;

namespace {

// A refused answer is recorded as a failure together with its JSON, and value_or then hands back a
// default record, so the calling test goes on instead of reading an empty optional.
VersionCheckResult parsed(const std::string& resultJson) {
    auto r = VersionCheckResult::fromAnswer("{\"result\":" + resultJson + "}");
    EXPECT_TRUE(r.has_value()) << resultJson;
    return r.value_or(VersionCheckResult{});
}

// Numbers come in both spellings on purpose: score as "3" and as 2.5, the probabilities as "0.25"
// and 0.5. Either spelling has to end up as the same kind of number.
TEST(VersionCheckResult, ReadsEveryMemberWithNumbersAsNumbersOrText) {
    auto r = parsed(R"({
        "version": "1.2", "ios_url": "https://a/ios", "more_url": "https://a/more",
        "housead_list": [
            {"code": "M0001", "url": "market://details?id=x", "img": "x.png",
             "title": "가", "title_e": "A", "score": "3"},
            "not a record",
            {"code": "M0002", "score": 2.5}],
        "housead_path": "http://h/img/", "housead_time": "12.7", "housealert_prob": "0.25",
        "full_banner_prob": 0.5,
        "admob_exit_house": [{"thumbnail": "/t/1.png", "code": "M0003", "url": "http://e"}],
        "banner_pos": "T",
        "install_applist": [{"package_name": "p", "install_reward": "Y", "run_reward": "N",
                             "enActiveYN": "Y", "img_portrait": "a.png",
                             "img_portrait_en": "b.png", "img_run_portrait": "",
                             "img_run_portrait_en": "d.png"}],
        "install_rewardlist": [1, "two"], "install_click": "TRUE", "normal_adfree": "true",
        "admob_full_score": "0.7", "tnk_full_score": 0.3})");
    EXPECT_DOUBLE_EQ(r.version, 1.2);
    EXPECT_EQ(r.ios_url, "https://a/ios");
    EXPECT_EQ(r.more_url, "https://a/more");
    // Three entries go in and two come out: the plain string is dropped without leaving a gap, so
    // M0002 moves up to index 1.
    ASSERT_EQ(r.housead_list.size(), 2u);
    EXPECT_EQ(r.housead_list[0].code, "M0001");
    EXPECT_EQ(r.housead_list[0].url, "market://details?id=x");
    EXPECT_EQ(r.housead_list[0].img, "x.png");
    EXPECT_EQ(r.housead_list[0].title, "가");
    EXPECT_EQ(r.housead_list[0].title_e, "A");
    EXPECT_DOUBLE_EQ(r.housead_list[0].score, 3);
    EXPECT_DOUBLE_EQ(r.housead_list[1].score, 2.5);
    EXPECT_EQ(r.housead_list[1].img, "");
    EXPECT_EQ(r.housead_path, "http://h/img/");
    // The text "12.7" gives 12: the fraction is cut off, not rounded up to 13.
    EXPECT_EQ(r.housead_time, 12);
    EXPECT_DOUBLE_EQ(r.housealert_prob, 0.25);
    EXPECT_DOUBLE_EQ(r.full_banner_prob, 0.5);
    ASSERT_EQ(r.admob_exit_house.size(), 1u);
    EXPECT_EQ(r.admob_exit_house[0].thumbnail, "/t/1.png");
    EXPECT_EQ(r.admob_exit_house[0].code, "M0003");
    EXPECT_EQ(r.admob_exit_house[0].url, "http://e");
    EXPECT_TRUE(r.bannerAtTop());
    ASSERT_TRUE(r.install_applist.has_value());
    ASSERT_EQ(r.install_applist->size(), 1u);
    const auto& offer = r.install_applist->front();
    EXPECT_EQ(offer.package_name, "p");
    EXPECT_EQ(offer.install_reward, "Y");
    EXPECT_EQ(offer.run_reward, "N");
    EXPECT_EQ(offer.enActiveYN, "Y");
    EXPECT_EQ(offer.img_portrait, "a.png");
    EXPECT_EQ(offer.img_portrait_en, "b.png");
    EXPECT_EQ(offer.img_run_portrait, "");
    EXPECT_EQ(offer.img_run_portrait_en, "d.png");
    // This list stays raw JSON, so a number and a string can sit side by side with their types
    // kept.
    EXPECT_EQ(r.install_rewardlist, nlohmann::json::parse(R"([1, "two"])"));
    EXPECT_EQ(r.install_click, "TRUE");
    EXPECT_EQ(r.normal_adfree, "true");
    EXPECT_DOUBLE_EQ(r.admob_full_score, 0.7);
    EXPECT_DOUBLE_EQ(r.tnk_full_score, 0.3);
}

// An empty result and one full of wrong types must read alike. The doubles become NaN, which tells
// a missing value from a real zero; housead_time is a whole number and falls back to 0.
TEST(VersionCheckResult, MissingOrWrongTypedMembersReadAsEmpty) {
    for (const char* json : {R"({})",
                             R"({"version": {"a": 1}, "housead_list": "x", "housead_time": [],
                                 "admob_exit_house": {}, "install_applist": "none",
                                 "install_rewardlist": 3, "banner_pos": null,
                                 "full_banner_prob": true, "ios_url": []})"}) {
        auto r = parsed(json);
        EXPECT_TRUE(std::isnan(r.version)) << json;
        EXPECT_TRUE(r.housead_list.empty());
        EXPECT_EQ(r.housead_time, 0);
        EXPECT_TRUE(r.admob_exit_house.empty());
        // Here the optional itself stays unset, so a missing list differs from one that was sent
        // empty.
        EXPECT_FALSE(r.install_applist.has_value());
        EXPECT_TRUE(r.install_rewardlist.is_array() && r.install_rewardlist.empty());
        EXPECT_FALSE(r.bannerAtTop());
        // The second JSON sends true for this member; a boolean does not count as 1.
        EXPECT_TRUE(std::isnan(r.full_banner_prob));
        EXPECT_TRUE(std::isnan(r.housealert_prob));
        EXPECT_EQ(r.ios_url, "");
    }
}

// Each version is compared with 1.2. The text "1.20" equals it as a number, although it would sort
// after "1.2" as a string. Blanks around the number are accepted, but "1.3x" is refused as a whole
// rather than read as 1.3, and "inf" does not count as larger.
TEST(VersionCheckResult, VersionIsNewerOnlyWhenLargerAsARealNumber) {
    struct Case {
        const char* version;
        bool newer;
    } cases[] = {{"1.3", true},       {"\"1.3\"", true}, {"\" 1.3 \"", true}, {"1.2", false},
                 {"\"1.20\"", false}, {"1.1", false},    {"\"abc\"", false},  {"\"1.3x\"", false},
                 {"\"inf\"", false},  {"\"\"", false},   {"null", false},     {"[1.3]", false},
                 {"true", false},     {"\"nan\"", false}};
    for (const auto& c : cases) {
        // The version is pasted in as raw JSON, so the quotes inside the table decide whether it
        // arrives as text or as a number.
        auto r = parsed(std::string("{\"version\":") + c.version + "}");
        EXPECT_EQ(r.isNewerThan(1.2), c.newer) << c.version;
    }
    EXPECT_FALSE(parsed("{}").isNewerThan(1.2));
}

TEST(VersionCheckResult, AnswersThatAreNotAResultObjectAreRefused) {
    // The brackets balance, so this is well-formed JSON; it is used both as the whole answer and
    // under result. fromAnswer has to return normally despite 100,000 levels of nesting.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Two cases hold a good result yet are still refused: one has text after the closing brace,
    // the other a number, 1e400, that is too large for a double.
    for (const std::string& text :
         {std::string(""), std::string("<html>500</html>"), std::string("[1,2]"),
          std::string("\"result\""), std::string("{}"), std::string(R"({"result": 3})"),
          std::string(R"({"result": [1]})"), std::string(R"({"result": {"version": 1.3)"),
          std::string(R"({"result": {"version": 1.3}} trailing)"),
          std::string(R"({"result": {"version": 1e400}})"), deep, "{\"result\":" + deep + "}"})
        EXPECT_FALSE(VersionCheckResult::fromAnswer(text).has_value()) << text.substr(0, 40);
    // An unknown member beside result does no harm.
    auto ok = VersionCheckResult::fromAnswer(R"({"result": {"banner_pos": "B"}, "extra": 1})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_FALSE(ok->bannerAtTop());
}

}  // namespace

namespace {

TEST(VersionCheckResult, HugeListsAreCutWhileReadAndTheRestStaysIntact) {
    nlohmann::json result = {{"version", 1.0}, {"banner_pos", "T"}};
    // Builds n entries numbered e0, e1 and so on, so the checks can tell which end of a list was
    // kept. The nested array puts extra brackets inside each entry, which must not be taken for
    // the start or end of the list being cut.
    auto list = [](const char* field, int n) {
        nlohmann::json l = nlohmann::json::array();
        for (int i = 0; i < n; ++i)
            l.push_back({{field, "e" + std::to_string(i)}, {"nested", {1, 2}}});
        return l;
    };
    result["admob_exit_house"] = list("code", 5000);
    result["housead_list"] = list("code", 5000);
    result["install_applist"] = list("package_name", 5000);
    result["install_rewardlist"] = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) result["install_rewardlist"].push_back(i);
    // Members after the lists, and lists elsewhere than in result, are untouched.
    result["more_url"] = "https://m";
    // nlohmann::json writes object keys in sorted order, not in the order they were set. So
    // more_url and version really do follow the long lists in the text, and the list under "other"
    // comes before result.
    const nlohmann::json answer = {{"other", list("code", 300)}, {"result", result}};
    auto r = VersionCheckResult::fromAnswer(answer.dump());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->admob_exit_house.size(), VersionCheckResult::MAX_EXIT_ICONS);
    // The last entry kept is e7, so the cut keeps the first eight, e0 to e7, in their order.
    EXPECT_EQ(r->admob_exit_house.back().code, "e7");
    EXPECT_EQ(r->housead_list.size(), VersionCheckResult::MAX_LIST_ENTRIES);
    ASSERT_TRUE(r->install_applist.has_value());
    EXPECT_EQ(r->install_applist->size(), VersionCheckResult::MAX_LIST_ENTRIES);
    EXPECT_EQ(r->install_applist->front().package_name, "e0");
    EXPECT_EQ(r->install_rewardlist.size(), VersionCheckResult::MAX_LIST_ENTRIES);
    EXPECT_EQ(r->more_url, "https://m");
    EXPECT_TRUE(r->bannerAtTop());

    // A key spelt with an escape is the same key once parsed: its list is cut all the same.
    std::string escaped = answer.dump();
    escaped.replace(escaped.find("admob_exit_house"), 16, "admob\\u005fexit_house");
    r = VersionCheckResult::fromAnswer(escaped);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->admob_exit_house.size(), VersionCheckResult::MAX_EXIT_ICONS);
}

}  // namespace
