#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/textures/BitmapData.h"

namespace eng {
class Button;
class Image;
class Quad;
class RenderTexture;
}  // namespace eng

namespace lumo {

class CookingHost;
class FinishedDish;
class LumoObj;
class JajangObj;
class TangsooObj;
class DrawTest;
class ColorObj;

// The last screen of a run: eat the dish, crack the cookie, paint over the picture, put a photo
// behind it, save and share it, and play again.
class EndingScreen : public eng::Sprite {
  public:
    // The rate prompt's marker in private storage, and the chance of the prompt per replay.
    static constexpr const char* SCORE_FILE = "com.zem.ScoreBoard";
    static constexpr double RATE_PROBABILITY = 0.2;
    // Where pictures are saved, on the phone's shared storage.
    static constexpr const char* SAVE_FOLDER = "/sdcard/VERIROZIR/";
    // Whether the player has rated: the marker exists, whatever it holds.
    static bool rated();

    EndingScreen(CookingHost& game, LumoObj* lumo, JajangObj* jajang, TangsooObj* tangsoo);
    ~EndingScreen() override;

    void init(int kind);
    void drawRender();
    void drawMode();
    void setColor(uint32_t color);
    void setBrush(int index);
    void setSticker(int index);
    void showToast(const std::string& text);

    // --- pictures ---
    std::string startCapture();
    std::string saveFile(const std::vector<uint8_t>& bytes);
    void shareImage();
    void findThumbImg();
    void imageSelected(const std::filesystem::path& file);
    // The photo scaled to cover the upright (480 x 800) or sideways (800 x 480) background.
    static eng::BitmapData coverPhoto(const eng::BitmapData& photo);
    void makeImgComplete(const eng::BitmapData& photo);

    int kind() const { return _kind; }
    bool decorating() const;
    DrawTest& drawTest() const { return *_drawTest; }
    // The stroke snapshot's pixels (empty without a GPU).
    eng::BitmapData snapshot() const;

  private:
    void build();
    void arm();
    void disarm();
    void enterDecoMode();
    void leaveDecoMode();
    void replay();
    void close();
    void ratePrompt();
    void toolButton(int drawMode, int pickerSet);
    void clearSnapshotSoon();
    void setMainRowVisible(bool shown);
    // The dish of this run.
    FinishedDish& dish() const;

    CookingHost& _inGame;
    LumoObj* _lumo;
    JajangObj* _jajangObj;
    TangsooObj* _tangsooObj;
    int _kind = 0;

    eng::Image* talkBox = nullptr;
    eng::Image* eatTxt = nullptr;
    std::shared_ptr<eng::RenderTexture> renderTexture;
    eng::Image* canvas = nullptr;
    DrawTest* _drawTest = nullptr;
    ColorObj* colorObj = nullptr;
    eng::Quad* qd = nullptr;

    eng::Button* replayBtn = nullptr;
    eng::Button* decoBtn = nullptr;
    eng::Button* loadBgBtn = nullptr;
    eng::Button* mailBtn = nullptr;
    eng::Button* photoBtn = nullptr;
    eng::Button* penBtn = nullptr;
    eng::Button* drawBtn = nullptr;
    eng::Button* stickerBtn = nullptr;
    eng::Button* eraserBtn = nullptr;
    eng::Button* eraseAllBtn = nullptr;
    std::vector<std::pair<eng::Button*, uint64_t>> _armed;
    uint64_t _snapshotClear = 0;
};

}  // namespace lumo
