/*
 * Runs the screen after cooking: it shows the finished dish, lets the player paint on it, and
 * saves, shares or replaces the picture. build() makes all the parts once, init() opens the screen
 * for one kind of dish, and close() undoes that before replay() restarts the game. Strokes live in
 * one of two places: on the live canvas of DrawTest while the player paints, or in renderTexture
 * as a snapshot while the canvas is hidden. drawRender() moves them to the snapshot and drawMode()
 * goes back to the canvas, with clearSnapshotSoon() emptying the snapshot shortly after.
 */
#include "game/objects/common/EndingScreen.h"

#include <cmath>
#include <iostream>

#include "engine/animation/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/runner/Trace.h"
#include "engine/services/NativeAlert.h"
#include "engine/services/PhotoAlbum.h"
#include "engine/services/PhotoPicker.h"
#include "engine/services/ShareSheet.h"
#include "engine/textures/RenderTexture.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/extensions/ContactMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/objects/CookingHost.h"
#include "game/objects/JajangObj.h"
#include "game/objects/LumoObj.h"
#include "game/objects/TangsooObj.h"
#include "game/objects/common/ColorObj.h"
#include "game/objects/common/DrawTest.h"
#include "game/util/ZemUtil.h"

namespace lumo {

namespace {

constexpr float MAIN_ROW_Y = 620;
constexpr float TOOL_ROW_Y = 640;
// The replay button's x in the main row, and its x while decorating, when it stands to the right
// of the five tools and leads back.
constexpr float SLOT_REPLAY = 1;
constexpr float SLOT_LAST = 385;

bool korean() {
    return AppSettings::LANG == "ko";
}

// Pictures with text come as two frames: 0000 is Korean, 0001 is used for every other language.
std::string langName(const std::string& base) {
    return base + (korean() ? "0000" : "0001");
}

std::unique_ptr<eng::Button> button(const std::string& name, const std::string& up,
                                    const std::string& down, float x, float y) {
    auto* commons = Assets::getCommons();
    auto b = std::make_unique<eng::Button>(Assets::texture(commons, up),
                                           down.empty() ? nullptr : Assets::texture(commons, down));
    b->name = name;
    b->setPosition(x, y);
    return b;
}

}  // namespace

EndingScreen::EndingScreen(CookingHost& game, LumoObj* lumo, JajangObj* jajang, TangsooObj* tangsoo)
    : _inGame(game), _lumo(lumo), _jajangObj(jajang), _tangsooObj(tangsoo) {
    name = "ending";
    visible = false;
    build();
}

EndingScreen::~EndingScreen() = default;

// Children added later are drawn over earlier ones, so the order here matters: the snapshot and
// the drawing canvas lie under the buttons, and the white flash comes last to cover everything.
void EndingScreen::build() {
    auto* commons = Assets::getCommons();
    auto talk = std::make_unique<eng::Image>(Assets::texture(commons, langName("talkBox")));
    talk->name = "talkBox";
    // The pivot is the middle of the bottom edge, so the bubble grows from and shrinks to the
    // point (240, 110).
    talk->pivotX = talk->width() / 2;
    talk->pivotY = talk->height();
    talk->setPosition(240, 110);
    talk->touchable = false;
    talkBox = addChild(std::move(talk));

    auto eat = std::make_unique<eng::Image>(Assets::texture(commons, langName("eatTxt")));
    eat->name = "eatTxt";
    eat->alignPivotCenter();
    // On the dish's front, above the table's plates and the cookie, which it must not hide.
    eat->setPosition(240, 412);
    eat->touchable = false;
    eatTxt = addChild(std::move(eat));

    renderTexture = std::make_shared<eng::RenderTexture>(480, 800);
    auto snapshot = std::make_unique<eng::Image>(renderTexture);
    snapshot->name = "canvas";
    snapshot->touchable = false;
    canvas = addChild(std::move(snapshot));

    _drawTest = addChild(std::make_unique<DrawTest>());

    replayBtn = addChild(button("replayBtn", langName("replayBtn"), "", SLOT_REPLAY, MAIN_ROW_Y));
    decoBtn = addChild(button("decoBtn", langName("decoBtn"), "", 97, MAIN_ROW_Y));
    loadBgBtn = addChild(button("loadBgBtn", langName("bgBtn"), "", 193, MAIN_ROW_Y));
    mailBtn = addChild(button("mailBtn", langName("mailBtn"), "", 289, MAIN_ROW_Y));
    photoBtn = addChild(button("photoBtn", langName("photoBtn"), "", SLOT_LAST, MAIN_ROW_Y));

    const float toolX[] = {5, 80, 155, 230, 305};
    const char* tools[] = {"penBtn", "drawBtn", "stickerBtn", "eraserBtn", "eraseAllBtn"};
    // Addresses of the member pointers, so the loop can fill the fields themselves. The three
    // arrays run in parallel and must keep the same order.
    eng::Button** fields[] = {&penBtn, &drawBtn, &stickerBtn, &eraserBtn, &eraseAllBtn};
    for (int i = 0; i < 5; ++i) {
        const std::string base = tools[i];
        *fields[i] = addChild(button(base, base + "0000", base + "0001", toolX[i], TOOL_ROW_Y));
        (*fields[i])->visible = false;
    }

    colorObj = addChild(std::make_unique<ColorObj>(*this));

    auto white = std::make_unique<eng::Quad>(480, 800, 0xFFFFFF);
    white->name = "qd";
    white->touchable = false;
    white->visible = false;
    qd = addChild(std::move(white));
}

// Opens the screen for a dish: 0 is the jajang, any other value the tangsoo, the same test as in
// dish(). The snapshot is emptied here so that no strokes of an earlier run show.
void EndingScreen::init(int kind) {
    visible = true;
    _kind = kind;
    if (kind == 0)
        _jajangObj->rendering();
    else
        _tangsooObj->rendering();
    renderTexture->clear();
    arm();

    auto& juggler = eng::Juggler::main();
    // The white sheet starts opaque and fades out in half a second. Tweens left on it are removed
    // first, or an older one would fight over its alpha.
    qd->visible = true;
    qd->alpha = 1;
    juggler.removeTweens(qd);
    juggler.tween(qd, 0.5).fadeTo(0).onComplete([this] { qd->visible = false; }).ownedBy(*this);

    auto& sound = SoundMgr::getInstance();
    sound.stopAll();
    sound.playSound(SoundMgr::SOUND_CHANGE);
    sound.playMusic(1);

    for (eng::Button* b : {penBtn, drawBtn, stickerBtn, eraserBtn, eraseAllBtn}) b->visible = false;
    replayBtn->x = SLOT_REPLAY;
    setMainRowVisible(true);

    talkBox->visible = true;
    eatTxt->visible = true;
    juggler.removeTweens(talkBox);
    juggler.tween(talkBox, 0.6, eng::Ease::BackOut).scaleTo(1);
    // After 1.5 s the hint text goes at once, while the bubble shrinks for another 0.6 s and is
    // hidden only when that tween completes.
    juggler.delayCall(*this, 1.5, [this] {
        eatTxt->visible = false;
        auto& j = eng::Juggler::main();
        j.removeTweens(talkBox);
        j.tween(talkBox, 0.6, eng::Ease::BackIn)
            .scaleTo(0)
            .onComplete([this] { talkBox->visible = false; })
            .ownedBy(*this);
    });
}

// Hooks up all the buttons and notes each listener's id for disarm(). It disarms first, so calling
// init() twice does not make one press act twice.
void EndingScreen::arm() {
    disarm();
    auto on = [this](eng::Button* b, std::function<void()> action) {
        _armed.emplace_back(
            b, b->addEventListener(eng::Event::TRIGGERED, [action](eng::Event&) { action(); }));
    };
    // One button has two jobs: while decorating it leads back to the main row, otherwise it starts
    // a new game.
    on(replayBtn, [this] {
        if (decorating())
            leaveDecoMode();
        else
            replay();
    });
    on(decoBtn, [this] { enterDecoMode(); });
    on(loadBgBtn, [this] { findThumbImg(); });
    on(mailBtn, [this] { shareImage(); });
    on(photoBtn, [this] { startCapture(); });
    // Pen and draw both select the PEN mode and differ only in the picker they open, brushes or
    // colours.
    on(penBtn, [this] { toolButton(DrawTest::PEN, ColorObj::BRUSHES); });
    on(drawBtn, [this] { toolButton(DrawTest::PEN, ColorObj::COLOURS); });
    on(stickerBtn, [this] { toolButton(DrawTest::STICKER, ColorObj::STICKERS); });
    // The eraser needs no picker, so the live canvas is shown straight away instead of being
    // handed to the snapshot as in toolButton().
    on(eraserBtn, [this] {
        _drawTest->init(DrawTest::ERASER);
        drawMode();
    });
    on(eraseAllBtn, [this] { _drawTest->clear(); });
}

void EndingScreen::disarm() {
    for (auto& [b, id] : _armed) b->removeEventListener(eng::Event::TRIGGERED, id);
    _armed.clear();
}

// No separate flag is kept: the tools being visible is the mode itself. Hiding drawBtn anywhere
// else would therefore change what the replay button does.
bool EndingScreen::decorating() const {
    return drawBtn->visible;
}

void EndingScreen::setMainRowVisible(bool shown) {
    for (eng::Button* b : {replayBtn, decoBtn, loadBgBtn, mailBtn, photoBtn}) b->visible = shown;
}

// The strokes so far go into the snapshot and the live canvas is hidden while the picker is up.
// drawMode() brings the canvas back.
void EndingScreen::toolButton(int mode, int pickerSet) {
    _drawTest->init(mode);
    colorObj->init(pickerSet);
    drawRender();
}

void EndingScreen::enterDecoMode() {
    for (eng::Button* b : {penBtn, drawBtn, stickerBtn, eraserBtn, eraseAllBtn}) b->visible = true;
    // This hides the replay button too, so it has to be shown again afterwards, at its place
    // beside the tools.
    setMainRowVisible(false);
    replayBtn->visible = true;
    replayBtn->x = SLOT_LAST;
    _drawTest->init(DrawTest::PEN);
    clearSnapshotSoon();
    dish().hideTouchArrow();
    eng::Trace::emit("decoMode", {{"on", true}});
}

void EndingScreen::leaveDecoMode() {
    for (eng::Button* b : {penBtn, drawBtn, stickerBtn, eraserBtn, eraseAllBtn}) b->visible = false;
    replayBtn->x = SLOT_REPLAY;
    setMainRowVisible(true);
    eng::Trace::emit("decoMode", {{"on", false}});
    drawRender();
}

// A second call within the 0.1 s replaces the pending clear, so there is at most one.
// _snapshotClear holds its id, and 0 means that none is pending.
void EndingScreen::clearSnapshotSoon() {
    auto& juggler = eng::Juggler::main();
    if (_snapshotClear) juggler.removeByID(_snapshotClear);
    _snapshotClear = juggler.delayCall(*this, 0.1, [this] {
        _snapshotClear = 0;
        renderTexture->clear();
    });
}

void EndingScreen::drawRender() {
    // A hidden screen takes no strokes over, so a late call after close() changes nothing.
    if (!visible) return;
    // A clear still pending from the canvas's last showing would wipe the strokes handed over
    // now, while the canvas is hidden: it is done now instead, or what was erased meanwhile
    // would stay in the snapshot.
    if (_snapshotClear) {
        eng::Juggler::main().removeByID(_snapshotClear);
        _snapshotClear = 0;
        renderTexture->clear();
    }
    // Only the part that holds strokes goes up and is drawn: the rest of the canvas is clear.
    // One texel to a pixel, unfiltered: the software rasterizer filters a part that does not
    // cover the whole target off the texel centres.
    DrawTest::Part part = _drawTest->getCanvasPart();
    if (!part.pixels.empty()) {
        auto texture = eng::Texture::fromBitmapData(part.pixels);
        texture->base()->setSmoothing(false);
        // This image is drawn straight into the render texture and never joins the display tree,
        // so it need live only for this block.
        eng::Image strokes(texture);
        strokes.setPosition(static_cast<float>(part.x), static_cast<float>(part.y));
        renderTexture->draw(strokes);
    }
    // The canvas is hidden even when there were no strokes to hand over.
    _drawTest->hideCanvas();
}

// The way back from drawRender(): the live canvas appears at once and the snapshot, which shows
// the same strokes, is emptied 0.1 s later.
void EndingScreen::drawMode() {
    if (!visible) return;
    _drawTest->showCanvas();
    clearSnapshotSoon();
}

void EndingScreen::setColor(uint32_t color) {
    _drawTest->setColor(color);
}

void EndingScreen::setBrush(int index) {
    _drawTest->setBrush(index);
}

void EndingScreen::setSticker(int index) {
    _drawTest->setSticker(index);
}

void EndingScreen::showToast(const std::string& text) {
    ContactMgr::getInstance().toastMsg(text);
}

eng::BitmapData EndingScreen::snapshot() const {
    return renderTexture->toBitmapData();
}

FinishedDish& EndingScreen::dish() const {
    if (_kind == 0) return *_jajangObj;
    return *_tangsooObj;
}

// Undoes what init() and the player set up. It relies on _kind being unchanged since init(),
// because dish() picks the dish by it.
void EndingScreen::close() {
    visible = false;
    disarm();
    eng::Juggler::main().cancelCalls(*this);
    // The cancelled clear can no longer reset its own id, so it is done here. A stale id would
    // make the next drawRender() think that a clear is pending.
    _snapshotClear = 0;
    dish().removeMoveEvent();
    _drawTest->destory();
    colorObj->visible = false;
    renderTexture->clear();
    _inGame.unsetBg();
}

// The screen is closed before the game is torn down and set up again, and the rating question
// comes last, over the fresh game. With a chance of 0.2 it is put after about one replay in five.
void EndingScreen::replay() {
    close();
    SoundMgr::getInstance().stopAll();
    _inGame.disposeTemporarily();
    _inGame.initialize();
    if (RATE_PROBABILITY > eng::Random::shared().next()) ratePrompt();
}

bool EndingScreen::rated() {
    return eng::Runtime::shared().fileExists(SCORE_FILE);
}

void EndingScreen::ratePrompt() {
    if (rated()) return;
    // Captures nothing, so the alert may answer at any later time without needing this screen. The
    // marker is written as soon as the player agrees, whether or not a rating follows, and from
    // then on the question is not asked again.
    auto yes = [] {
        eng::Runtime::shared().writeFile(SCORE_FILE, {0x00, 0x01, '1'});
        ConnectMgr::getInstance().linkMarket();
    };
    if (korean()) {
        eng::NativeAlert::show("평가하기", "게임을 재미있게 하셨으면 좋은 평가 주시고 가세요~",
                               {"네", "아니오"}, [yes](int b) {
                                   if (b == 0) yes();
                               });
    } else {
        // The English alert puts the refusal first.
        eng::NativeAlert::show("Rate & review", "Did you have fun games? Rate please~",
                               {"NO", "YES"}, [yes](int b) {
                                   if (b == 1) yes();
                               });
    }
}

// --- pictures ---

std::string EndingScreen::startCapture() {
    // The main row is hidden only for the capture, so the buttons are not in the picture. It comes
    // back whether or not the save succeeds.
    setMainRowVisible(false);
    eng::BitmapData picture = ZemUtil::SceneCapture(*stage(), 0, 0, 480, 800);
    std::string path = saveFile(picture.encodePng());
    setMainRowVisible(true);
    return path;
}

// Returns the path of the written file. An empty string means a failed save, except on iOS, where
// the album takes the picture and there is never a path to return.
std::string EndingScreen::saveFile(const std::vector<uint8_t>& bytes) {
    if (AppSettings::PLATFORM == AppSettings::IOS) {
        eng::PhotoAlbum::save(bytes, [](bool saved) {
            // The album's error report is ignored, as on the phone.
            if (!saved) return;
            if (korean())
                eng::NativeAlert::show("사진 저장", "사진을 저장했습니다.", {"확인"});
            else
                eng::NativeAlert::show("Save photo", "Photo save success.", {"OK"});
        });
        return "";
    }
    auto& runtime = eng::Runtime::shared();
    // A second save within the same millisecond takes the next free name, never overwriting.
    std::filesystem::path file;
    // If 5000.png is taken, 5001.png is tried, and so on. When the check itself fails, exists()
    // gives false, the loop ends and the write below decides.
    for (long long ms = runtime.epochMilliseconds();; ++ms) {
        file = runtime.devicePath(SAVE_FOLDER + std::to_string(ms) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) break;
    }
    // Empty bytes mean that there is no picture to save. After a failed write the file is removed,
    // so no half-written picture is left behind.
    if (bytes.empty() || !runtime.writeFile(file, bytes)) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        showToast("File save failed!");
        return "";
    }
    const std::string path = file.string();
    // The home folder as "~": the whole path rarely fits the toast.
    showToast("File saved! " + eng::Runtime::displayPath(file));
    ContactMgr::getInstance().mediaScan(path);
    return path;
}

