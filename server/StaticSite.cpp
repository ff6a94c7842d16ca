/*
 * Answers GET and HEAD requests from a folder of files. serve lets resolve turn the request path
 * into a canonical file under _root, swaps in a precompressed sibling if the client takes one,
 * derives ETag and date from the file really sent, and ends in a redirect, a 304, or a body that
 * is streamed unless empty. Media type and cache policy come from the plain file's name, not the
 * sibling's. _root is set in the constructor and only read afterwards.
 */
#include "server/StaticSite.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace lumosrv {

namespace fs = std::filesystem;

namespace {

// A year: what a name that changes with its content can be kept for.
constexpr const char* kImmutable = "public, max-age=31536000, immutable";
// Caches may keep the answer but must ask again before each use, which the ETag makes cheap.
constexpr const char* kRevalidate = "no-cache";
constexpr size_t kChunk = 64 * 1024;

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Gives at least one part, so callers may read the first unchecked: "" gives one empty part, "/a/"
// gives "", "a" and "".
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = s.find(by, start)) != std::string::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Only the last dot counts: "app.js.map" gives "map", and a name without a dot gives "".
std::string extensionOf(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? "" : lower(fileName.substr(dot + 1));
}

std::string httpDate(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    // %a and %b follow the C locale, which has to stay one with English names for a valid HTTP
    // date.
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

std::optional<std::time_t> parseHttpDate(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // The whole text must match this one date form; otherwise the caller treats the condition as
    // not met.
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    return timegm(&tm);
}

std::time_t secondsOf(fs::file_time_type t) {
    const auto system = std::chrono::file_clock::to_sys(t);
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(system));
}

// The decoded path (it starts with '/') made fit for a header again.
std::string encodePath(const std::string& path) {
    const auto segments = split(path, '/');
    std::string out;
    // The path starts with '/', so segment 0 is empty and skipped. Encoding by segment keeps the
    // slashes themselves unescaped.
    for (size_t i = 1; i < segments.size(); ++i)
        out += "/" + httplib::detail::encode_query_param(segments[i]);
    return out;
}

// If-None-Match holds the tag (weak comparison: a W/ prefix does not count) or "*".
bool noneMatch(const std::string& header, const std::string& etag) {
    // Cutting at commas suffices, as the tags made in serve hold only hex digits, dashes and an
    // encoding name within their quotes.
    for (const auto& part : split(header, ',')) {
        std::string tag = trim(part);
        if (tag == "*") return true;
        if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
        if (tag == etag) return true;
    }
    return false;
}

}  // namespace

StaticSite::StaticSite(const fs::path& root) {
    std::error_code ec;
    // inside compares against this path element by element, so it must be absolute and free of
    // symlinks like the paths it is given.
    _root = fs::canonical(root, ec);
    if (ec || !fs::is_directory(_root, ec))
        throw std::runtime_error("the site folder " + root.string() + " is not a folder");
}

std::string StaticSite::contentType(const std::string& fileName) {
    static const std::vector<std::pair<std::string, std::string>> types = {
        {"html", "text/html; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"mjs", "text/javascript; charset=utf-8"},
        {"wasm", "application/wasm"},
        {"webmanifest", "application/manifest+json"},
        {"json", "application/json"},
        {"css", "text/css; charset=utf-8"},
        {"png", "image/png"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"webp", "image/webp"},
        {"txt", "text/plain; charset=utf-8"},
        {"ogg", "audio/ogg"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"map", "application/json"},
        // Emscripten's file package: bytes the script reads itself.
        {"data", "application/octet-stream"},
    };
    const std::string ext = extensionOf(fileName);
    for (const auto& [name, type] : types)
        if (name == ext) return type;
    return "application/octet-stream";
}

bool StaticSite::isVersioned(const std::string& fileName) {
    const std::string ext = extensionOf(fileName);
    // Their addresses are what the browser and the home screen keep, so they never change.
    if (ext == "html" || ext == "webmanifest") return false;
    // For "main-0123abcd.js" the stem is "main-0123abcd"; with '-' turned into '.' it splits into
    // "main" and "0123abcd", and the second part qualifies. Decimal digits are hex digits too, so
    // "12345678" also counts.
    std::string stem = fileName.substr(0, fileName.size() - (ext.empty() ? 0 : ext.size() + 1));
    std::replace(stem.begin(), stem.end(), '-', '.');
    for (const auto& part : split(stem, '.'))
        if (part.size() >= 8 && std::all_of(part.begin(), part.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; }))
            return true;
    return false;
}

