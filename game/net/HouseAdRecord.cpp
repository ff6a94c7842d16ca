#include "game/net/HouseAdRecord.h"

#include <cmath>

#include "game/net/JsonField.h"

namespace lumo {

HouseAdRecord HouseAdRecord::fromJson(const nlohmann::json& record) {
    using H = HouseAdRecord;
    H r;
    JsonField::texts(record, r, "code", &H::code, "url", &H::url, "img", &H::img, "title",
                     &H::title, "title_e", &H::title_e);
    const double score = JsonField::real(record, "score");
    r.score = std::isnan(score) ? 0 : score;
    return r;
}

}  // namespace lumo
