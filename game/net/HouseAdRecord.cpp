/*
 * Builds one house-ad entry from its JSON record, reading every text leniently and turning an
 * unusable score into 0.
 */
#include "game/net/HouseAdRecord.h"

#include <cmath>

#include "game/net/JsonField.h"

namespace lumo {

HouseAdRecord HouseAdRecord::fromJson(const nlohmann::json& record) {
    HouseAdRecord r;
    r.code = JsonField::text(record, "code");
    r.url = JsonField::text(record, "url");
    r.img = JsonField::text(record, "img");
    r.title = JsonField::text(record, "title");
    r.title_e = JsonField::text(record, "title_e");
    // Text such as "2.5" counts as a number; NaN is replaced so that it cannot spread through sums
    // or comparisons of scores.
    const double score = JsonField::real(record, "score");
    r.score = std::isnan(score) ? 0 : score;
    return r;
}

}  // namespace lumo
