/*
 * Decides when banners, full-screen ads and reward offers appear, and grants the removal of
 * interstitials. preLoad() resets the state and requests the first interstitial, then init()
 * applies the version check's settings. showFullBanner() applies the chance and picks a network,
 * and the dismissal reports bring the banner back. setAdfreeBtn() builds the reward widgets,
 * isLoadedVideo() picks an offer for them, and activeAdZem() turns a found install into a grant.
 * The grant sets _adfreeFlag, which shuts off both showFullBanner() and isLoadedVideo().
 */
#include "game/manager/AdMgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSdk.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TNKANEEvent.h"
#include "game/extensions/TnkANE.h"
#include "game/manager/AdMgrConst.h"
#include "game/manager/AdZemImage.h"
#include "game/manager/AppHost.h"
#include "game/manager/ExitPopup.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/net/VersionCheckResult.h"

namespace lumo {

namespace {

void trace(const char* call, eng::TraceValue extra = eng::TraceValue::object()) {
    extra.set("call", call);
    eng::Trace::emit("ad", extra);
}

// The running application, never one of an app that has ended (tests run many in one process).
AppHost* runningMain() {
    eng::App* app = eng::App::current();
    return app ? dynamic_cast<AppHost*>(app->delegate()) : nullptr;
}

bool android() {
    return AppSettings::PLATFORM == AppSettings::ANDROID;
}

bool softwareRenderer() {
    std::string gpu = eng::Runtime::shared().gpuDescription();
    std::transform(gpu.begin(), gpu.end(), gpu.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return gpu.find("software") != std::string::npos;
}

// Null when the config is not text or loading throws, so a missing particle asset costs the effect
// and not the screen; code that uses the result tests for null. The system starts hidden and lets
// touches through.
std::unique_ptr<eng::ParticleSystem> emitter(const char* config, const char* texture) {
    try {
        auto obj = Assets::create(config);
        auto* xml = std::get_if<std::string>(&obj);
        if (!xml) return nullptr;
        auto ps = std::make_unique<eng::ParticleSystem>(eng::ParticleConfig::parse(*xml, config),
                                                        Assets::getAdfree()->getTexture(texture));
        ps->touchable = false;
        ps->visible = false;
        return ps;
    } catch (const std::exception& e) {
        Assets::reportMissing(e.what());
        return nullptr;
    }
}
}  // namespace

AdMgr::AdMgr() = default;

AdMgr::~AdMgr() = default;

// The button, images and emitters are raw pointers to children the holder owns. The weak life
// token expires with the holder, so test this before following one of them from outside.
bool AdMgr::holderAlive() const {
    return _adfreeHolder && !_holderLife.expired();
}

void AdMgr::preLoad() {
    // A launch starts from the defaults; nothing of an earlier app in this process is kept.
    _full_banner_prob = 0.5;
    _banner_pos = BOTTOM;
    _admob_exit_house.clear();
    _adfreeFlag = false;
    _admob_full_score = 1;
    _tnk_full_score = 0;
    _install_applist.reset();
    _install_reward_type = 0;
    _install_select_app = 0;
    _adZemChkClickInstallFlag = false;
    readyAdFreeFlag = adZemChkInstallFlag = false;
    trace("preLoad");

    auto& sdk = eng::AdSdk::shared();
    if (android())
        sdk.setUnits(AdMgrConst::admob_id, AdMgrConst::admob_full_id);
    else
        sdk.setUnits(AdMgrConst::admob_ios_banner, AdMgrConst::admob_ios_full);
    sdk.setListener([this](eng::AdSdk::Event event, const std::string&) {
        using E = eng::AdSdk::Event;
        auto& sdk = eng::AdSdk::shared();
        switch (event) {
            case E::InterstitialDismissed:
                // Undoes what tryAdmob() did before showing: the game comes back, the next ad is
                // requested since the last one is used up, and the banner returns.
                if (AppHost* main = runningMain()) main->setVisibleGame(true);
                sdk.cacheInterstitial();
                visibleAd(true);
                break;
            case E::InterstitialFailed:
                // Retried without limit; the call goes with the app.
                eng::AdOverlay::shared().later(3, [] { eng::AdSdk::shared().cacheInterstitial(); });
                break;
            case E::BannerDismissed:
                visibleAd(true);
                break;
            default:
                break;
        }
    });
    sdk.cacheInterstitial();
    // On Android this ends in visibleAd(true), so the banner is already asked for here, at the
    // default bottom place, before init() gives the configured one.
    initExitBanner();
}

// Outside Android only the chance, _admob_exit_house and the banner place are taken; offers, the
// ad-free flag and the score split keep their values.
void AdMgr::init(const VersionCheckResult& result, AppHost* /*main: found as the running app*/) {
    _full_banner_prob = result.full_banner_prob;
    _admob_exit_house = result.admob_exit_house;
    _banner_pos = result.bannerAtTop() ? TOP : BOTTOM;
    if (android()) {
        if (ExitPopup* popup = ExitPopup::current()) popup->loadIcon(&_admob_exit_house);
        if (result.install_applist) {
            _install_applist = result.install_applist;
            // These tests are case-sensitive: "TRUE" here but "true" for normal_adfree. They only
            // switch flags on, so a second init() without preLoad() can't switch them off.
            if (result.install_click == "TRUE") _adZemChkClickInstallFlag = true;
        }
        if (result.normal_adfree == "true") _adfreeFlag = true;
        double a = result.admob_full_score, t = result.tnk_full_score;
        // Two zeros would divide 0 by 0 below, so AdMob takes the whole share. Otherwise scores of
        // 3 and 1 become 0.75 and 0.25.
        if (a == 0 && t == 0) a = 1;
        // Missing scores stay NaN: no offerwall preparation, and at decision time the
        // offerwall is asked first (r2 < NaN is false).
        a = a / (a + t);
        t = 1 - a;
        _admob_full_score = a;
        _tnk_full_score = t;
        if (t > 0) {
            listenTnk();
            TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_PREPARE);
        }
    }
    trace("init",
          {{"fullBannerProb", std::isnan(_full_banner_prob) ? eng::TraceValue(nullptr)
                                                            : eng::TraceValue(_full_banner_prob)},
           {"bannerPos", _banner_pos},
           {"admob", std::isnan(_admob_full_score) ? eng::TraceValue(nullptr)
                                                   : eng::TraceValue(_admob_full_score)},
           {"tnk", std::isnan(_tnk_full_score) ? eng::TraceValue(nullptr)
                                               : eng::TraceValue(_tnk_full_score)},
           {"adfree", _adfreeFlag}});
}

// Old listeners go first, because init() may run again: with two close listeners, each closing
// would request two preparations. The ids are kept for that removal.
void AdMgr::listenTnk() {
    auto& tnk = TnkANE::getInstance();
    if (_tnkCanceledListener)
        tnk.removeEventListener(TNKANEEvent::TNK_FAIL_CANCELED, _tnkCanceledListener);
    if (_tnkCloseListener)
        tnk.removeEventListener(TNKANEEvent::TNK_FULL_ONCLOSE, _tnkCloseListener);
    _tnkCanceledListener = tnk.addEventListener(TNKANEEvent::TNK_FAIL_CANCELED, [](eng::Event&) {
        eng::AdOverlay::shared().later(
            3, [] { TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_PREPARE); });
    });
    _tnkCloseListener = tnk.addEventListener(TNKANEEvent::TNK_FULL_ONCLOSE, [this](eng::Event&) {
        TnkANE::getInstance().TnkIncentiveAd(TnkANE::TNK_PREPARE);
        visibleAd(true);
    });
}

