#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/EmbeddedAsset.h"

namespace lumo {

// The packed assets at scale factor 1, by asset name, and the folder they were packed into.
class AssetEmbeds_1x {
  public:
    static const std::map<std::string, EmbeddedAsset>& table();
    static std::optional<EmbeddedAsset> find(const std::string& name);

    // The bundle folder: set by the application, else $LUMO_DATA_DIR, else "data" next to the
    // executable, else the installed share folder.
    static const std::string& dataDir();
    static void setDataDir(std::string dir);
    static std::string pathOf(const EmbeddedAsset& asset);
};

}  // namespace lumo