// iOS is handed the picture itself, while other platforms share a saved file. If saving fails
// there, the toast has already said so and no share sheet opens.
void EndingScreen::shareImage() {
    if (AppSettings::PLATFORM == AppSettings::IOS) {
        eng::ShareSheet::share("facebook", korean() ? "셰프루모! " : "Chef Lumo! ",
                               ZemUtil::SceneCapture(*stage(), 0, 0, 480, 800),
                               ConnectMgr::getInstance().getIosUrl());
        return;
    }
    const std::string path = startCapture();
    if (!path.empty()) ContactMgr::getInstance().shareImage(path, korean() ? "공유" : "SHARE");
}

void EndingScreen::findThumbImg() {
    if (!eng::PhotoPicker::available()) return;
    // The picker answers later, when this screen may be gone. The life token is checked before
    // this is touched.
    eng::PhotoPicker::shared().open([this, life = lifeToken()](const std::filesystem::path& file) {
        if (!life.expired()) imageSelected(file);
    });
}

void EndingScreen::imageSelected(const std::filesystem::path& file) {
    auto photo = eng::PhotoPicker::loadPhoto(file);
    // A file that cannot be loaded as a photo is only reported, and the background stays as it
    // was.
    if (!photo) {
        std::cerr << "[EndingScreen] cannot use the photo " << file << "\n";
        eng::Trace::emit("photoRejected", {{"file", file.string()}});
        return;
    }
    makeImgComplete(*photo);
}

