#pragma once

namespace eng {
class Sprite;
}

namespace lumo {

// Banner and full-screen ads. Until the ad networks are wired in, no full-screen ad is ever ready
// and every call is traced (kind "ad"), so the shell's timing can be proven.
class AdMgr {
  public:
    static AdMgr& getInstance();
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    AdMgr();
    ~AdMgr();

    void preLoad();
    void visibleAd(bool show);
    // Maybe shows an interstitial; true when one was shown.
    bool showFullBanner(double prob = -1, bool afterClear = false);
    void setAdfreeBtn(eng::Sprite* holder);
    void isLoadedVideo();
    void activeAdZem();
    void showExit();
    bool havePreload() const { return _havePreload; }

  private:
    bool _havePreload = false;
    eng::Sprite* _adfreeHolder = nullptr;
};

}  // namespace lumo