void AdMgr::visibleAd(bool show) {
    trace("visibleAd", {{"show", show}, {"pos", _banner_pos}});
    auto& sdk = eng::AdSdk::shared();
    if (!show) {
        sdk.hideBanner();
        return;
    }
    // The units are set again for each show, because showMediumAd() leaves the exit banner's unit
    // in place; without this the normal banner would use that one.
    if (android())
        sdk.setUnits(AdMgrConst::admob_id, AdMgrConst::admob_full_id);
    else
        sdk.setUnits(AdMgrConst::admob_ios_banner, AdMgrConst::admob_ios_full);
    sdk.showBanner(eng::AdSdk::Size::SmartBanner,
                   _banner_pos == TOP ? eng::AdSdk::TOP_CENTER : eng::AdSdk::BOTTOM_CENTER);
}

bool AdMgr::havePreload() const {
    return eng::AdSdk::shared().isInterstitialReady();
}

// The game is hidden before the ad opens and stays so until the InterstitialDismissed report in
// preLoad() shows it again. When no ad is ready nothing changes, and false lets the caller try the
// other network.
bool AdMgr::tryAdmob() {
    auto& sdk = eng::AdSdk::shared();
    if (!sdk.isInterstitialReady()) return false;
    if (AppHost* main = runningMain()) main->setVisibleGame(false);
    sdk.showInterstitial();
    visibleAd(false);
    return true;
}

