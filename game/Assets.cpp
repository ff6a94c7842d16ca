#include "game/Assets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/platform/WorkerThreads.h"
#include "engine/textures/TextureFile.h"
#include "game/AssetEmbeds_1x.h"
#include "game/AssetNotFound.h"

namespace lumo {

namespace {

using Pixels = std::shared_ptr<const std::vector<uint8_t>>;
using PixelFuture = std::shared_future<Pixels>;

// Texture files being decoded on a worker thread, by bundle file. The worker touches nothing but
// its own jobs; it is joined before the futures or anything they fill are dropped.
struct Preloads {
    std::map<std::string, PixelFuture> pending;
    std::vector<std::thread> workers;

    // Declared because the move operations below would otherwise suppress it, and `Caches` needs
    // it.
    Preloads() = default;
    Preloads(Preloads&& other) noexcept = default;
    Preloads& operator=(Preloads&& other) noexcept {
        // The old workers must be joined first: destroying a std::thread that is still joinable
        // terminates the program.
        drop();
        pending = std::move(other.pending);
        workers = std::move(other.workers);
        return *this;
    }
    ~Preloads() { drop(); }
    void drop() {
        join();
        pending.clear();
    }
    // Blocks until every worker has ended but leaves `pending` alone, so finished pictures can
    // still be claimed. Clearing the vector makes a second call harmless, since a thread can be
    // joined only once.
    void join() {
        for (std::thread& w : workers) w.join();
        workers.clear();
    }
};

// Bitmaps being decoded on worker threads, by asset name; nullptr when the decode failed (the UI
// thread then decodes again and reports). Joined before the futures are dropped.
struct BitmapPreloads {
    std::map<std::string, std::shared_future<std::shared_ptr<eng::BitmapData>>> pending;
    std::vector<std::thread> workers;

    BitmapPreloads() = default;
    BitmapPreloads(BitmapPreloads&&) noexcept = default;
    BitmapPreloads& operator=(BitmapPreloads&& other) noexcept {
        drop();
        pending = std::move(other.pending);
        workers = std::move(other.workers);
        return *this;
    }
    ~BitmapPreloads() { drop(); }
    void drop() {
        for (std::thread& w : workers) w.join();
        workers.clear();
        pending.clear();
    }
    // Hands a bitmap over once: the entry is erased, so asking again gives nullptr. `get` blocks
    // while the worker is still decoding. A nullptr means either that nothing was pending or that
    // the decode failed, and callers treat both alike by loading the file themselves.
    std::shared_ptr<eng::BitmapData> take(const std::string& name) {
        auto it = pending.find(name);
        if (it == pending.end()) return nullptr;
        auto bitmap = it->second.get();
        pending.erase(it);
        return bitmap;
    }
};

// Everything `resetForTests` throws away, apart from the log. `textures` is keyed by asset name
// and `pages` by bundle file, so one texture may stand under several names but under one page.
struct Caches {
    Preloads preloads;
    BitmapPreloads bitmapPreloads;
    std::vector<std::string> uploads;  // preloaded, in the order asked, until uploaded
    std::map<std::string, std::shared_ptr<eng::Texture>> textures;
    // Texture files by bundle file: atlases that share a page share its one texture.
    std::map<std::string, std::shared_ptr<eng::Texture>> pages;
    std::map<std::string, std::shared_ptr<eng::BitmapData>> bitmaps;
    std::unique_ptr<eng::TextureAtlas> commons, game1, game2, game3, icon, deco, chr, bg, adfree,
        sticker;
    int scaleFactor = 1;
    std::function<void(const std::string&)> log;
};

Caches& caches() {
    static Caches c;
    return c;
}

// Decoded pixels kept across resets when asked (tests that launch the game many times), by
// file, with the bytes they came from so that a file written anew is decoded anew.
struct KeptPixels {
    struct Entry {
        // Compared whole against the file's current bytes; the path alone would not notice a
        // rewritten file.
        std::vector<uint8_t> bytes;
        Pixels pixels;
    };
    bool on = false;
    std::map<std::string, Entry> byPath;
};

// Held apart from `Caches`, so that replacing the caches leaves these pixels in place.
KeptPixels& keptPixels() {
    static KeptPixels k;
    return k;
}

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// Gives nullptr when the bytes cannot be decoded, the same value a worker passes on for a file it
// could not open.
Pixels decodeTextureFile(const std::vector<uint8_t>& bytes) {
    auto rgba = eng::TextureFile::decode(bytes);
    return rgba ? std::make_shared<const std::vector<uint8_t>>(std::move(*rgba)) : nullptr;
}

// Opens at the end so that `tellg` gives the size. An empty file yields an empty vector, while one
// that delivers fewer bytes than its size promised throws. `name` serves only the error message.
std::vector<uint8_t> readFile(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw AssetNotFound(name, "file " + path + " cannot be read");
    // Sized from the start: atlas pages keep their bytes for the whole run.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw AssetNotFound(name, "file " + path + " cannot be read");
    return bytes;
}

// Where a texture file's rows come from when it is first drawn: the preload's worker if it
// was asked for, else the packed file, read then and decoded a band at a time as it is sent
// (and again under a later context), so that no page's bytes stay in memory between uploads.
struct PixelOrigin {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
    // Set only when a preload was pending as the texture was made, and used up by the first
    // `take`.
    std::optional<PixelFuture> preloaded;

