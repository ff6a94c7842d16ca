/*
 * Builds the whole more-games page as one string from the `result` object of the content. html
 * walks the house-ad list, reads each field through textOf, drops entries it cannot show and
 * escapes the text it takes from the content before placing it between fixed pieces of markup.
 * Malformed content leads to fewer items, down to an empty list.
 */
#include "server/MoreGamesPage.h"

namespace lumosrv {

namespace {

// The checks run in this order because indexing a const object with an absent key is not allowed,
// and get would throw for a value that is not a string.
std::string textOf(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return "";
    return entry[key].get<std::string>();
}

// Only links a phone can follow to a store or a page; anything else (a script address) is left
// out of the page.
bool linkable(const std::string& url) {
    for (const char* scheme : {"market://", "http://", "https://"})
        if (url.rfind(scheme, 0) == 0) return true;
    return false;
}

}  // namespace

// A single pass over the input, so the "&" of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b".
std::string MoreGamesPage::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string MoreGamesPage::html(const nlohmann::json& result, const std::string& lang) {
    const bool korean = lang == "ko";
    const std::string heading = korean ? "다른 게임도 즐겨 보세요" : "More games to enjoy";
    std::string items;
    const std::string path = textOf(result, "housead_path");
    if (result.is_object() && result.contains("housead_list") &&
        result["housead_list"].is_array()) {
        for (const auto& game : result["housead_list"]) {
            const std::string url = textOf(game, "url");
            std::string title = textOf(game, korean ? "title" : "title_e");
            // An English page falls back to the Korean title when title_e is absent or empty.
            if (title.empty()) title = textOf(game, "title");
            if (title.empty() || !linkable(url)) continue;
            const std::string img = textOf(game, "img");
            items += "<li><a href=\"" + escape(url) + "\">";
            // A name with a slash costs the entry its picture but not its link. Path and name are
            // joined without a separator, so housead_path has to end with one.
            if (!img.empty() && img.find('/') == std::string::npos)
                items += "<img src=\"" + escape(path + img) + "\" alt=\"\">";
            items += "<span>" + escape(title) + "</span></a></li>\n";
        }
    }
    // The items go in unescaped because their values were escaped above; doing it here would show
    // the tags as text.
    return "<!DOCTYPE html>\n<html lang=\"" + std::string(korean ? "ko" : "en") +
           "\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           heading +
           "</title>\n<style>\n"
           "body { margin: 0; padding: 16px; background: #fff7ea; color: #4a2f1d;"
           " font-family: sans-serif; }\n"
           "h1 { font-size: 22px; text-align: center; }\n"
           "ul { list-style: none; margin: 0; padding: 0; }\n"
           "li { margin: 12px auto; max-width: 480px; }\n"
           "a { display: block; padding: 10px; border-radius: 12px; background: #ffffff;"
           " color: inherit; text-decoration: none; box-shadow: 0 2px 4px rgba(74, 47, 29, 0.2); "
           "}\n"
           "img { display: block; width: 100%; border-radius: 8px; }\n"
           "span { display: block; padding-top: 8px; font-size: 18px; text-align: center; }\n"
           "</style>\n</head>\n<body>\n<h1>" +
           heading + "</h1>\n<ul>\n" + items + "</ul>\n</body>\n</html>\n";
}

}  // namespace lumosrv