bool AdMgr::tryTnk() {
    auto& tnk = TnkANE::getInstance();
    // Without the extension the answer is "", which also counts as no ad. A shown ad hides the
    // banner until the close listener brings it back.
    if (tnk.TnkIncentiveAd(TnkANE::TNK_HAS_AD) != "true") return false;
    tnk.TnkIncentiveAd(TnkANE::TNK_SHOW);
    visibleAd(false);
    return true;
}

bool AdMgr::showFullBanner(double prob, bool afterClear) {
    const double asked = prob;
    auto decided = [&](bool shown, const char* by, const char* first = nullptr) {
        eng::TraceValue t = {
            {"prob", asked}, {"afterClear", afterClear}, {"shown", shown}, {"by", by}};
        if (first) t.set("first", first);
        trace("showFullBanner", t);
        return shown;
    };
    // Checked before the draw, so a call with ads switched off uses up no random number.
    if (!AppSettings::adFlag || _adfreeFlag) return decided(false, "off");
    if (prob == -1) prob = _full_banner_prob;
    const double r1 = eng::Random::shared().next();
    // The negated form makes a NaN chance count as no. With a chance of 0.5, a draw of 0.3 goes
    // on, while 0.5 or 0.7 stops here.
    if (!(prob > r1)) return decided(false, "chance");
    if (android()) {
        const double r2 = eng::Random::shared().next();
        // The share only sets who is asked first; the other network is the fallback. At 0.75 a
        // draw of 0.6 asks AdMob first and 0.8 the offerwall, and even with a share of 1 the
        // offerwall is asked when AdMob has nothing ready.
        const bool admobFirst = r2 < _admob_full_score;
        const char* first = admobFirst ? "admob" : "tnk";
        if (admobFirst ? tryAdmob() : tryTnk()) return decided(true, first, first);
        if (admobFirst ? tryTnk() : tryAdmob())
            return decided(true, admobFirst ? "tnk" : "admob", first);
        return decided(false, "none", first);
    }
    if (AppSettings::PLATFORM == AppSettings::IOS) {
        auto& sdk = eng::AdSdk::shared();
        if (sdk.isInterstitialReady()) {
            sdk.showInterstitial();
            visibleAd(false);
            return decided(true, "admob");
        }
        sdk.cacheInterstitial();
        return decided(false, "none");
    }
    return decided(true, "other");
}

// The exit banner goes by its own name, so it and the normal banner are shown and hidden
// separately. Showing it hides the normal one; hiding it brings the normal one back.
void AdMgr::showMediumAd(bool show, int position, int offset) {
    if (!android()) return;
    trace("showMediumAd", {{"show", show}, {"position", position}, {"offset", offset}});
    auto& sdk = eng::AdSdk::shared();
    if (show) {
        sdk.setUnits(AdMgrConst::admob_exit_id, AdMgrConst::admob_full_id);
        sdk.showBanner(eng::AdSdk::Size::MediumRectangle, position, offset, "exitBanner");
        sdk.hideBanner();
    } else {
        sdk.hideBanner("exitBanner");
        visibleAd(true);
    }
}

void AdMgr::initExitBanner() {
    if (!android()) return;
    showMediumAd(true);
    showMediumAd(false);
}

