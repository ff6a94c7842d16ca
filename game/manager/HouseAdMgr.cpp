/*
 * Fills a weighted list of offers, picks one at random and shows its picture as a touchable banner
 * for a limited time. Control runs from init to show, then through an asynchronous picture load to
 * pictureLoaded, whose timer ends in hide. The index chosen in show is what the later touch and
 * trace read, so the list and that index belong together. A ticket counter ties each load to the
 * show that asked for it.
 */
#include "game/manager/HouseAdMgr.h"

#include <cstdio>
#include <stdexcept>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/net/Http.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/NativeAlert.h"
#include "engine/textures/Texture.h"
#include "game/AppSettings.h"
#include "game/net/ConnectMgr.h"
#include "game/util/PictureFile.h"
#include "game/util/ZemUtil.h"

namespace lumo {

std::unique_ptr<HouseAdMgr> HouseAdMgr::takeInstance() {
    // Makes the instance if there is none yet, so that existing() has one to hand over; the caller
    // then owns it.
    getInstance();
    return SingletonOwner::release(existing());
}

HouseAdMgr::HouseAdMgr() {
    name = "houseAd";
    visible = false;
}

HouseAdMgr::~HouseAdMgr() = default;

// With weights 0.5, 0.3 and 0.2 and r = 0.6, the running sums are 0.5 and 0.8, so index 1 is
// returned. The fallback also covers a rounded sum that ends just below r, and an empty list.
int HouseAdMgr::pick(const std::vector<Entry>& list, double r, int current) {
    double sum = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        sum += list[i].weight;
        if (sum >= r) return static_cast<int>(i);
    }
    return current;
}

void HouseAdMgr::init(const std::vector<HouseAdRecord>& list, const std::string& path, int time,
                      double alertProb) {
    data_list.clear();
    double total = 0;
    const bool ko = AppSettings::LANG == "ko";
    for (const auto& rec : list) {
        // The running game is not offered to its own player, and its score stays out of the total.
        if (rec.code == AppSettings::GAME_ID) continue;
        data_list.push_back({rec.code, rec.url, rec.img, ko ? rec.title : rec.title_e, rec.score});
        total += rec.score;
    }
    // Scores become shares of 1: scores 30 and 10 give 0.75 and 0.25. A total of zero gives zero
    // weights instead of a division by zero.
    for (auto& e : data_list) e.weight = total > 0 ? e.weight / total : 0;
    _time = time;
    _idx = 0;
    _path = path;
    ZemUtil::shuffle(data_list);
    ZemUtil::shuffle(data_list);
    show();
    if (!data_list.empty() && alertProb > eng::Random::shared().next()) {
        // A copy, because the answer may come after a later init has rebuilt the list. It is the
        // first entry after shuffling, not necessarily the one the banner shows.
        const Entry first = data_list.front();
        const std::string msg =
            ko ? "새로운 무료게임을 설치해 볼까요?" : "New free game ready. try it now?";
        std::vector<std::string> buttons =
            ko ? std::vector<std::string>{"네", "아니오"} : std::vector<std::string>{"NO", "YES"};
        // The two languages order their buttons differently, so the index of the agreeing button
        // differs too: 0 in Korean, 1 otherwise.
        const int yes = ko ? 0 : 1;
        eng::NativeAlert::show(first.title, msg, buttons, [first, yes](int button) {
            if (button != yes) return;
            // The answer can arrive when the manager is gone; then the log is skipped and the page
            // still opens.
            if (HouseAdMgr* mgr = existing()) mgr->sendLog(first.code, "alert");
            eng::Runtime::shared().openURL(first.url);
        });
    }
}

void HouseAdMgr::show() {
    if (data_list.empty() || !AppSettings::adFlag) return;
    _idx = pick(data_list, eng::Random::shared().next(), _idx);
    const Entry& e = data_list[_idx];
    eng::Trace::emit("houseAd", {{"shown", e.code}, {"img", e.img}});
    auto& rt = eng::Runtime::shared();
    std::optional<std::filesystem::path> cache;
    if (AppSettings::PLATFORM == AppSettings::ANDROID) {
        cache = PictureFile::inFolder(rt.sharedStorage() / CACHE_FOLDER, "", e.img);
        if (!cache) return;  // a name that would leave the folder: no banner
    } else if (!PictureFile::isSafeName(e.img)) {
        return;
    }
    // Each show takes a new number, so a slower picture from an earlier show no longer matches and
    // is dropped.
    const uint64_t ticket = ++_loadTicket;
    PictureFile::load(cache, _path + e.img, lifeToken(),
                      [this, ticket](const eng::BitmapData* bmp) {
                          // A failed picture: no banner, and the timer never starts.
                          if (bmp && ticket == _loadTicket) pictureLoaded(*bmp);
                      });
    visible = true;
}

void HouseAdMgr::pictureLoaded(const eng::BitmapData& bitmap) {
    auto texture = eng::Texture::fromBitmapData(bitmap);
    // A later picture reuses the image and its touch listener; the size must be adjusted because
    // the new texture may differ.
    if (_banner) {
        _banner->setTexture(std::move(texture));
        _banner->readjustSize();
    } else {
        auto banner = std::make_unique<eng::Image>(std::move(texture));
        banner->name = "houseAdBanner";
        banner->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& ev) {
            auto& te = static_cast<eng::TouchEvent&>(ev);
            if (_banner && _banner->touchable && te.getTouch(_banner, eng::TouchPhase::Began))
                bannerTouched();
        });
        _banner = addChild(std::move(banner));
    }
    _banner->touchable = true;
    auto& juggler = eng::Juggler::main();
    // Cancelling first gives the new picture its full time; otherwise the previous countdown would
    // hide it early.
    juggler.cancelCalls(*this);
    juggler.delayCall(*this, _time, [this] { hide(); });
    eng::Trace::emit("houseAdBanner", {{"code", data_list[_idx].code}, {"seconds", _time}});
}

// The type goes into the query unencoded, so it must be plain URL text such as "alert" or
// "banner". The random number makes repeated requests differ, and the reply is ignored.
void HouseAdMgr::sendLog(const std::string& code, const char* type) {
    char ran[32];
    std::snprintf(ran, sizeof ran, "%.16g", eng::Random::shared().next());
    eng::Http::shared().get(
        ConnectMgr::baseUrl() + "/minigame/house_icon_log.php?gid=" +
            eng::Http::encodeQueryValue(code) + "&c_type=" + type + "&ran=" + ran,
        [](const eng::HttpResponse&) {}, [](const eng::HttpError&) {});
}

void HouseAdMgr::bannerTouched() {
    const Entry& e = data_list[_idx];
    // Store links are logged and opened unchanged; other pages get the language appended as their
    // first query parameter, so their URL must not carry a query already.
    if (e.url.find("market") != std::string::npos) {
        sendLog(e.code, "banner");
        eng::Runtime::shared().openURL(e.url);
    } else {
        eng::Runtime::shared().openURL(e.url + "?LANG=" + AppSettings::LANG);
    }
}

void HouseAdMgr::hide() {
    visible = false;
    eng::Juggler::main().cancelCalls(*this);
    ++_loadTicket;  // a picture still on its way is not shown
    if (_banner) {
        // The removed child is held until the block ends, so the pointer is cleared before the
        // image is freed.
        auto gone = removeChild(_banner);
        _banner = nullptr;
    }
}

}  // namespace lumo