// The long side is fitted to 800 first, and if the short side then falls below 480 that one
// decides. A 1000 x 500 photo gives 0.8 and a short side of 400, so the scale becomes 480 / 500 =
// 0.96 and the picture 960 x 480. It is drawn from the top left, so 160 pixels on the right are
// cut off. A square photo counts as sideways.
eng::BitmapData EndingScreen::coverPhoto(const eng::BitmapData& photo) {
    const float w = static_cast<float>(photo.width()), h = static_cast<float>(photo.height());
    const bool landscape = w >= h;
    const float longSide = landscape ? w : h, shortSide = landscape ? h : w;
    float s = 800 / longSide;
    if (shortSide * s < 480) s = 480 / shortSide;
    eng::BitmapData out(landscape ? 800 : 480, landscape ? 480 : 800, false, 0xFF000000);
    out.drawScaled(photo, {0, 0, w * s, h * s}, true);
    return out;
}

// The photo takes the place of the game's background and the chef is hidden in front of it.
// close() takes the background off again through unsetBg().
void EndingScreen::makeImgComplete(const eng::BitmapData& photo) {
    eng::BitmapData bg = coverPhoto(photo);
    eng::Trace::emit("photoBg", {{"width", bg.width()}, {"height", bg.height()}});
    _inGame.setBg(eng::Texture::fromBitmapData(bg));
    _lumo->visible = false;
}

}  // namespace lumo
