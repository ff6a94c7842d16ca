#pragma once

#include <stdexcept>
#include <string>

namespace lumo {

// Raised by Assets::create for a name the packed table does not have, or whose file is missing.
class AssetNotFound : public std::runtime_error {
  public:
    explicit AssetNotFound(const std::string& name, const std::string& why)
        : std::runtime_error("asset \"" + name + "\": " + why), _name(name) {}
    const std::string& assetName() const { return _name; }

  private:
    std::string _name;
};

}  // namespace lumo
