/*
 * Builds one exit-popup icon from its JSON entry; a missing member becomes empty text.
 */
#include "game/net/ExitIconRecord.h"

#include "game/net/JsonField.h"

namespace lumo {

ExitIconRecord ExitIconRecord::fromJson(const nlohmann::json& record) {
    return {JsonField::text(record, "thumbnail"), JsonField::text(record, "code"),
            JsonField::text(record, "url")};
}

}  // namespace lumo
