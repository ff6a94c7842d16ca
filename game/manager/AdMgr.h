#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "game/net/ExitIconRecord.h"
#include "game/net/RewardOfferRecord.h"
#include "game/util/Singleton.h"

namespace eng {
class Sprite;
class Button;
class ParticleSystem;
}  // namespace eng

namespace lumo {

class AppHost;
class AdZemImage;
struct VersionCheckResult;

// Which ads the player sees and when: the banner, interstitials from the ad SDK and the
// offerwall by their shares, the exit popup's medium rectangle, and the ad-free reward (a
// sparkling button offering one of the maker's apps; installing or launching it turns
// interstitials off for the rest of the launch). Every decision is traced (kind "ad").
class AdMgr : public Singleton<AdMgr> {
  public:
    static constexpr const char* TOP = "TOP";
    static constexpr const char* BOTTOM = "BOTTOM";

    using Singleton<AdMgr>::getInstance;
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    AdMgr();
    ~AdMgr();

    // Start of a launch: the defaults, the SDK's units and events, the first interstitial.
    void preLoad();
    void init(const VersionCheckResult& result, AppHost* main);
    void visibleAd(bool show);
    // Maybe shows an interstitial; true when one was shown. `afterClear` only marks the trace.
    bool showFullBanner(double prob = -1, bool afterClear = false);
    void showMediumAd(bool show, int position = 5, int offset = 0);
    void initExitBanner();
    void setAdfreeBtn(eng::Sprite* holder);
    void isLoadedVideo();
    void removeAdFreeBtn();
    void remAdfreeBtn(bool grant, std::optional<eng::Point> point = std::nullopt);
    void activeAdZem();
    void showExit();
    // An interstitial of the ad SDK is ready.
    bool havePreload() const;

    // The pending-reward flags the offer popups set.
    bool readyAdFreeFlag = false;
    bool adZemChkInstallFlag = false;

    // --- state, for tests ---
    bool adfreeFlag() const { return _adfreeFlag; }
    double admobFullScore() const { return _admob_full_score; }
    double tnkFullScore() const { return _tnk_full_score; }
    int installRewardType() const { return _install_reward_type; }
    const std::string& bannerPos() const { return _banner_pos; }

  private:
    bool holderAlive() const;
    bool tryAdmob();
    bool tryTnk();
    void listenTnk();
    bool isOpen(const RewardOfferRecord& offer) const;
    void grantFoundInstall(int index);
    const RewardOfferRecord* selectedOffer() const;

    double _full_banner_prob = 0.5;
    std::string _banner_pos = BOTTOM;
    std::vector<ExitIconRecord> _admob_exit_house;
    bool _adfreeFlag = false;
    double _admob_full_score = 1;
    double _tnk_full_score = 0;
    std::optional<std::vector<RewardOfferRecord>> _install_applist;
    int _install_reward_type = 0;
    int _install_select_app = 0;
    bool _adZemChkClickInstallFlag = false;
    uint64_t _tnkCanceledListener = 0;
    uint64_t _tnkCloseListener = 0;

    // Children of the cooking screen's holder: valid while the holder lives (apps come and go in
    // one process, this manager stays).
    eng::Sprite* _adfreeHolder = nullptr;
    std::weak_ptr<void> _holderLife;
    eng::Button* _adfreeBtn = nullptr;
    eng::ParticleSystem* _adfreeBtnPs = nullptr;
    eng::ParticleSystem* _adfreePs = nullptr;
    AdZemImage* _adZemInstallSp = nullptr;
    AdZemImage* _adZemRunSp = nullptr;
    uint64_t _adfreeBtnListener = 0;
};

}  // namespace lumo
