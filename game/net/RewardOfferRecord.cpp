/*
 * Builds one reward offer from its JSON entry, all members as text.
 */
#include "game/net/RewardOfferRecord.h"

#include "game/net/JsonField.h"

namespace lumo {

RewardOfferRecord RewardOfferRecord::fromJson(const nlohmann::json& record) {
    RewardOfferRecord r;
    r.package_name = JsonField::text(record, "package_name");
    r.install_reward = JsonField::text(record, "install_reward");
    r.run_reward = JsonField::text(record, "run_reward");
    // Flags stay text and are not turned into booleans: a JSON true arrives as "true", which does
    // not equal the "Y" that marks an offer.
    r.enActiveYN = JsonField::text(record, "enActiveYN");
    r.img_portrait = JsonField::text(record, "img_portrait");
    r.img_portrait_en = JsonField::text(record, "img_portrait_en");
    r.img_run_portrait = JsonField::text(record, "img_run_portrait");
    r.img_run_portrait_en = JsonField::text(record, "img_run_portrait_en");
    return r;
}

}  // namespace lumo
