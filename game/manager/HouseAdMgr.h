#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/net/HouseAdRecord.h"
#include "game/util/Singleton.h"

namespace eng {
class Image;
class BitmapData;
}  // namespace eng

namespace lumo {

// One house-ad banner for the maker's other games after start-up, picked by the server's weights,
// and sometimes a question offering one of them. Its pictures are cached in shared storage.
class HouseAdMgr : public Singleton<HouseAdMgr>, public eng::Sprite {
  public:
    struct Entry {
        std::string code, url, img, title;
        double weight = 0;
    };
    // Under the shared storage.
    static constexpr const char* CACHE_FOLDER = "Android/data/com.zem.housead/.img";

    // The one banner container; made on first use and placed by whoever takes it (Game).
    using Singleton<HouseAdMgr>::getInstance;
    static std::unique_ptr<HouseAdMgr> takeInstance();
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    HouseAdMgr();
    ~HouseAdMgr() override;

    void init(const std::vector<HouseAdRecord>& list, const std::string& path, int time = 10,
              double alertProb = 0);
    void show();
    void hide();

    // The weighted pick: the first entry whose running sum of weights reaches r; none: `current`.
    static int pick(const std::vector<Entry>& list, double r, int current);

    const std::vector<Entry>& dataList() const { return data_list; }
    int index() const { return _idx; }

  private:
    void pictureLoaded(const eng::BitmapData& bitmap);
    void bannerTouched();
    void sendLog(const std::string& code, const char* type);

    std::vector<Entry> data_list;
    int _idx = 0;
    int _time = 10;
    std::string _path;
    eng::Image* _banner = nullptr;
    uint64_t _loadTicket = 0;
};

}  // namespace lumo
