#include "game/net/RewardOfferRecord.h"

#include "game/net/JsonField.h"

namespace lumo {

RewardOfferRecord RewardOfferRecord::fromJson(const nlohmann::json& record) {
    using R = RewardOfferRecord;
    R r;
    JsonField::texts(record, r, "package_name", &R::package_name, "install_reward",
                     &R::install_reward, "run_reward", &R::run_reward, "enActiveYN", &R::enActiveYN,
                     "img_portrait", &R::img_portrait, "img_portrait_en", &R::img_portrait_en,
                     "img_run_portrait", &R::img_run_portrait, "img_run_portrait_en",
                     &R::img_run_portrait_en);
    return r;
}

}  // namespace lumo
