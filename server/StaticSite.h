#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lumosrv {

// A folder of files (the web build of the game) served beside the API at the same origin.
// A file is sent as its precompressed sibling (NAME.br, NAME.gz) where the request accepts that
// encoding; names with a content hash in them are cached for a year, everything else (the page,
// its manifest, the service worker) is revalidated on every use. Nothing outside the folder is
// ever sent, symlinks included.
class StaticSite {
  public:
    // Throws std::runtime_error when root is not a readable folder.
    explicit StaticSite(const std::filesystem::path& root);

    // Answers a GET or HEAD for a path inside the folder; false when no file of the folder answers
    // it, so that the caller may give its own 404.
    bool serve(const httplib::Request& req, httplib::Response& res) const;

    // The media type of a file name; application/octet-stream when unknown.
    static std::string contentType(const std::string& fileName);
    // True for "name.0123abcd.ext" and "name-0123abcd.ext": eight or more hex digits between
    // separators mean the name changes whenever the content does.
    static bool isVersioned(const std::string& fileName);
    // Encodings of NAME.br / NAME.gz that Accept-Encoding allows, best first ("br", "gzip").
    static std::vector<std::string> acceptedEncodings(const std::string& acceptEncoding);

    const std::filesystem::path& root() const { return _root; }

  private:
    // The canonical file inside the folder that a decoded request path names, if any.
    std::optional<std::filesystem::path> resolve(const std::string& path, bool& isFolder) const;
    bool inside(const std::filesystem::path& canonical) const;

    std::filesystem::path _root;
};

}  // namespace lumosrv
