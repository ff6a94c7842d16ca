#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng {

namespace classic {
class Sprite;
}

// The ad SDK as the game uses it: banners (a smart banner strip or a 300 x 250 medium rectangle)
// at a position code with an offset, one interstitial that is cached and then shown, and their
// events, all on the UI thread. The desktop form draws labelled test ads above everything; how
// they fill is a setting (--ads fill|nofill|slow) so that ads can be ready, missing or late.
class AdSdk {
  public:
    enum class Size { SmartBanner, MediumRectangle };
    enum class Fill { Fill, NoFill, Slow };
    enum class Event {
        InterstitialReceived,
        InterstitialFailed,
        InterstitialOpened,
        InterstitialDismissed,
        InterstitialLeftApplication,
        BannerReceived,
        BannerFailed,
        BannerDismissed,
        BannerLeftApplication,
    };
    using Listener = std::function<void(Event event, const std::string& bannerName)>;

    // Position codes: rows top, middle, bottom; columns left, centre, right.
    static constexpr int TOP_LEFT = 1, TOP_CENTER = 2, TOP_RIGHT = 3, MIDDLE_LEFT = 4,
                         MIDDLE_CENTER = 5, MIDDLE_RIGHT = 6, BOTTOM_LEFT = 7, BOTTOM_CENTER = 8,
                         BOTTOM_RIGHT = 9;
    // How long the stand-in takes to answer a request, by fill.
    static constexpr double LOAD_SECONDS = 0.5;
    static constexpr double SLOW_SECONDS = 8;

    static AdSdk& shared();

    // "fill", "nofill" or "slow"; anything else throws std::invalid_argument.
    static Fill parseFill(const std::string& text);
    static const char* eventName(Event event);
    // The fill of this app (from its --ads option unless a test set one).
    Fill fill();
    void setFill(Fill fill);

    void setUnits(const std::string& bannerUnit, const std::string& interstitialUnit);
    // Shows (requests anew) the banner of that name; the unnamed one is the main banner.
    void showBanner(Size size, int position, int offset = 0, const std::string& name = "");
    void hideBanner(const std::string& name = "");
    void cacheInterstitial();
    bool isInterstitialReady();
    void showInterstitial();
    // One listener, the game's ad manager.
    void setListener(Listener listener);

    // --- what the stand-in shows, for tests ---
    bool bannerShown(const std::string& name = "");
    bool interstitialShowing();
    // Window-pixel rectangle of a banner of a size at a position code (x, y, w, h).
    struct Box {
        float x, y, w, h;
    };
    static Box placeBanner(Size size, int position, int offset, int screenW, int screenH);

  private:
    struct Banner {
        Size size = Size::SmartBanner;
        int position = BOTTOM_CENTER;
        int offset = 0;
        std::string unit;
        uint64_t request = 0;
        classic::Sprite* panel = nullptr;
    };
    void check();
    void emit(Event event, const std::string& name = "");
    double answerSeconds();
    void drawBanner(const std::string& name);

    uint64_t _generation = 0;
    bool _fillSet = false;
    Fill _fill = Fill::NoFill;
    std::string _bannerUnit, _interstitialUnit;
    std::map<std::string, Banner> _banners;
    uint64_t _requests = 0;
    bool _loading = false;
    bool _ready = false;
    classic::Sprite* _interstitial = nullptr;
    Listener _listener;
};

}  // namespace eng
