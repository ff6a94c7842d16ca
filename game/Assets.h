#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "engine/textures/BitmapData.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"

namespace lumo {

// Turns packed assets into objects. Atlases and textures are made on first request and kept for
// the whole run; a missing asset is logged by name and answered with nothing, never a crash.
class Assets {
  public:
    // A fresh object of the packed asset on every call: a bitmap, a document text, a font file
    // path or a byte block. Throws AssetNotFound.
    using Object = std::variant<eng::BitmapData, std::string, std::vector<uint8_t>>;
    static Object create(const std::string& name);

    // A bitmap asset is premultiplied now; a texture file (a byte block of compressed texture
    // data) only when it is first drawn, and its pixels go once uploaded.
    static std::shared_ptr<eng::Texture> getTexture(const std::string& name);
    // Decodes these texture files on worker threads while the UI thread goes on; their first
    // upload then takes the worker's pixels (waiting for them if need be) instead of decoding.
    static void preloadTextures(const std::vector<std::string>& names);
    // Uploads the next part (about 2 MB) of the preloaded textures not yet on the GPU (needs the
    // current GL context) and answers whether any is left: for idle frames, so that no first
    // draw uploads and no frame uploads much.
    static bool uploadPreloadedPart();
    static std::shared_ptr<eng::BitmapData> getBitmap(const std::string& name);
    // Decodes these bitmaps on worker threads while the UI thread goes on (the window is being
    // made); getBitmap and takeBitmap then take the worker's pixels, waiting for them if need be.
    static void preloadBitmaps(const std::vector<std::string>& names);
    // A bitmap of its own, not kept by the catalog: its pixels go with its last holder.
    static std::shared_ptr<eng::BitmapData> takeBitmap(const std::string& name);
    // A newly parsed document on every call; nullptr when missing or malformed.
    static std::unique_ptr<pugi::xml_document> getXml(const std::string& name);

    static eng::TextureAtlas* getCommons();
    static eng::TextureAtlas* getAtlas();
    static eng::TextureAtlas* getAtlas2();
    static eng::TextureAtlas* getAtlas3();
    static eng::TextureAtlas* getAtlasIcon();
    static eng::TextureAtlas* getAtlasDeco();
    static eng::TextureAtlas* getLumo();
    static eng::TextureAtlas* getBg();
    static eng::TextureAtlas* getAdfree();
    static eng::TextureAtlas* getStickerSheet();

    // Frame animation of a base name: base + four digits, in name order ("dish" never takes
    // "dishMat0000"). A single picture is frame 0 of its base name.
    static std::vector<std::shared_ptr<eng::Texture>> frames(const eng::TextureAtlas* atlas,
                                                             const std::string& base);
    // Texture by full name; logs and answers nullptr when absent.
    static std::shared_ptr<eng::Texture> texture(const eng::TextureAtlas* atlas,
                                                 const std::string& name);

    static int contentScaleFactor();
    // Releases every cached texture; stores 1 below 1.5, else 2.
    static void setContentScaleFactor(float value);

    // Errors go here (default: stderr), so tests can read them.
    static void setErrorLog(std::function<void(const std::string&)> log);
    static void reportMissing(const std::string& what);
    // Drops every cache (tests only: the game keeps them for the whole run).
    static void resetForTests();
    // Tests that launch the game many times in one process: decoded texture pixels survive
    // resets (only the pixels: textures and their GL names belong to one launch).
    static void keepDecodedPixels(bool keep);

  private:
    static eng::TextureAtlas* atlas(std::unique_ptr<eng::TextureAtlas>& slot, const char* texture,
                                    const char* layout);
};

}  // namespace lumo
