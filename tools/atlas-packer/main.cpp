// atlas-packer: turns the SVG art into the packed pictures of the bundle.
#include <filesystem>
#include <fstream>
#include <iostream>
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
    "                    [--threads N] [--texture] [--contact sheet.png] <svg file or folder>...\n"
    "  atlas-packer bitmap <in.svg> <out.png>\n"
    "  atlas-packer expand <name.tmpl.svg> <out-dir>\n";

int intArgument(const std::vector<std::string>& args, size_t& i) {
    if (i + 1 >= args.size()) throw std::runtime_error(args[i] + " needs a number");
    return std::stoi(args[++i]);
}

int runPack(const std::vector<std::string>& args) {
    if (args.size() < 3) throw std::runtime_error(kUsage);
    const std::string atlasName = args[1], outDir = args[2];
    AtlasPacker::Options options;
    int threads = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    std::string contactPath;
    auto format = AtlasPacker::PageFormat::Png;
    std::vector<std::string> inputs;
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
        } else {
            inputs.push_back(args[i]);
        }
    }
    const std::vector<Sprite> sprites = SpriteLoader(threads).load(inputs);
    const PackedAtlas atlas = AtlasPacker(options).pack(atlasName, sprites);
    AtlasPacker::write(atlas, atlasName, outDir, format);
    if (!contactPath.empty()) {
        fs::create_directories(fs::path(contactPath).parent_path());
        ContactSheet::render(atlasName, sprites).writePng(contactPath);
    }
    return 0;
}

int runBitmap(const std::vector<std::string>& args) {
    if (args.size() != 3) throw std::runtime_error(kUsage);
    const fs::path out(args[2]);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    SvgRasterizer::rasterizeFile(args[1]).writePng(out.string());
    return 0;
}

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
        std::ofstream(fs::path(args[2]) / (FrameTemplate::frameName(base, i) + ".svg"),
                      std::ios::binary)
            << frames.expand(i);
    }
    return 0;
}

}  // namespace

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
