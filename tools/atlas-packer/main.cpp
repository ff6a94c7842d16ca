// atlas-packer: turns the SVG art into the packed pictures of the bundle.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/atlas-packer/AtlasPacker.h"
#include "tools/atlas-packer/ContactSheet.h"
#include "tools/atlas-packer/FrameTemplate.h"
#include "tools/atlas-packer/SpriteLoader.h"
#include "tools/atlas-packer/SvgRasterizer.h"

namespace {

namespace fs = std::filesystem;
using namespace atlaspack;

constexpr const char* kUsage =
    "usage:\n"
    "  atlas-packer pack <atlas> <out-dir> [--trim] [--padding N] [--max-size N]\n"
    "                    [--threads N] [--texture] [--contact sheet.png]\n"
    "                    [--part <atlas>=<svg file or folder>]... <svg file or folder>...\n"
    "  atlas-packer bitmap <in.svg> <out.png>\n"
    "  atlas-packer expand <name.tmpl.svg> <out-dir>\n";

// Leaves i on the number it consumed, so the caller's loop increment moves on to the next option.
// Text that does not start with a number makes std::stoi throw, which main reports.
int intArgument(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a number");
    return std::stoi(args[++i]);
}

// Loads the atlas's own sprites and those of its parts, packs them together on one page, then
// writes one region list per atlas. The parts' lists are written first, and the page itself goes
// out last with the main atlas.
int runPack(const std::vector<std::string>& args) {
    if (args.size() < 3) throw std::runtime_error(kUsage);
    const std::string atlasName = args[1], outDir = args[2];
    AtlasPacker::Options options;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. A
    // machine with 8 cores gets 4 threads unless --threads says otherwise.
    int threads = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    std::string contactPath;
    auto format = AtlasPacker::PageFormat::Png;
    std::vector<std::string> inputs;
    // Atlases of their own names whose frames share this atlas's page (one texture to bind).
    std::vector<std::pair<std::string, std::vector<std::string>>> parts;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--trim") {
            options.trim = true;
        } else if (args[i] == "--padding") {
            options.padding = intArgument(args, i);
        } else if (args[i] == "--max-size") {
            options.maxPageSize = intArgument(args, i);
        } else if (args[i] == "--threads") {
            threads = intArgument(args, i);
        } else if (args[i] == "--texture") {
            format = AtlasPacker::PageFormat::Texture;
        } else if (args[i] == "--contact") {
            if (++i >= args.size()) throw std::runtime_error("--contact needs a file");
            contactPath = args[i];
        } else if (args[i] == "--part") {
            // A missing argument is treated like one without an equals sign, and so is an empty
            // atlas name.
            const size_t eq = i + 1 < args.size() ? args[i + 1].find('=') : std::string::npos;
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error("--part needs <atlas>=<svg file or folder>");
            // The first equals sign splits the argument: hud=art/hud gives the name hud and the
            // input art/hud. The increment happens while name is initialized, so input already
            // reads the same argument.
            const std::string name = args[++i].substr(0, eq), input = args[i].substr(eq + 1);
            // Repeating --part with the same name adds inputs to that part. A vector is used so
            // the parts keep their command-line order.
            auto part = std::find_if(parts.begin(), parts.end(),
                                     [&](const auto& p) { return p.first == name; });
            if (part == parts.end()) part = parts.insert(parts.end(), {name, {}});
            part->second.push_back(input);
        } else {
            inputs.push_back(args[i]);
        }
    }
    // Each group is loaded on its own, so the loader notices a repeated name only within a group.
    // Repeats across groups are caught below, when the groups are joined.
    std::vector<Sprite> sprites = SpriteLoader(threads).load(inputs);
    std::vector<std::pair<std::string, std::vector<Sprite>>> partSprites;
    for (const auto& [name, partInputs] : parts)
        partSprites.emplace_back(name, SpriteLoader(threads).load(partInputs));
    fs::create_directories(outDir);
    if (!contactPath.empty()) {
        fs::create_directories(fs::path(contactPath).parent_path());
        // The sheets must be drawn before the sprites are moved into the common list.
        ContactSheet::render(atlasName, sprites).writePng(contactPath);
        for (const auto& [name, of] : partSprites)
            ContactSheet::render(name, of).writePng(
                (fs::path(contactPath).parent_path() / (name + ".png")).string());
    }
    // Every frame on the one page; each atlas lists its own, the parts naming this page.
    auto namesOf = [](const std::vector<Sprite>& of) {
        std::set<std::string> names;
        for (const Sprite& s : of) names.insert(s.name);
        return names;
    };
    // The names are copied out now because the next steps move the sprites away, and the packed
    // regions have to be divided among the atlases again afterwards.
    const std::set<std::string> ownNames = namesOf(sprites);
    std::vector<std::pair<std::string, std::set<std::string>>> partNames;
    std::set<std::string> taken = ownNames;
    std::vector<Sprite> all = std::move(sprites);
    for (auto& [name, of] : partSprites) {
        partNames.emplace_back(name, namesOf(of));
        for (Sprite& s : of) {
            // Regions are assigned to atlases by name alone, so a name shared by two groups would
            // put both frames into both lists.
            if (!taken.insert(s.name).second)
                throw std::runtime_error("atlas " + atlasName + ": " + s.name +
                                         " is named twice on one page");
            all.push_back(std::move(s));
        }
    }
    PackedAtlas atlas = AtlasPacker(options).pack(atlasName, all);
    // Reads atlas.regions by reference at the time of the call and keeps the packed order among
    // the matches.
    auto regionsOf = [&atlas](const std::set<std::string>& names) {
        std::vector<AtlasRegion> out;
        for (const AtlasRegion& r : atlas.regions)
            if (names.count(r.name)) out.push_back(r);
        return out;
    };
    // The parts' XML names this file too. For an atlas called ui it is ui.png, or ui.ltx with
    // --texture.
    const std::string image =
        atlasName + (format == AtlasPacker::PageFormat::Png ? ".png" : ".ltx");
    for (const auto& [name, names] : partNames) {
        // A part has no page of its own, so the 1 x 1 image merely fills the field. Its regions
        // still hold their positions on the shared page.
        PackedAtlas part{RasterImage(1, 1), regionsOf(names)};
        const fs::path xml = fs::path(outDir) / (name + ".xml");
        std::ofstream out(xml, std::ios::binary);
        out << AtlasPacker::regionXml(part, image);
        if (!out) throw std::runtime_error("cannot write " + xml.string());
        // A picture under the part's own name would be a leftover, since its XML points to the
        // shared page. fs::remove does not fail when there is no such file.
        fs::remove(fs::path(outDir) / (name + ".ltx"));
        fs::remove(fs::path(outDir) / (name + ".png"));
    }
    // Narrowing the list has to wait until the parts are done, because regionsOf would no longer
    // find their frames in it.
    atlas.regions = regionsOf(ownNames);
    AtlasPacker::write(atlas, atlasName, outDir, format);
    return 0;
}

