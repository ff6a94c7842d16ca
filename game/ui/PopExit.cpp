#include "game/ui/PopExit.h"

#include <stdexcept>

#include "engine/classic/Bitmap.h"
#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/SimpleButton.h"
#include "engine/core/Random.h"
#include "engine/net/Http.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/AdSdk.h"
#include "engine/textures/DynamicAtlas.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/AdMgr.h"
#include "game/manager/AppHost.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/util/PictureFile.h"
#include "game/util/ZemUtil.h"

namespace lumo {

namespace cl = eng::classic;

namespace {

// The art is 760 x 620 with its centre on the popup's origin; these are art coordinates.
constexpr float ART_W = 760, ART_H = 620;

std::unique_ptr<cl::Bitmap> centred(std::shared_ptr<eng::BitmapData> picture,
                                    eng::DynamicAtlas* atlas = nullptr) {
    auto b = std::make_unique<cl::Bitmap>(std::move(picture), true);
    if (atlas) b->setPacked(atlas->add(b->bitmapData));
    // A picture of 100 x 60 goes to (-50, -30), which puts its centre on the parent's origin.
    auto r = b->localBounds();
    b->setPosition(-r.width / 2, -r.height / 2);
    return b;
}

std::unique_ptr<cl::Sprite> look(const std::string& name, eng::DynamicAtlas& atlas) {
    auto s = std::make_unique<cl::Sprite>();
    s->addChild(centred(Assets::getBitmap(name), &atlas));
    return s;
}

// A server path on the maker's server; never a way to another host.
std::string onServer(const std::string& path) {
    // rfind with position 0 tests only the start of the path: "/a.png" is appended as it is, while
    // "a.png" gets the slash it lacks.
    return ConnectMgr::baseUrl() + (path.rfind('/', 0) == 0 ? "" : "/") + path;
}
}  // namespace

std::unique_ptr<PopExit> PopExit::takeInstance() {
    getInstance();
    return SingletonOwner::release(existing());
}

PopExit::PopExit() : _pictures(std::make_unique<eng::DynamicAtlas>()) {
    name = "popExit";
    visible = false;
    build();
}

PopExit::~PopExit() = default;

void PopExit::build() {
    auto dim = std::make_unique<cl::Shape>();
    dim->graphics.beginFill(0x000000, 0.7f);
    dim->graphics.drawRect(-2000, -2000, 4000, 4000);
    dim->graphics.endFill();
    dim->name = "exitDim";
    addChild(std::move(dim));
    auto bg = centred(Assets::getBitmap("exitBg0004"));
    bg->name = "exitBg";
    _bg = addChild(std::move(bg));
    // The question itself, in the player's language, on the background's ribbon.
    auto title = centred(Assets::getBitmap("exitTitle0000"));
    title->name = "exitTitle";
    _title = addChild(std::move(title));
    auto button = [this](const char* name) {
        auto b = std::make_unique<cl::SimpleButton>();
        b->name = name;
        return addChild(std::move(b));
    };
    _ok = button("exitOk");
    _cancel = button("exitCancel");
    _ok->addEventListener(cl::MouseEvent::CLICK, [this](eng::Event&) {
        if (!_armed) return;
        eng::Trace::emit("popupButton", {{"popup", "exit"}, {"button", "quit"}});
        exitFunc();
    });
    _cancel->addEventListener(cl::MouseEvent::CLICK, [this](eng::Event&) {
        if (!_armed) return;
        eng::Trace::emit("popupButton", {{"popup", "exit"}, {"button", "cancel"}});
        SoundMgr::getInstance().playCSound(SoundMgr::C_CLICK);
        close();
    });
    auto icons = std::make_unique<cl::Sprite>();
    icons->name = "exitIcons";
    _iconLayer = addChild(std::move(icons));
}

void PopExit::loadIcon(const std::vector<ExitIconRecord>* list) {
    if (!list) return;
    _iconLayer->removeChildren();
    _vIcon.clear();
    // Records beyond the first SLOTS are ignored; a shorter list gives fewer slots, and an empty
    // one leaves the popup without icons.
    const int n = std::min<int>(SLOTS, static_cast<int>(list->size()));
    for (int i = 0; i < n; ++i) {
        const auto& rec = (*list)[i];
        auto slot = std::make_shared<IconSlot>();
        slot->thumbnail = rec.thumbnail;
        slot->code = rec.code;
        slot->link = rec.url;
        auto view = std::make_unique<cl::Sprite>();
        view->name = "exitIcon";
        view->setScale(0.9f);
        // Only layout() makes a view visible, so icons from a list that arrives while the popup is
        // open appear at the next opening.
        view->visible = false;
        slot->view = _iconLayer->addChild(std::move(view));
        // A weak pointer, so that the listener does not keep a slot alive after the list has
        // dropped it.
        std::weak_ptr<IconSlot> weak = slot;
        slot->view->addEventListener(cl::MouseEvent::CLICK, [this, weak](eng::Event&) {
            if (auto s = weak.lock(); s && _armed) iconTapped(*s);
        });
        _vIcon.push_back(slot);
    }
    // Requests start once the slots are in _vIcon, because that vector is what keeps them alive
    // until a reply comes.
    for (const auto& slot : _vIcon) requestIcon(slot);
    eng::Trace::emit("exitIcons", {{"slots", _vIcon.size()}});
}

void PopExit::requestIcon(const std::shared_ptr<IconSlot>& slot) {
    std::weak_ptr<IconSlot> weak = slot;
    PictureFile::load(
        std::nullopt, onServer(slot->thumbnail), lifeToken(),
        [this, weak](const eng::BitmapData* bmp) {
            auto s = weak.lock();
            if (!s) return;  // the list was replaced
            if (!bmp) {
                // cnt counts the repeats, so a slot gets its first request and ICON_RETRIES more,
                // six in all, and then stays without a picture. Success on the third request is
                // traced as tries = 2 + 1 = 3.
                if (s->cnt < ICON_RETRIES) {
                    ++s->cnt;
                    requestIcon(s);
                }
                return;
            }
            auto pic = centred(std::make_shared<eng::BitmapData>(*bmp), _pictures.get());
            if (s->picture) auto gone = s->view->removeChild(s->picture);
            s->picture = s->view->addChild(std::move(pic));
            eng::Trace::emit("exitIconLoaded", {{"code", s->code}, {"tries", s->cnt + 1}});
        });
}

// The log request has empty handlers for both outcomes, so the link opens whether or not it
// succeeds. The code is escaped because it goes into a query string, and a new random number is
// added for each tap.
void PopExit::iconTapped(const IconSlot& slot) {
    char ran[32];
    std::snprintf(ran, sizeof ran, "%.16g", eng::Random::shared().next());
    eng::Http::shared().get(
        ConnectMgr::baseUrl() + "/minigame/house_icon_log.php?gid=" +
            eng::Http::encodeQueryValue(slot.code) + "&c_type=icon&ran=" + ran,
        [](const eng::HttpResponse&) {}, [](const eng::HttpError&) {});
    eng::Runtime::shared().openURL(slot.link);
}

void PopExit::layout(bool portrait) {
    const float cx = ART_W / 2, cy = ART_H / 2;
    auto at = [&](cl::DisplayObject& obj, float artX, float artY) {
        obj.setPosition(artX - cx, artY - cy);
    };
    const std::string lang = AppSettings::LANG == "ko" ? "0000" : "0001";
    for (auto [btn, base] : {std::pair{_ok, "exitOk"}, std::pair{_cancel, "exitCancel"}}) {
        btn->setUpState(look(base + lang, *_pictures));
        btn->setOverState(look(base + lang, *_pictures));
        btn->setDownState(look(base + lang, *_pictures));
    }
    _bg->bitmapData = Assets::getBitmap(portrait ? "exitBg0004" : "exitBg0005");
    _title->bitmapData = Assets::getBitmap("exitTitle" + lang);
    const eng::Rectangle t = _title->localBounds();
    // Portrait: over the ribbon at the top; landscape: between the ad's frame and the icons.
    at(*_title, cx - t.width / 2, (portrait ? 32 : 365) - t.height / 2);
    if (portrait) {
        at(*_ok, 380 - 95, 515);
        at(*_cancel, 380 + 95, 515);
    } else {
        at(*_ok, 117, 290);
        at(*_cancel, 643, 290);
    }
    const float rowY = portrait ? 112 : 450;
    for (size_t i = 0; i < _vIcon.size(); ++i) {
        auto& view = *_vIcon[i]->view;
        view.visible = i < SHOWN_ICONS;
        const int shown = std::min<int>(SHOWN_ICONS, static_cast<int>(_vIcon.size()));
        at(view, cx + (static_cast<float>(i) - (shown - 1) / 2.f) * 100, rowY);
    }
}

void PopExit::init() {
    if (visible) {
        close();
        return;
    }
    eng::App* app = eng::App::current();
    const int W = app ? app->framebufferWidth() : 480;
    const int H = app ? app->framebufferHeight() : 800;
    const bool portrait = W < H;
    if (portrait) {
        _dScale = W / 480.f;
        AdMgr::getInstance().showMediumAd(true, eng::AdSdk::MIDDLE_CENTER, 0);
    } else {
        _dScale = H / 480.f;
        AdMgr::getInstance().showMediumAd(true, eng::AdSdk::TOP_CENTER, 5);
    }
    ZemUtil::shuffle(_vIcon);
    layout(portrait);
    setScale(_dScale);
    if (_main) _main->touchableGame(false);
    _armed = true;
    visible = true;
    SoundMgr::getInstance().playCSound(SoundMgr::C_WARN);
    eng::TraceValue shown = eng::TraceValue::list();
    for (size_t i = 0; i < _vIcon.size() && i < SHOWN_ICONS; ++i) shown.push(_vIcon[i]->code);
    eng::Trace::emit(
        "popup",
        {{"popup", "exit"}, {"lang", AppSettings::LANG}, {"portrait", portrait}, {"icons", shown}});
}

void PopExit::close() {
    _armed = false;
    AdMgr::getInstance().showMediumAd(false);
    if (_main) _main->touchableGame(true);
    visible = false;
    eng::Trace::emit("popupClosed", {{"popup", "exit"}});
}

// Static, because PopMsg also quits through it and has no need to create the popup for that.
void PopExit::exitFunc() {
    eng::Trace::emit("exit");
    eng::Runtime::shared().quit();
}

}  // namespace lumo
