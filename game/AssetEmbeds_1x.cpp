/*
 * Maps asset names to a kind and a file relative to the bundle folder, and finds that folder on
 * disk. The table is built once, on first use, and only read afterwards; a name it lacks comes
 * back as nullopt. The folder is looked up lazily too and remembered in one shared string, so
 * setting it before the first path is asked for spares the search. A full path joins the two
 * halves without checking that the file exists.
 */
#include "game/AssetEmbeds_1x.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumo {

namespace {

using Kind = EmbeddedAsset::Kind;

std::map<std::string, EmbeddedAsset> buildTable() {
    std::map<std::string, EmbeddedAsset> t;
    // Atlas pairs: texture asset, layout asset, packed folder, and the folder whose page it
    // shares (the reward button's frames sit on the commons page: drawn next to its buttons,
    // they take no texture change).
    const struct {
        const char* texture;
        const char* layout;
        const char* folder;
        const char* page = nullptr;
    } atlases[] = {
        {"AtlasTextureCommons", "AtlasXmlCommons", "commons"},
        {"AtlasTextureGame1", "AtlasTextureGameXml1", "game1"},
        {"AtlasTextureGame2", "AtlasTextureGameXml2", "game2"},
        {"AtlasTextureGame3", "AtlasTextureGameXml3", "game3"},
        {"AtlasTextureGameIcon", "AtlasTextureGameXmlIcon", "icon"},
        {"AtlasTextureGameDeco", "AtlasTextureGameXmlDeco", "deco"},
        {"AtlasTextureGameChar", "AtlasTextureGameXmlChar", "char"},
        {"AtlasTextureBg", "AtlasXmlBg", "bg"},
        {"AdfreeTexture", "AdfreeXml", "adfree", "commons"},
        {"StickerSheetImage", "StickerSheetXml", "sticker"},
    };
    // Atlas pages are upload-ready texture files, except the sticker sheet, whose pixels the
    // drawing canvas copies as a bitmap.
    for (const auto& a : atlases) {
        // Decides both the kind and the extension below, so that the two agree.
        const bool bitmap = std::string(a.folder) == "sticker";
        // `page` replaces the texture's file only: AdfreeTexture maps to atlas/commons.ltx, the
        // same file as AtlasTextureCommons, while its layout stays atlas/adfree.xml. The texture
        // cache shares a page by comparing these file strings.
        t[a.texture] = {
            bitmap ? Kind::Bitmap : Kind::Bytes,
            std::string("atlas/") + (a.page ? a.page : a.folder) + (bitmap ? ".png" : ".ltx")};
        t[a.layout] = {Kind::Document, std::string("atlas/") + a.folder + ".xml"};
    }
    t["Verdana"] = {Kind::Font, "fonts/Verdana.ttf"};
    t["GodoB"] = {Kind::Font, "fonts/GodoB.ttf"};

    const char* bitmaps[] = {"logo",       "logo43",     "logo169",    "logo32",
                             "Bgmask_H",   "PopBg",      "OkBtn0",     "OkBtn1",
                             "CancelBtn0", "CancelBtn1", "LoadingImg", "ParticleImg0"};
    for (const char* b : bitmaps) t[b] = {Kind::Bitmap, std::string("bitmaps/") + b + ".png"};
    // Multi-look bitmaps are packed one file per frame.
    for (const char* base : {"exitBg", "exitTitle", "exitOk", "exitCancel", "LoadingImg"}) {
        // Eight frames per base, such as exitBg0000 to exitBg0007. The suffix keeps them apart
        // from plain names: LoadingImg, listed above, and LoadingImg0000 are separate entries.
        for (int i = 0; i < 8; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%04d", base, i);
            t[name] = {Kind::Bitmap, std::string("bitmaps/") + name + ".png"};
        }
    }
    for (const char* p : {"ParticleConfig0", "AdfreeeConfig", "AdfreeeConfig1", "AdfreeeConfig2"})
        t[p] = {Kind::Document, std::string("particles/") + p + ".pex"};

    // The bound is inclusive and the numbers are not padded: csound0 to csound12, thirteen sounds.
    for (int i = 0; i <= 12; ++i) {
        std::string n = "csound" + std::to_string(i);
        t[n] = {Kind::Sound, "sound/" + n + ".ogg"};
    }
    // Every sound is Ogg Vorbis: music streams from it, the rest is decoded whole.
    for (const char* s : {"msound0",
                          "music0",
                          "music1",
                          "SOUND_CLICK",
                          "SOUND_booook",
                          "SOUND_CHANGE",
                          "SOUND_DOMA_KNIFE",
                          "SOUND_ppok_LOW",
                          "SOUND_WATER_POUR",
                          "SOUND_WATER_POUR_LOW",
                          "SOUND_HOOK_IN",
                          "SOUND_HOOK_OUT",
                          "SOUND_doo_dook",
                          "SOUND_FRYPAN_OIL",
                          "SOUND_EGG_BREAK",
                          "SOUND_CAP_OPEN_HIGH",
                          "SOUND_CAP_OPEN_LOW",
                          "SOUND_ddi_ri_ring",
                          "SOUND_WATER_DROP",
                          "SOUND_WATER_IN",
                          "SOUND_ppok_HIGH",
                          "SOUND_KECHUP_SOURCE",
                          "SOUND_DISH_CHANGE",
                          "SOUND_DISH_ON",
                          "SOUND_NOODLE_MACHINE",
                          "SOUND_di_ri_ri_ri_ring",
                          "SOUND_EAT_COOKIE1",
                          "SOUND_EAT_COOKIE2",
                          "SOUND_EAT_COOKIE3",
                          "SOUND_EAT_NOODLE",
                          "SOUND_POWDER_DROP",
                          "SOUND_SOURCE_QUICK_DROP",
                          "SOUND_LIGHT_ON",
                          "SOUND_dding_dding",
                          "SOUND_BUY0",
                          "SOUND_BUY1",
                          "SOUND_BUY2"})
        t[s] = {Kind::Sound, std::string("sound/") + s + ".ogg"};
    return t;
}

// Function-local, so the string exists before its first use even during static initialisation.
// Empty means that no folder has been chosen yet.
std::string& dataDirSlot() {
    static std::string dir;
    return dir;
}

// Takes the first candidate that applies. Only the two folders near the executable are checked for
// existence; the variable's value and the last fallback are returned as they are.
std::string findDataDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("LUMO_DATA_DIR"); env && *env) return env;
    // The error_code overloads report failure instead of throwing: where /proc/self/exe cannot be
    // read, both folders near the executable are passed over.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For an executable at /opt/lumo/bin/game the candidates are /opt/lumo/bin/data, then
        // /opt/lumo/share/chef-lumo/data.
        fs::path beside = exe.parent_path() / "data";
        if (fs::is_directory(beside, ec)) return beside.string();
        fs::path shared = exe.parent_path().parent_path() / "share" / "chef-lumo" / "data";
        if (fs::is_directory(shared, ec)) return shared.string();
    }
    // Relative, so it is resolved against the working directory when a file is opened.
    return "data";
}

}  // namespace

const std::map<std::string, EmbeddedAsset>& AssetEmbeds_1x::table() {
    static const std::map<std::string, EmbeddedAsset> t = buildTable();
    return t;
}

std::optional<EmbeddedAsset> AssetEmbeds_1x::find(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

const std::string& AssetEmbeds_1x::dataDir() {
    auto& dir = dataDirSlot();
    // An empty slot triggers the search, so passing an empty string to setDataDir brings the
    // search back. The reference returned is to the slot itself and shows later changes.
    if (dir.empty()) dir = findDataDir();
    return dir;
}

void AssetEmbeds_1x::setDataDir(std::string dir) {
    dataDirSlot() = std::move(dir);
}

std::string AssetEmbeds_1x::pathOf(const EmbeddedAsset& asset) {
    return dataDir() + "/" + asset.file;
}

}  // namespace lumo
