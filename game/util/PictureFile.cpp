/*
 * Gets pictures by name through a disk cache and hands the result to a callback. inFolder turns a
 * server's name into a path or refuses it; load takes such a path, reads that file when it exists
 * and asks the network otherwise. Both routes go through decode, so cached and fetched bytes meet
 * the same caps, and both check the owner just before calling done.
 */
#include "game/util/PictureFile.h"

#include "engine/animation/Juggler.h"
#include "engine/net/Http.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"

namespace lumo {

bool PictureFile::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    // Two dots are refused anywhere, so "a..png" fails too.
    if (name.find("..") != std::string::npos) return false;
    // Without the cast, UTF-8 bytes of 0x80 and above would be negative where char is signed, and
    // count as control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

std::optional<std::filesystem::path> PictureFile::inFolder(const std::filesystem::path& folder,
                                                           const std::string& prefix,
                                                           const std::string& name) {
    if (!isSafeName(name)) {
        eng::Trace::emit("pictureRejected", {{"reason", "name"}, {"size", name.size()}});
        return std::nullopt;
    }
    return folder / (prefix + name);
}

std::optional<eng::BitmapData> PictureFile::decode(const std::vector<uint8_t>& bytes) {
    // The byte cap comes before the decoder runs; the side caps can only be checked once the size
    // is known.
    if (bytes.empty() || bytes.size() > MAX_BYTES) return std::nullopt;
    auto bmp = eng::BitmapData::decode(bytes);
    if (!bmp || bmp->empty() || bmp->width() > MAX_SIDE || bmp->height() > MAX_SIDE)
        return std::nullopt;
    return bmp;
}

void PictureFile::load(const std::optional<std::filesystem::path>& cache, const std::string& url,
                       std::weak_ptr<void> owner, Done done) {
    auto& rt = eng::Runtime::shared();
    // The pointer refers to a bitmap that lives only for the duration of the call, so done must
    // copy what it wants to keep.
    auto finish = [owner, done](const std::optional<eng::BitmapData>& bmp) {
        if (!owner.expired()) done(bmp ? &*bmp : nullptr);
    };
    auto fail = [owner, done] {
        if (!owner.expired()) done(nullptr);
    };
    if (cache && rt.fileExists(*cache)) {
        auto bmp = decode(rt.readFile(*cache).value_or(std::vector<uint8_t>{}));
        // Answered in a later frame, as a download would be.
        eng::Juggler::main().delayCall(0, [finish, bmp = std::move(bmp)] { finish(bmp); });
        return;
    }
    if (url.empty()) {
        eng::Juggler::main().delayCall(0, fail);
        return;
    }
    eng::Http::shared().get(
        url,
        [finish, cache, url](const eng::HttpResponse& res) {
            auto bmp = decode(res.body);
            if (!bmp) {
                eng::Trace::emit("pictureRejected",
                                 {{"reason", "content"}, {"url", url}, {"bytes", res.body.size()}});
            } else if (cache) {
                // Written before finish, so the picture is cached even when the owner has gone in
                // the meantime.
                eng::Runtime::shared().writeFile(*cache, bmp->encodePng());
            }
            finish(bmp);
        },
        [fail](const eng::HttpError&) { fail(); });
}

}  // namespace lumo
