#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lumosrv {

// The maker's more-games page, where the game's "more games" button leads: plain HTML listing
// the house-ad games of the answer's `result` (banner picture, title in the page's language,
// store link).
class MoreGamesPage {
  public:
    // `lang` "ko" gives the Korean titles, anything else the English ones. The pictures are under
    // `housead_path`, as the game's banner finds them.
    static std::string html(const nlohmann::json& result, const std::string& lang);

    // Text as HTML text or attribute value.
    static std::string escape(const std::string& text);
};

}  // namespace lumosrv