// A new holder drops the pointers to the old children and the listener id without touching the
// objects, since they may be gone with the old holder. A null holder stops there, leaving no
// widgets.
void AdMgr::setAdfreeBtn(eng::Sprite* holder) {
    _adfreeHolder = holder;
    _holderLife = holder ? holder->lifeToken() : std::weak_ptr<void>();
    _adfreeBtn = nullptr;
    _adfreeBtnPs = _adfreePs = nullptr;
    _adZemInstallSp = _adZemRunSp = nullptr;
    _adfreeBtnListener = 0;
    if (!holder) return;
    auto* atlas = Assets::getAdfree();
    auto btn = std::make_unique<eng::Button>(atlas->getTexture("evtBtn0000"));
    btn->name = "adfreeBtn";
    btn->pivotX = btn->width() / 2;
    btn->pivotY = btn->height() / 2;
    btn->visible = false;
    _adfreeBtn = holder->addChild(std::move(btn));
    const bool software = softwareRenderer();
    if (!software)
        if (auto ps = emitter("AdfreeeConfig2", "evtPs0000")) {
            ps->name = "adfreeBtnPs";
            _adfreeBtnPs = holder->addChild(std::move(ps));
        }
    // Centred on the design point (240, 400), whatever the holder's place.
    const float cx = 240 - holder->x, cy = 400 - holder->y;
    auto closeTex = atlas->getTexture("xBtnA0000");
    auto install = std::make_unique<AdZemImage>(closeTex, "csound0", "csound1");
    install->name = "adZemInstallSp";
    // Child positions count from the holder, so its own offset is taken off: a holder at (40, 100)
    // gives (200, 300).
    install->setPosition(cx, cy);
    install->visible = false;
    _adZemInstallSp = holder->addChild(std::move(install));
    auto run = std::make_unique<AdZemImage>(closeTex, "csound0", "csound1");
    run->name = "adZemRunSp";
    run->setPosition(cx, cy);
    run->visible = false;
    _adZemRunSp = holder->addChild(std::move(run));
    if (!software)
        if (auto ps = emitter("AdfreeeConfig", "adfreeParticle0000")) {
            ps->name = "adfreePs";
            _adfreePs = holder->addChild(std::move(ps));
        }
    trace("setAdfreeBtn", {{"emitters", !software}});
}

bool AdMgr::isOpen(const RewardOfferRecord& offer) const {
    return AppSettings::LANG == "ko" || offer.enActiveYN == "Y";
}

const RewardOfferRecord* AdMgr::selectedOffer() const {
    // The index is -1 when the last scan chose nothing, and the list can be absent; both give
    // null. The result points into the list, so don't keep it across preLoad() or init(), which
    // can replace the list.
    if (!_install_applist || _install_select_app < 0 ||
        _install_select_app >= static_cast<int>(_install_applist->size()))
        return nullptr;
    return &(*_install_applist)[_install_select_app];
}

// isLoadedVideo() calls this when the click flag is up and an offer's app proves installed.
// Clearing that flag keeps later scans from granting again, and activeAdZem() reads the index and
// install flag set here, so they must come first.
void AdMgr::grantFoundInstall(int index) {
    _install_reward_type = 1;
    _install_select_app = index;
    _adZemChkClickInstallFlag = false;
    adZemChkInstallFlag = true;
    activeAdZem();
}

void AdMgr::isLoadedVideo() {
    if (!AppSettings::adFlag || _adfreeFlag) return;
    _install_reward_type = -1;
    _install_select_app = -1;
    auto& cm = ContactMgr::getInstance();
    const bool en = AppSettings::LANG != "ko";
    if (_install_applist) {
        const auto& list = *_install_applist;
        bool found = false;
        // Install offers go before run offers, and the first fit in list order wins. With open
        // install offers A, installed, and B, not installed, and no click flag, A is passed over
        // and B is chosen with index 1; with the flag up, A is granted at once and B is never
        // looked at.
        for (size_t i = 0; i < list.size() && !found; ++i) {
            const auto& offer = list[i];
            if (offer.install_reward != "Y" || !isOpen(offer)) continue;
            if (!cm.isInstalledApp(offer.package_name)) {
                _install_reward_type = 1;
                _install_select_app = static_cast<int>(i);
                const std::string& pic = en && !offer.img_portrait_en.empty()
                                             ? offer.img_portrait_en
                                             : offer.img_portrait;
                if (_adZemInstallSp && holderAlive())
                    _adZemInstallSp->initData(pic, offer.package_name, 1);
                found = true;
            } else if (_adZemChkClickInstallFlag) {
                grantFoundInstall(static_cast<int>(i));
                return;
            }
        }
        // Does nothing once an install offer was chosen. A run offer needs its app installed but
        // not running; with the click flag up, being installed is enough and leads to a grant
        // instead.
        for (size_t i = 0; i < list.size() && !found; ++i) {
            const auto& offer = list[i];
            if (offer.run_reward != "Y" || !isOpen(offer) || !cm.isInstalledApp(offer.package_name))
                continue;
            if (_adZemChkClickInstallFlag) {
                grantFoundInstall(static_cast<int>(i));
                return;
            }
            if (!cm.isRunningApp(offer.package_name)) {
                _install_reward_type = 2;
                _install_select_app = static_cast<int>(i);
                const std::string& pic = en && !offer.img_run_portrait_en.empty()
                                             ? offer.img_run_portrait_en
                                             : offer.img_run_portrait;
                if (_adZemRunSp && holderAlive()) _adZemRunSp->initData(pic, offer.package_name, 2);
                found = true;
            }
        }
    }
    const RewardOfferRecord* offer = selectedOffer();
    trace("isLoadedVideo",
          {{"type", _install_reward_type}, {"package", offer ? offer->package_name : ""}});
    if ((_install_reward_type == 1 || _install_reward_type == 2) && holderAlive() && _adfreeBtn &&
        !_adfreeBtn->visible) {
        _adfreeBtn->visible = true;
        _adfreeBtn->touchable = true;
        _adfreeBtnListener =
            _adfreeBtn->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) {
                if (!android()) return;
                // Read at the tap, not captured when the button appeared, so the latest scan
                // decides which image opens.
                const int type = _install_reward_type;
                removeAdFreeBtn();
                if (type == 1 && _adZemInstallSp) _adZemInstallSp->init();
                if (type == 2 && _adZemRunSp) _adZemRunSp->init();
            });
        if (_adfreeBtnPs) {
            _adfreeBtnPs->visible = true;
            eng::Juggler::main().add(_adfreeBtnPs);
            _adfreeBtnPs->start(0);
        }
    }
}