std::vector<std::string> StaticSite::acceptedEncodings(const std::string& acceptEncoding) {
    struct Offer {
        std::string name;
        double q;
    };
    std::vector<Offer> offers;
    std::optional<double> any;
    for (const auto& item : split(acceptEncoding, ',')) {
        const auto fields = split(item, ';');
        std::string name = lower(trim(fields[0]));
        if (name.empty()) continue;
        double q = 1;
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string param = lower(trim(fields[i]));
            // A value that is no number reads as 0, which refuses the encoding.
            if (param.rfind("q=", 0) == 0) q = std::strtod(param.c_str() + 2, nullptr);
        }
        if (name == "x-gzip") name = "gzip";
        if (name == "*")
            any = q;
        else
            offers.push_back({name, q});
    }
    std::vector<Offer> ours;
    for (const char* wanted : {"br", "gzip"}) {
        auto it = std::find_if(offers.begin(), offers.end(),
                               [&](const Offer& o) { return o.name == wanted; });
        // An entry by name beats "*", whatever their order: "gzip;q=0, *" leaves only br, and
        // "gzip;q=0.5, *;q=0.8" gives br, then gzip. Without either, the encoding is not offered.
        const double q = it != offers.end() ? it->q : any.value_or(0);
        if (q > 0) ours.push_back({wanted, q});
    }
    // Ties go to brotli, the smaller one.
    std::stable_sort(ours.begin(), ours.end(),
                     [](const Offer& a, const Offer& b) { return a.q > b.q; });
    std::vector<std::string> names;
    for (const auto& o : ours) names.push_back(o.name);
    return names;
}

bool StaticSite::inside(const fs::path& canonical) const {
    // Compares whole path elements, not characters, so with the root /srv/site the path /srv/site2
    // is outside. The root itself counts as inside.
    auto [r, c] = std::mismatch(_root.begin(), _root.end(), canonical.begin(), canonical.end());
    return r == _root.end();
}

