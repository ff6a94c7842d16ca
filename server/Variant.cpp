/*
 * Reads one named case from a JSON file and lays it over the server's content. Loading is strict
 * about the outer structure and throws there, but lenient about single members of the wrong type.
 * The loaded case then works in two ways: its result members are written into a content object,
 * and its files are looked up by exact path.
 */
#include "server/Variant.h"

#include <fstream>
#include <stdexcept>

namespace lumosrv {

std::filesystem::path Variant::fileBeside(const std::filesystem::path& content) {
    return content.parent_path() / "variants.json";
}

Variant Variant::load(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the variants file " + file.string());
    // With exceptions off, a syntax error yields a discarded value, so one check covers both bad
    // cases.
    const auto all = nlohmann::json::parse(in, nullptr, false);
    if (all.is_discarded() || !all.is_object())
        throw std::runtime_error("the variants file " + file.string() + " is not a JSON object");
    if (!all.contains(name) || !all[name].is_object())
        throw std::runtime_error("no variant '" + name + "' in " + file.string());
    const auto& v = all[name];
    Variant out;
    if (v.contains("result") && v["result"].is_object()) out._result = v["result"];
    if (v.contains("files") && v["files"].is_object()) {
        for (const auto& [path, spec] : v["files"].items()) {
            File f;
            if (!spec.is_object())
                throw std::runtime_error("variant '" + name + "': file " + path +
                                         " is not a record");
            // A member of the wrong type is skipped and the default stays: a size of -5 is not
            // unsigned and leaves 0.
            if (spec.contains("text") && spec["text"].is_string()) f.text = spec["text"];
            if (spec.contains("size") && spec["size"].is_number_unsigned())
                f.size = std::min<size_t>(spec["size"].get<size_t>(), MAX_SIZE);
            if (spec.contains("status") && spec["status"].is_number_integer())
                f.status = spec["status"];
            out._files[path] = std::move(f);
        }
    }
    return out;
}

void Variant::applyTo(nlohmann::json& content) const {
    auto& result = content["result"];
    for (const auto& [key, value] : _result.items()) {
        if (value.is_null())
            result.erase(key);
        else
            result[key] = value;
    }
}

const Variant::File* Variant::file(const std::string& path) const {
    auto it = _files.find(path);
    return it == _files.end() ? nullptr : &it->second;
}

}  // namespace lumosrv