    std::unique_ptr<eng::PixelRows> take();
};

}  // namespace

void Assets::setErrorLog(std::function<void(const std::string&)> log) {
    caches().log = std::move(log);
}

// Goes to the log function if one is set, else to stderr. It never throws by itself, so callers go
// on and return their fallback.
void Assets::reportMissing(const std::string& what) {
    std::string line = "[Assets] " + what;
    if (caches().log)
        caches().log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// The packed kind decides which alternative is returned: a bitmap is decoded, a document is its
// text, bytes are the raw file, and a font or sound is only its path, checked to be openable.
// Documents and paths are both strings, so the alternative alone does not tell them apart. Nothing
// is cached here; each call goes to the disk again.
Assets::Object Assets::create(const std::string& name) {
    auto entry = AssetEmbeds_1x::find(name);
    if (!entry) throw AssetNotFound(name, "no packed asset has this name");
    std::string path = AssetEmbeds_1x::pathOf(*entry);
    switch (entry->kind) {
        case EmbeddedAsset::Kind::Bitmap: {
            auto bmp = eng::BitmapData::load(path);
            if (!bmp) throw AssetNotFound(name, "bitmap " + path + " cannot be read");
            return std::move(*bmp);
        }
        case EmbeddedAsset::Kind::Document: {
            auto bytes = readFile(name, path);
            return std::string(bytes.begin(), bytes.end());
        }
        case EmbeddedAsset::Kind::Font:
        case EmbeddedAsset::Kind::Sound: {
            std::ifstream probe(path);
            if (!probe) throw AssetNotFound(name, "file " + path + " is missing");
            return path;
        }
        case EmbeddedAsset::Kind::Bytes:
            return readFile(name, path);
    }
    throw AssetNotFound(name, "unknown kind");
}

// Tries the cheapest source first: the worker's pixels, then kept pixels if keeping is on, then
// the packed file in bands. It can run more than once for one texture, and later runs start from
// the file because the preload has been used up.
std::unique_ptr<eng::PixelRows> PixelOrigin::take() {
    Pixels px;
    if (preloaded) {
        // Waits if the worker has not finished. Dropping the future afterwards lets go of its hold
        // on the decoded pixels, which would otherwise last as long as the texture's source.
        px = preloaded->get();
        preloaded.reset();
    }
    auto& kept = keptPixels();
    Bytes bytes;
    // With keeping on, the file is read even if the worker delivered, because its bytes are needed
    // to compare and store. Otherwise it is read only when there are no pixels yet, including
    // after a failed preload.
    if (!px || kept.on) {
        try {
            bytes = std::make_shared<const std::vector<uint8_t>>(readFile(name, path));
        } catch (const AssetNotFound& e) {
            Assets::reportMissing(e.what());
        }
        // A file written anew since its size was read is not this texture's any more.
        const auto size = bytes ? eng::TextureFile::sizeOf(*bytes) : std::nullopt;
        if (!size || size->width != width || size->height != height) bytes.reset();
    }
    if (!px && bytes && kept.on) {
        // Equal bytes mean that the earlier decode still holds, so the pixels are shared rather
        // than decoded again.
        if (auto it = kept.byPath.find(path); it != kept.byPath.end() && it->second.bytes == *bytes)
            px = it->second.pixels;
        if (!px) px = decodeTextureFile(*bytes);
    }
    // Also reached with the worker's pixels, so a preloaded picture is kept like any other.
    if (px && bytes && kept.on) kept.byPath[path] = {*bytes, px};
    auto rows = px ? eng::PixelRows::of(px, width, height) : eng::TextureFile::bands(bytes);
    if (!rows) Assets::reportMissing("texture \"" + name + "\" cannot be decoded");
    return rows;
}

// Queues names for `uploadPreloadedPart` and starts decoding them. The upload queue is filled even
// without threads; only the worker part is left out then.
void Assets::preloadTextures(const std::vector<std::string>& names) {
    auto& c = caches();
    struct Job {
        std::string path;
        std::promise<Pixels> done;
    };
    std::vector<Job> jobs;
    for (const std::string& name : names) {
        auto entry = AssetEmbeds_1x::find(name);
        if (!entry || entry->kind != EmbeddedAsset::Kind::Bytes) continue;  // reported when asked
        // Tested by file, not by name: with workers, asking for both AtlasTextureCommons and
        // AdfreeTexture decodes atlas/commons.ltx once and queues only the first.
        if (c.pages.count(entry->file) || c.preloads.pending.count(entry->file)) continue;
        c.uploads.push_back(name);
        // Without threads the upload decodes it a band at a time.
        if (!eng::WorkerThreads::available()) continue;
        Job job{AssetEmbeds_1x::pathOf(*entry), {}};
        // The future is taken before the job is moved into the vector. Moving a promise carries
        // its shared state along, so the future stays connected.
        c.preloads.pending[entry->file] = job.done.get_future().share();
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return;
    // A few workers, each taking every n-th picture in the order asked; a second preload first
    // lets the workers of the one before finish.
    constexpr std::size_t kWorkers = 3;
    // Blocks the caller until earlier workers end, which keeps at most three running at a time.
    // Their unclaimed results remain in `pending`.
    c.preloads.join();
    // The workers share ownership of the jobs, which must outlive this call. No lock is needed
    // because no index is visited twice: with seven jobs, worker 0 takes 0, 3 and 6, worker 1
    // takes 1 and 4, worker 2 takes 2 and 5.
    auto shared = std::make_shared<std::vector<Job>>(std::move(jobs));
    for (std::size_t w = 0; w < std::min(kWorkers, shared->size()); ++w)
        c.preloads.workers.emplace_back([shared, w] {
            for (std::size_t i = w; i < shared->size(); i += kWorkers) {
                Job& job = (*shared)[i];
                // Stays null when the file cannot be opened or decoded. The worker reports
                // nothing; `PixelOrigin::take` then tries the file itself and reports on the
                // calling side.
                Pixels px;
                std::ifstream in(job.path, std::ios::binary);
                if (in)
                    px = decodeTextureFile(
                        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
                // Must run for every job, failed ones too, since `take` waits on this value.
                job.done.set_value(std::move(px));
            }
        });
}

// Looks by name, then by page file, and only then loads. Failures are reported and give nullptr
// but are not cached, so the next request tries again.
std::shared_ptr<eng::Texture> Assets::getTexture(const std::string& name) {
    auto& c = caches();
    if (auto it = c.textures.find(name); it != c.textures.end()) return it->second;
    const auto entry = AssetEmbeds_1x::find(name);
    const bool page = entry && entry->kind == EmbeddedAsset::Kind::Bytes;
    // Another name already made this page: the name is entered as an alias, and no second texture
    // is created for the same file.
    if (page)
        if (auto it = c.pages.find(entry->file); it != c.pages.end())
            return c.textures[name] = it->second;
    try {
        Object obj = create(name);
        const float scale = static_cast<float>(c.scaleFactor);
        std::shared_ptr<eng::Texture> tex;
        if (auto* bmp = std::get_if<eng::BitmapData>(&obj)) {
            // Interface pictures are drawn 1:1: no mipmaps to build at upload.
            tex = eng::Texture::fromBitmapData(*bmp, false, scale);
        } else if (auto* bytes = std::get_if<std::vector<uint8_t>>(&obj)) {
            // Compressed texture data: the size now, the pixels when first drawn.
            auto size = eng::TextureFile::sizeOf(*bytes);
            // The bytes read here serve only to learn the size and are dropped on return; the
            // pixels come from a later read or from the preload.
            if (!size) {
                reportMissing("asset \"" + name + "\" is not a texture file");
                return nullptr;
            }
            auto origin = std::make_shared<PixelOrigin>();
            origin->name = name;
            origin->path = AssetEmbeds_1x::pathOf(*AssetEmbeds_1x::find(name));
            origin->width = size->width;
            origin->height = size->height;
            // The result moves from the shared map to this texture's origin, which becomes the one
            // to wait for it.
            if (auto it = c.preloads.pending.find(entry->file); it != c.preloads.pending.end()) {
                origin->preloaded = it->second;
                c.preloads.pending.erase(it);
            }
            // The lambda owns the origin through its shared_ptr, so the origin lives as long as
            // the texture keeps its source.
            tex = eng::Texture::fromPixelSource(
                size->width, size->height, [origin] { return origin->take(); }, false, scale);
        } else {
            reportMissing("asset \"" + name + "\" is not a picture");
            return nullptr;
        }
        c.textures[name] = tex;
        if (page) c.pages[entry->file] = tex;
        return tex;
    } catch (const AssetNotFound& e) {
        reportMissing(e.what());
        return nullptr;
    }
}

// Meant to be called repeatedly, with true meaning that names are left. Each call works on the
// front name only, passing a limit of 2 << 20, or 2,097,152 bytes.
bool Assets::uploadPreloadedPart() {
    constexpr size_t kBytes = 2 << 20;
    auto& c = caches();
    if (c.uploads.empty()) return false;
    auto tex = getTexture(c.uploads.front());
    // The front name stays while `uploadSome` returns true. A name without a texture is removed as
    // well, so it cannot hold up the ones behind it.
    if (!tex || !tex->base()->uploadSome(kBytes)) c.uploads.erase(c.uploads.begin());
    return !c.uploads.empty();
}

// Like the texture preload, but keyed by asset name and without joining earlier workers: a second
// call runs its own beside them, and `drop` joins them all.
void Assets::preloadBitmaps(const std::vector<std::string>& names) {
    // Without threads each decodes when first asked for.
    if (!eng::WorkerThreads::available()) return;
    auto& c = caches();
    using Job = std::pair<std::string, std::promise<std::shared_ptr<eng::BitmapData>>>;
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const std::string& name : names) {
        if (c.bitmaps.count(name) || c.bitmapPreloads.pending.count(name)) continue;
        auto entry = AssetEmbeds_1x::find(name);
        if (!entry || entry->kind != EmbeddedAsset::Kind::Bitmap) continue;  // reported when asked
        // The reference is valid only until the next emplace_back, which may move the vector's
        // elements, so the future is taken right away. Workers start after the loop, when the
        // vector no longer grows.
        Job& job = jobs->emplace_back(AssetEmbeds_1x::pathOf(*entry),
                                      std::promise<std::shared_ptr<eng::BitmapData>>());
        c.bitmapPreloads.pending[name] = job.second.get_future().share();
    }
    // A few workers, each taking every n-th bitmap in the order asked.
    constexpr std::size_t kWorkers = 3;
    for (std::size_t w = 0; w < std::min(kWorkers, jobs->size()); ++w)
        c.bitmapPreloads.workers.emplace_back([jobs, w] {
            for (std::size_t i = w; i < jobs->size(); i += kWorkers) {
                auto& [path, done] = (*jobs)[i];
                auto bitmap = eng::BitmapData::load(path);
                done.set_value(bitmap ? std::make_shared<eng::BitmapData>(std::move(*bitmap))
                                      : nullptr);
            }
        });
}

// Unlike `getBitmap`, neither looks in the bitmap cache nor adds to it: the caller gets the only
// reference, and the pixels are freed when it lets go.
std::shared_ptr<eng::BitmapData> Assets::takeBitmap(const std::string& name) {
    if (auto preloaded = caches().bitmapPreloads.take(name)) return preloaded;
    try {
        Object obj = create(name);
        if (auto* bmp = std::get_if<eng::BitmapData>(&obj))
            return std::make_shared<eng::BitmapData>(std::move(*bmp));
        reportMissing("asset \"" + name + "\" is not a bitmap");
    } catch (const AssetNotFound& e) {
        reportMissing(e.what());
    }
    return nullptr;
}

std::shared_ptr<eng::BitmapData> Assets::getBitmap(const std::string& name) {
    auto& c = caches();
    if (auto it = c.bitmaps.find(name); it != c.bitmaps.end()) return it->second;
    // A preloaded bitmap moves from the pending map into the cache, so later calls find it above.
    if (auto preloaded = c.bitmapPreloads.take(name)) return c.bitmaps[name] = preloaded;
    try {
        Object obj = create(name);
        auto* bmp = std::get_if<eng::BitmapData>(&obj);
        if (!bmp) {
            reportMissing("asset \"" + name + "\" is not a bitmap");
            return nullptr;
        }
        auto shared = std::make_shared<eng::BitmapData>(std::move(*bmp));
        c.bitmaps[name] = shared;
        return shared;
    } catch (const AssetNotFound& e) {
        reportMissing(e.what());
        return nullptr;
    }
}

// Parses anew on every call, and the caller owns the document. pugixml copies the text in
// `load_string`, so the document does not depend on `obj`.
std::unique_ptr<pugi::xml_document> Assets::getXml(const std::string& name) {
    try {
        Object obj = create(name);
        auto* text = std::get_if<std::string>(&obj);
        if (!text) {
            reportMissing("asset \"" + name + "\" is not a document");
            return nullptr;
        }
        auto doc = std::make_unique<pugi::xml_document>();
        auto result = doc->load_string(text->c_str());
        if (!result) {
            reportMissing("asset \"" + name + "\" is not well-formed XML: " + result.description());
            return nullptr;
        }
        return doc;
    } catch (const AssetNotFound& e) {
        reportMissing(e.what());
        return nullptr;
    }
}

// Fills the slot on first use and returns the same pointer from then on. Problems are reported,
// yet the slot is filled regardless, so a broken atlas is not loaded again on each request. The
// pointer belongs to the slot.
eng::TextureAtlas* Assets::atlas(std::unique_ptr<eng::TextureAtlas>& slot, const char* texture,
                                 const char* layout) {
    if (slot) return slot.get();
    auto tex = getTexture(texture);
    std::string xml;
    try {
        Object obj = create(layout);
        if (auto* text = std::get_if<std::string>(&obj)) xml = *text;
    } catch (const AssetNotFound& e) {
        reportMissing(e.what());
    }
    if (!tex) tex = eng::Texture::fromBitmapData(eng::BitmapData(1, 1, true, 0));
    try {
        slot = std::make_unique<eng::TextureAtlas>(tex, xml.empty() ? "<TextureAtlas/>" : xml);
    } catch (const std::exception& e) {
        reportMissing(std::string("atlas \"") + layout + "\": " + e.what());
        // The text was rejected, so the atlas is built with no regions; lookups then report the
        // missing names one by one.
        slot = std::make_unique<eng::TextureAtlas>(tex, "<TextureAtlas/>");
    }
    return slot.get();
}

eng::TextureAtlas* Assets::getCommons() {
    return atlas(caches().commons, "AtlasTextureCommons", "AtlasXmlCommons");
}
eng::TextureAtlas* Assets::getAtlas() {
    return atlas(caches().game1, "AtlasTextureGame1", "AtlasTextureGameXml1");
}
eng::TextureAtlas* Assets::getAtlas2() {
    return atlas(caches().game2, "AtlasTextureGame2", "AtlasTextureGameXml2");
}
eng::TextureAtlas* Assets::getAtlas3() {
    return atlas(caches().game3, "AtlasTextureGame3", "AtlasTextureGameXml3");
}
eng::TextureAtlas* Assets::getAtlasIcon() {
    return atlas(caches().icon, "AtlasTextureGameIcon", "AtlasTextureGameXmlIcon");
}
eng::TextureAtlas* Assets::getAtlasDeco() {
    return atlas(caches().deco, "AtlasTextureGameDeco", "AtlasTextureGameXmlDeco");
}
eng::TextureAtlas* Assets::getLumo() {
    return atlas(caches().chr, "AtlasTextureGameChar", "AtlasTextureGameXmlChar");
}
eng::TextureAtlas* Assets::getBg() {
    return atlas(caches().bg, "AtlasTextureBg", "AtlasXmlBg");
}
// Its texture resolves to the commons page, so this atlas and `getCommons` share one texture
// whichever is asked for first.
eng::TextureAtlas* Assets::getAdfree() {
    return atlas(caches().adfree, "AdfreeTexture", "AdfreeXml");
}
// Packed as a bitmap, so its texture is cached by name only and has no entry in `pages`.
eng::TextureAtlas* Assets::getStickerSheet() {
    return atlas(caches().sticker, "StickerSheetImage", "StickerSheetXml");
}

// Keeps names made of the base and exactly four digits, in the order `getNames` gives them. For
// base "cat", "cat0001" passes, "cat00010" is too long and "cat_001" fails the digit test. A null
// atlas gives an empty list without a report.
std::vector<std::shared_ptr<eng::Texture>> Assets::frames(const eng::TextureAtlas* atlas,
                                                          const std::string& base) {
    std::vector<std::shared_ptr<eng::Texture>> out;
    if (!atlas) return out;
    for (const auto& name : atlas->getNames(base)) {
        if (name.size() != base.size() + 4) continue;
        bool digits = true;
        for (size_t i = base.size(); i < name.size(); ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(name[i]));
        if (digits) out.push_back(atlas->getTexture(name));
    }
    if (out.empty()) reportMissing("no frames named \"" + base + "\" + four digits");
    return out;
}

// A null atlas and an unknown name are treated alike: both are reported and give nullptr.
std::shared_ptr<eng::Texture> Assets::texture(const eng::TextureAtlas* atlas,
                                              const std::string& name) {
    auto tex = atlas ? atlas->getTexture(name) : nullptr;
    if (!tex) reportMissing("no texture named \"" + name + "\"");
    return tex;
}

int Assets::contentScaleFactor() {
    return caches().scaleFactor;
}

void Assets::setContentScaleFactor(float value) {
    auto& c = caches();
    // Textures carry the scale they were made with, so the cached ones are let go and later
    // requests build new ones. Unclaimed preloads go too, after their workers are joined; names
    // still queued for upload then read their files.
    c.preloads.drop();
    c.textures.clear();
    c.pages.clear();
    // Only two factors exist: 1.4 gives 1, while 1.5 and 3 both give 2.
    c.scaleFactor = value < 1.5f ? 1 : 2;
}

void Assets::keepDecodedPixels(bool keep) {
    keptPixels().on = keep;
    // Switching off frees the stored pixels at once; textures still holding some keep them through
    // their own references.
    if (!keep) keptPixels().byPath.clear();
}

// Joins all workers, then replaces the whole store, keeping only the log function. Atlas pointers
// handed out earlier dangle afterwards, while shared textures and bitmaps live on with their
// holders.
void Assets::resetForTests() {
    auto& c = caches();
    auto log = std::move(c.log);
    c.preloads.drop();
    c.bitmapPreloads.drop();
    c = Caches{};
    c.log = std::move(log);
}

}  // namespace lumo
