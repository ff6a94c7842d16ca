#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace lumosrv {

// A named case of the server's answers, so that one data set per case can be played against
// the real game: the members of "result" replace those of the answer (null removes one), and
// "files" serves made-up files by path ahead of the picture folder, each one of
//   {"text": "..."}   that text,
//   {"size": N}       N bytes that begin as a PNG and never become one,
//   {"status": S}     no file, status S.
class Variant {
  public:
    struct File {
        std::string text;
        size_t size = 0;  // > 0: the made-up picture of that many bytes
        int status = 200;
    };
    // Largest made-up file.
    static constexpr size_t MAX_SIZE = 256u * 1024 * 1024;

    // The case `name` of the variants file; throws std::runtime_error when the file cannot be
    // read or has no such case.
    static Variant load(const std::filesystem::path& file, const std::string& name);
    // variants.json beside the content file.
    static std::filesystem::path fileBeside(const std::filesystem::path& content);

    void applyTo(nlohmann::json& content) const;
    const File* file(const std::string& path) const;

  private:
    nlohmann::json _result = nlohmann::json::object();
    std::map<std::string, File> _files;
};

}  // namespace lumosrv
