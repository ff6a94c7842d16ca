#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/classic/Sprite.h"
#include "game/manager/ExitPopup.h"
#include "game/net/ExitIconRecord.h"
#include "game/util/Singleton.h"

namespace eng {
class DynamicAtlas;
}

namespace eng::classic {
class Bitmap;
class SimpleButton;
}  // namespace eng::classic

namespace lumo {

class AppHost;

// The exit popup of the classic layer behind the BACK key: quit and cancel, the medium-rectangle
// ad, and up to four of the maker's other games as promotion icons picked at random. While it is
// open the GPU scene takes no touches.
class PopExit : public Singleton<PopExit>, public eng::classic::Sprite, public ExitPopup {
  public:
    static constexpr int SLOTS = 8;
    static constexpr int SHOWN_ICONS = 4;
    static constexpr int ICON_RETRIES = 5;

    // The one popup; made on first use and placed on the classic layer by whoever takes it.
    using Singleton<PopExit>::getInstance;
    // Hands the instance to its place (Main puts it on the classic layer).
    static std::unique_ptr<PopExit> takeInstance();
    // A second construction throws std::logic_error("인스턴스 생성 오류").
    PopExit();
    ~PopExit() override;

    void setMain(AppHost* main) { _main = main; }
    // A missing list changes nothing.
    void loadIcon(const std::vector<ExitIconRecord>* list) override;
    // Opens the popup, or closes it when it is open.
    void init() override;
    // Ends the application at once.
    static void exitFunc();

    float dScale() const { return _dScale; }
    int slotCount() const { return static_cast<int>(_vIcon.size()); }

  private:
    struct IconSlot {
        eng::classic::Sprite* view = nullptr;  // owned by the popup
        eng::classic::Bitmap* picture = nullptr;
        std::string thumbnail;
        int cnt = 0;
        std::string code;
        std::string link;
    };
    void build();
    void close();
    void requestIcon(const std::shared_ptr<IconSlot>& slot);
    void iconTapped(const IconSlot& slot);
    void layout(bool portrait);

    AppHost* _main = nullptr;
    float _dScale = 1;
    bool _armed = false;
    eng::classic::Bitmap* _bg = nullptr;
    eng::classic::Bitmap* _title = nullptr;
    eng::classic::SimpleButton* _ok = nullptr;
    eng::classic::SimpleButton* _cancel = nullptr;
    eng::classic::Sprite* _iconLayer = nullptr;
    // The buttons' looks and the icons on shared pages: the popup binds one texture for them.
    std::unique_ptr<eng::DynamicAtlas> _pictures;
    std::vector<std::shared_ptr<IconSlot>> _vIcon;
};

}  // namespace lumo