int runBitmap(const std::vector<std::string>& args) {
    if (args.size() != 3) throw std::runtime_error(kUsage);
    const fs::path out(args[2]);
    // A bare file name such as out.png has no folder to create.
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    SvgRasterizer::rasterizeFile(args[1]).writePng(out.string());
    return 0;
}

// Writes each frame of a template as an SVG file of its own. The names follow the same scheme the
// sprite loader uses, so packing the written files gives the same texture names as packing the
// template.
int runExpand(const std::vector<std::string>& args) {
    if (args.size() != 3 || !FrameTemplate::isTemplatePath(args[1])) {
        throw std::runtime_error(kUsage);
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + args[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const FrameTemplate frames(text, args[1]);
    const std::string base = FrameTemplate::baseName(fs::path(args[1]).filename().string());
    fs::create_directories(args[2]);
    for (int i = 0; i < frames.frameCount(); ++i) {
        // The stream is a temporary, so each file is closed at the end of the statement, before
        // the next frame is expanded.
        std::ofstream(fs::path(args[2]) / (FrameTemplate::frameName(base, i) + ".svg"),
                      std::ios::binary)
            << frames.expand(i);
    }
    return 0;
}

}  // namespace

// The program name is dropped, so args[0] is the command. Wrong usage travels as an exception like
// other failures, so it also ends on stderr with exit code 1.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) throw std::runtime_error(kUsage);
        if (args[0] == "pack") return runPack(args);
        if (args[0] == "bitmap") return runBitmap(args);
        if (args[0] == "expand") return runExpand(args);
        throw std::runtime_error(kUsage);
    } catch (const std::exception& e) {
        std::cerr << "atlas-packer: " << e.what() << "\n";
        return 1;
    }
}