// The listener has to go with the button: isLoadedVideo() adds a new one the next time it shows
// the button, and two would both answer one tap.
void AdMgr::removeAdFreeBtn() {
    if (!holderAlive() || !_adfreeBtn) return;
    _adfreeBtn->visible = false;
    _adfreeBtn->touchable = false;
    if (_adfreeBtnListener)
        _adfreeBtn->removeEventListener(eng::Event::TRIGGERED, _adfreeBtnListener);
    _adfreeBtnListener = 0;
    if (_adfreeBtnPs) {
        _adfreeBtnPs->stop();
        eng::Juggler::main().remove(_adfreeBtnPs);
        _adfreeBtnPs->visible = false;
    }
}

void AdMgr::remAdfreeBtn(bool grant, std::optional<eng::Point> point) {
    if (!grant) return;
    // From here showFullBanner() and isLoadedVideo() stop at their first test until preLoad()
    // clears the flag. visibleAd() doesn't look at it, so the normal banner goes on.
    _adfreeFlag = true;
    trace("grant");
    if (holderAlive() && _adfreePs) {
        eng::Point at = point.value_or(eng::Point{0, 0});
        _adfreePs->emitterX = at.x;
        _adfreePs->emitterY = at.y;
        _adfreePs->visible = true;
        eng::Juggler::main().add(_adfreePs);
        _adfreePs->start(1);
        eng::ParticleSystem* ps = _adfreePs;
        eng::Juggler::main().delayCall(*ps, 5, [ps] {
            ps->visible = false;
            eng::Juggler::main().remove(ps);
        });
    }
    auto& sm = SoundMgr::getInstance();
    // Only full volume plays the sounds; a level of 0.9 is silent here.
    if (sm.volume() == 1) {
        sm.playSound("SOUND_BUY0");
        sm.playSound("SOUND_BUY1");
        sm.playSound("SOUND_BUY2");
    }
    ContactMgr::getInstance().toastMsg(AppSettings::LANG == "ko"
                                           ? "지금부터 중간 광고가 제거됩니다."
                                           : "Interstitial ads will be removed from now on.");
}

void AdMgr::activeAdZem() {
    // The flag stays up while the app is not installed, so a later call checks again. Once it is,
    // the flag drops before the grant, and one install is reported once.
    if (adZemChkInstallFlag) {
        const RewardOfferRecord* offer = selectedOffer();
        if (offer && ContactMgr::getInstance().isInstalledApp(offer->package_name)) {
            adZemChkInstallFlag = false;
            if (holderAlive() && _adZemInstallSp) _adZemInstallSp->hide();
            ConnectMgr::getInstance().connAdZem("install_reward", offer->package_name, 1, 1);
            remAdfreeBtn(true);
        }
    }
    // Independent of the install check above: this flag alone is enough for a grant, and it is
    // cleared first so that one raise grants once.
    if (readyAdFreeFlag) {
        readyAdFreeFlag = false;
        remAdfreeBtn(true);
    }
}

void AdMgr::showExit() {
    trace("showExit");
    if (ExitPopup* popup = ExitPopup::current()) popup->init();
}

}  // namespace lumo