std::optional<fs::path> StaticSite::resolve(const std::string& path, bool& isFolder) const {
    isFolder = false;
    if (path.empty() || path[0] != '/') return std::nullopt;
    fs::path rel;
    for (const auto& segment : split(path, '/')) {
        // Doubled and trailing slashes are ignored; "/" leaves rel empty and so names the root
        // folder.
        if (segment.empty()) continue;
        if (segment == "." || segment == ".." || segment.find('\0') != std::string::npos ||
            segment.find('\\') != std::string::npos)
            return std::nullopt;
        rel /= segment;
    }
    std::error_code ec;
    // Symlinks are followed first and the target judged after, so none leads out.
    fs::path file = fs::canonical(_root / rel, ec);
    // canonical also fails for a missing file, so missing and outside look the same to the caller.
    if (ec || !inside(file)) return std::nullopt;
    if (fs::is_directory(file, ec)) {
        isFolder = true;
        // index.html may be a symlink of its own, so it is resolved and judged again.
        file = fs::canonical(file / "index.html", ec);
        if (ec || !inside(file)) return std::nullopt;
    }
    // Keeps out folders, pipes and devices, which have no fixed length to send.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

bool StaticSite::serve(const httplib::Request& req, httplib::Response& res) const {
    if (req.method != "GET" && req.method != "HEAD") return false;
    bool isFolder = false;
    const auto file = resolve(req.path, isFolder);
    if (!file) return false;
    if (isFolder && req.path.back() != '/') {
        // Relative links of the folder's page need the slash.
        res.status = 301;
        res.set_header("Location", encodePath(req.path) + "/");
        return true;
    }

    const std::string name = file->filename().string();
    fs::path sent = *file;
    std::string encoding;
    bool hasSibling = false;
    std::error_code ec;
    auto sibling = [&](const std::string& enc) -> std::optional<fs::path> {
        // A sibling can be a symlink too, so it passes the same test as the plain file.
        const fs::path p =
            fs::canonical(fs::path(file->string() + (enc == "br" ? ".br" : ".gz")), ec);
        if (ec || !inside(p) || !fs::is_regular_file(p, ec)) return std::nullopt;
        return p;
    };
    // Looked up whatever the client accepts: the plain answer needs Vary as well, or a shared
    // cache could hand one client's encoding to another.
    for (const char* enc : {"br", "gzip"}) hasSibling = hasSibling || sibling(enc).has_value();
    for (const auto& enc : acceptedEncodings(req.get_header_value("Accept-Encoding"))) {
        if (auto p = sibling(enc)) {
            encoding = enc;
            sent = *p;
            break;
        }
    }

    const auto size = fs::file_size(sent, ec);
    if (ec) return false;
    const auto modified = fs::last_write_time(sent, ec);
    if (ec) return false;
    char tag[80];
    // A sent file of 4096 bytes gives a tag starting with "1000-", then its time in hex. The
    // encoding at the end keeps the variants' tags apart even when size and time agree. With
    // 64-bit values this takes at most 41 bytes.
    std::snprintf(tag, sizeof tag, "\"%jx-%jx%s%s\"", static_cast<uintmax_t>(size),
                  static_cast<uintmax_t>(modified.time_since_epoch().count()),
                  encoding.empty() ? "" : "-", encoding.c_str());
    const std::string etag = tag;
    const std::time_t modifiedSeconds = secondsOf(modified);

    // These headers are set before the freshness test so that a 304 carries them too.
    res.set_header("Cache-Control", isVersioned(name) ? kImmutable : kRevalidate);
    res.set_header("ETag", etag);
    res.set_header("Last-Modified", httpDate(modifiedSeconds));
    if (hasSibling) res.set_header("Vary", "Accept-Encoding");
    res.set_header("X-Content-Type-Options", "nosniff");

    bool fresh = false;
    // If-None-Match wins and the date is then ignored: dates have whole seconds and miss a second
    // change within one, which the tag can tell.
    if (req.has_header("If-None-Match")) {
        fresh = noneMatch(req.get_header_value("If-None-Match"), etag);
    } else if (req.has_header("If-Modified-Since")) {
        const auto since = parseHttpDate(req.get_header_value("If-Modified-Since"));
        fresh = since && modifiedSeconds <= *since;
    }
    if (fresh) {
        res.status = 304;
        return true;
    }

    res.status = 200;
    if (!encoding.empty()) res.set_header("Content-Encoding", encoding);
    const std::string type = contentType(name);
    // An empty file has nothing to stream, and the provider below reports a read of 0 bytes as
    // failure.
    if (size == 0) {
        res.set_content("", type);
        return true;
    }
    // The provider runs after serve has returned, so it shares ownership of the stream; it is also
    // copied, which an ifstream cannot be.
    auto in = std::make_shared<std::ifstream>(sent, std::ios::binary);
    if (!*in) return false;
    // Streamed in chunks: the data package is megabytes. A provider with a length is also never
    // compressed again by the HTTP layer.
    res.set_content_provider(size, type,
                             [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // One call sends at most a chunk and the HTTP layer asks again
                                 // from the new offset: 150000 bytes go out as 65536, 65536 and
                                 // 18928.
                                 std::string chunk(std::min(length, kChunk), '\0');
                                 // A read that met the end of the file leaves the fail bit set,
                                 // and seekg would then do nothing.
                                 in->clear();
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                                 const auto got = static_cast<size_t>(in->gcount());
                                 // False ends the transfer, for instance when the file has shrunk
                                 // and the announced length can no longer be met.
                                 return got > 0 && sink.write(chunk.data(), got);
                             });
    return true;
}

}  // namespace lumosrv
