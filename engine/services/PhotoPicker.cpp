/*
 * Shows the pictures folder as a full-screen grid of thumbnails on the classic layer and hands the
 * file picked to the caller. open() lists the files, turns the GPU scene's input off, builds the
 * fixed parts and fills the grid through showPage(), which buttons and sideways drags call again.
 * A tap or the script command ends in choose() and the cancel button in cancel(); both go through
 * close(), which gives the scene its input back. The box belongs to the layer, so a life token
 * tells whether the raw pointers to it may still be used. Photos are checked by their header
 * before they are decoded.
 */
#include "engine/services/PhotoPicker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>

#include "engine/classic/Bitmap.h"
#include "engine/classic/MouseEvent.h"
#include "engine/classic/Shape.h"
#include "engine/classic/Sprite.h"
#include "engine/classic/Stage.h"
#include "engine/classic/TextField.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif
#include "engine/runner/InputRecorder.h"
#include "engine/runner/Script.h"
#include "engine/runner/ScriptCall.h"
#include "engine/runner/Trace.h"
#include "engine/services/ClassicWidgets.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Three cells and four gaps fill the 480 units of the window's width: 3 * 140 + 4 * 15 = 480.
constexpr int COLUMNS = 3;
constexpr float CELL = 140, GAP = 15, HEADER = 90, FOOTER = 110;
// A finger that moves further than this sideways drags the page instead of tapping.
constexpr float DRAG_SLOP = 12;

// Searching backwards from position 0 can match at the start alone, so "ko" and "ko-KR" count,
// while a "ko" further on does not.
bool korean() {
    return Runtime::shared().defaultLocale().rfind("ko", 0) == 0;
}

// Goes by the extension alone, in either case; probeSize() looks at the content later. The
// unsigned char parameter keeps bytes above 127 from reaching tolower() as negative values, which
// is undefined.
bool isPhoto(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Pixels per layout unit, for a layout 480 units wide: a framebuffer 960 wide gives 2. Windows
// narrower than 240 stay at 0.5, so the layout is then wider than the window.
float unit() {
    App* app = App::current();
    return app ? std::max(0.5f, static_cast<float>(app->framebufferWidth()) / 480.0f) : 1.0f;
}

constexpr auto addButton = &ClassicWidgets::addButton;
constexpr auto label = &ClassicWidgets::label;

// Most significant byte first, as PNG stores numbers: 00 00 02 80 gives 640.
uint32_t readBig32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

PhotoPicker& PhotoPicker::shared() {
    static PhotoPicker picker;
    return picker;
}

bool PhotoPicker::available() {
    return App::current() != nullptr;
}

// The first 24 bytes of a PNG are its signature (8), the first chunk's length (4), the name "IHDR"
// (4), then width and height (4 each). A file shorter than that is refused, JPEG or not. The
// numbers come back as found, and a PNG width too large for int turns negative, so callers must
// check the range as loadPhoto() does.
std::optional<std::pair<int, int>> PhotoPicker::probeSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<uint8_t, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() < 24) return std::nullopt;
    static constexpr uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(std::begin(PNG), std::end(PNG), head.begin())) {
        if (std::string(head.begin() + 12, head.begin() + 16) != "IHDR") return std::nullopt;
        return std::pair{static_cast<int>(readBig32(&head[16])),
                         static_cast<int>(readBig32(&head[20]))};
    }
    if (head[0] != 0xFF || head[1] != 0xD8) return std::nullopt;
    // JPEG: walk the segments to the first start-of-frame marker.
    in.clear();
    // Restarts just after the two-byte start marker, where the first segment begins.
    in.seekg(2);
    for (;;) {
        uint8_t marker[4];
        if (!in.read(reinterpret_cast<char*>(marker), 4) || marker[0] != 0xFF) return std::nullopt;
        const int code = marker[1];
        const int length = (marker[2] << 8) | marker[3];
        // The length counts its own two bytes, so a smaller value is malformed and would make the
        // skip below go backwards.
        if (length < 2) return std::nullopt;
        // C0 to CF are start-of-frame markers except C4, C8 and CC, which carry no picture size.
        const bool frame =
            code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            uint8_t sof[5];
            if (!in.read(reinterpret_cast<char*>(sof), 5)) return std::nullopt;
            // The five bytes are the sample precision, the height and then the width, so the pair
            // is swapped here to put the width first.
            return std::pair{(sof[3] << 8) | sof[4], (sof[1] << 8) | sof[2]};
        }
        // Two bytes of the length are already read: a segment of length 16 has 14 left to skip.
        in.seekg(length - 2, std::ios::cur);
    }
}

// The limits are tested on the header's numbers, so an oversized picture is turned down before
// memory is spent on its pixels.
std::optional<BitmapData> PhotoPicker::loadPhoto(const fs::path& file) {
    auto size = probeSize(file);
    if (!size || size->first <= 0 || size->second <= 0) return std::nullopt;
    const auto [w, h] = *size;
    // Both limits matter: 8000 x 6000 passes the side limit but has 48 million pixels and is
    // refused, while 8000 x 5000 is exactly at the limit and loads.
    if (w > MAX_SIDE || h > MAX_SIDE || int64_t(w) * h > MAX_PIXELS) return std::nullopt;
    auto bitmap = BitmapData::load(file.string());
    if (!bitmap || bitmap->empty()) return std::nullopt;
    return bitmap;
}

// Files of the pictures folder come first, then those of each direct subfolder. Sorting is done
// within a folder, so the folders stay grouped. With the error code, a folder that cannot be
// opened yields no entries instead of throwing.
void PhotoPicker::listFiles() {
    _files.clear();
    const fs::path folder = Runtime::shared().picturesFolder();
    std::error_code ec;
    std::vector<fs::path> folders{folder};
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_directory(ec)) folders.push_back(entry.path());
    for (const fs::path& f : folders) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(f, ec))
            if (entry.is_regular_file(ec) && isPhoto(entry.path())) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        _files.insert(_files.end(), found.begin(), found.end());
    }
}

// In a window of 480 x 800 the rows get 800 - 90 - 110 = 600 units; at 155 a row that is 3 rows, 9
// photos. A very low window still gets one row, which keeps the divisor in pageCount() above zero.
int PhotoPicker::perPage() const {
    App* app = App::current();
    const float u = unit();
    const float h = app ? static_cast<float>(app->framebufferHeight()) / u : 800;
    const int rows = std::max(1, static_cast<int>((h - HEADER - FOOTER) / (CELL + GAP)));
    return rows * COLUMNS;
}

// Rounds up: 10 files at 9 a page make 2 pages. An empty list counts as one page, so that the
// clamp in showPage() has a valid range.
int PhotoPicker::pageCount() const {
    return std::max(1, (static_cast<int>(_files.size()) + perPage() - 1) / perPage());
}

// Without an app nothing happens and `chosen` is dropped.
void PhotoPicker::open(Chosen chosen) {
    App* app = App::current();
    if (!app) return;
#ifdef __EMSCRIPTEN__
    // The phone's own picker (gallery or camera) through the page.
    Trace::emit("photoPicker", {{"action", "open"}, {"folder", "page"}});
    // The page takes over the callback and no box is built here, so isOpen() does not turn true on
    // this path.
    WebPage::pickPhoto(std::move(chosen));
    return;
#endif
    // Must come before the scene's input state is saved below: close() puts the old state back,
    // whereas saving while still open would store "off" and leave the scene without touches
    // afterwards. The earlier caller's callback is dropped unrun.
    if (isOpen()) close();
    _chosen = std::move(chosen);
    listFiles();
    TraceValue names = TraceValue::list();
    for (const auto& f : _files) names.push(f.string());
    Trace::emit("photoPicker", {{"action", "open"},
                                {"folder", Runtime::shared().picturesFolder().string()},
                                {"files", names}});
    _sceneInputBefore = app->sceneInputEnabled();
    app->setSceneInputEnabled(false);
    build();
    showPage(0);
}

// Makes the parts that stay while pages change: background, title, empty grid and buttons. Sizes
// are fixed from the framebuffer at this moment.
void PhotoPicker::build() {
    App* app = App::current();
    const float u = unit();
    const float w = static_cast<float>(app->framebufferWidth());
    const float h = static_cast<float>(app->framebufferHeight());
    auto box = std::make_unique<classic::Sprite>();
    box->name = "photoPicker";
    auto* panel = box->addChild(std::make_unique<classic::Shape>());
    panel->graphics.beginFill(0xFFF4E0);
    panel->graphics.drawRect(0, 0, w, h);
    panel->graphics.beginFill(0xFFE08A);
    panel->graphics.drawRect(0, 0, w, 70 * u);
    panel->graphics.endFill();
    auto* title = box->addChild(label(korean() ? "배경 사진을 골라 주세요" : "Choose a photo", w,
                                      static_cast<int>(26 * u), 0x5B3A29));
    title->y = 35 * u - title->textHeight() / 2;
    auto grid = std::make_unique<classic::Sprite>();
    grid->name = "photoGrid";
    grid->y = HEADER * u;
    _grid = box->addChild(std::move(grid));

    const float by = h - (FOOTER - 25) * u;
    // Both arrows may ask for a page out of range; showPage() clamps it. Capturing `this` holds
    // because the shared picker is a static object.
    addButton(*box, "photoPrev", "<", {GAP * u, by, 80 * u, 62 * u}, 0x6DBE45,
              [this] { showPage(_page - 1); });
    addButton(*box, "photoCancel", korean() ? "취소" : "Cancel", {160 * u, by, 160 * u, 62 * u},
              0xE8553D, [this] { cancel(); });
    addButton(*box, "photoNext", ">", {w - (GAP + 80) * u, by, 80 * u, 62 * u}, 0x6DBE45,
              [this] { showPage(_page + 1); });

    _box = app->classicStage().root().addChild(std::move(box));
    // Expires with the box, also when the app's layer takes it down without close() being called.
    _boxLife = _box->lifeToken();
    followDrags();
}

// Listens on the box, so a drag may begin on a tile or between tiles. One finger is followed from
// down to up; others are ignored meanwhile.
void PhotoPicker::followDrags() {
    using classic::MouseEvent;
    _dragFinger = -1;
    _dragged = false;
    _box->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
        const auto& m = static_cast<MouseEvent&>(e);
        if (_dragFinger >= 0 && _dragFinger != m.touchId()) return;
        _dragFinger = m.touchId();
        _dragFrom = m.stageX();
        _dragged = false;
    });
    _box->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& e) {
        const auto& m = static_cast<MouseEvent&>(e);
        if (m.touchId() != _dragFinger || !_grid) return;
        const float dx = m.stageX() - _dragFrom;
        // Once set, the flag stays for the rest of the gesture, so a finger that returns to its
        // start still does not count as a tap.
        if (std::fabs(dx) > DRAG_SLOP * unit()) _dragged = true;
        // The page follows the finger sideways, but not past the first or last page.
        const bool room = dx > 0 ? _page > 0 : _page < pageCount() - 1;
        _grid->x = _dragged && room ? dx : 0;
    });
    _box->addEventListener(MouseEvent::MOUSE_UP, [this](Event& e) {
        const auto& m = static_cast<MouseEvent&>(e);
        if (m.touchId() != _dragFinger) return;
        // Only the finger is released. _dragged stays set until the next press, because the tile's
        // click handler reads it to tell a drag from a tap.
        _dragFinger = -1;
        if (!_grid) return;
        const float dx = m.stageX() - _dragFrom;
        // showPage() does not touch the grid's position, so the offset of the drag is undone here
        // for a turned page too.
        _grid->x = 0;
        // A fifth of the window across turns the page; a shorter drag springs back.
        App* app = App::current();
        const float turn = (app ? static_cast<float>(app->framebufferWidth()) : 480) / 5;
        // In a window 480 wide, 96 pixels are needed; moving left (negative dx) goes to the next
        // page.
        if (_dragged && std::fabs(dx) >= turn) showPage(_page + (dx < 0 ? 1 : -1));
    });
}

// Rebuilds the grid from scratch for the clamped page. Photos are decoded here, one page's worth
// on each call, and no thumbnails are kept between pages.
void PhotoPicker::showPage(int page) {
    if (!_box) return;
    _page = std::clamp(page, 0, pageCount() - 1);
    _grid->removeChildren();
    const float u = unit();
    const float cell = CELL * u;
    if (_files.empty()) {
        auto* none = _grid->addChild(
            label(korean() ? "사진 폴더에 사진이 없어요" : "No photos in your pictures folder",
                  480 * u, static_cast<int>(20 * u), 0x5B3A29));
        none->y = 120 * u;
        return;
    }
    const int first = _page * perPage();
    const int last = std::min(static_cast<int>(_files.size()), first + perPage());
    for (int i = first; i < last; ++i) {
        // Place within the page, filled row by row: slot 4 is column 1 of row 1, at x = 15 + 155 =
        // 170 and y = 155 units.
        const int slot = i - first;
        auto tile = std::make_unique<classic::Sprite>();
        tile->name = "photo" + std::to_string(i);
        tile->setPosition((GAP + (slot % COLUMNS) * (CELL + GAP)) * u,
                          (slot / COLUMNS) * (CELL + GAP) * u);
        auto* frame = tile->addChild(std::make_unique<classic::Shape>());
        frame->graphics.beginFill(0xA8693A);
        frame->graphics.drawRoundRect(0, 0, cell, cell, 16 * u);
        frame->graphics.endFill();
        const int side = static_cast<int>(cell - 8 * u);
        // The plain fill remains as the thumbnail when loadPhoto() refuses the file; the tile can
        // still be tapped.
        auto thumb = std::make_shared<BitmapData>(side, side, true, 0xFFD5DCE3);
        if (auto photo = loadPhoto(_files[static_cast<size_t>(i)])) {
            // Cover the tile, centred.
            const float s = std::max(static_cast<float>(side) / photo->width(),
                                     static_cast<float>(side) / photo->height());
            // With a side of 132, an 800 x 600 photo is scaled by the larger ratio, 0.22, to 176 x
            // 132 and starts at x = -22, so both its ends are cut equally. The full-size photo is
            // freed after this block; the tile keeps just the small copy.
            const float pw = photo->width() * s, ph = photo->height() * s;
            thumb->drawScaled(*photo, {(side - pw) / 2, (side - ph) / 2, pw, ph}, true);
        }
        auto* picture = tile->addChild(std::make_unique<classic::Bitmap>(thumb, true));
        picture->setPosition(4 * u, 4 * u);
        // The file's name on a dark strip, so files without a thumbnail can be told apart too.
        auto* strip = tile->addChild(std::make_unique<classic::Shape>());
        strip->graphics.beginFill(0x2B1D14, 0.7f);
        strip->graphics.drawRect(4 * u, cell - 30 * u, cell - 8 * u, 26 * u);
        strip->graphics.endFill();
        strip->mouseEnabled = false;
        auto* caption = tile->addChild(label(_files[static_cast<size_t>(i)].filename().string(),
                                             cell - 12 * u, static_cast<int>(14 * u), 0xFFFFFF));
        caption->setPosition(6 * u, cell - 17 * u - caption->textHeight() / 2);
        // A copy for the handler: a callback that opens the picker again makes listFiles() clear
        // _files, and a reference into it would dangle.
        const fs::path file = _files[static_cast<size_t>(i)];
        tile->addEventListener(classic::MouseEvent::CLICK, [this, file](Event&) {
            if (!_dragged) choose(file);
        });
        _grid->addChild(std::move(tile));
    }
    // The sixth letter tells the two names apart, 'P' for Prev and 'N' for Next. Each arrow hides
    // where there is no page to turn to.
    for (const char* name : {"photoPrev", "photoNext"})
        if (auto* b = _box->getChildByName(name))
            b->visible = name[5] == 'P' ? _page > 0 : _page < pageCount() - 1;
}

// Takes the path as given, without looking it up in _files, so a script may name a file that is
// not on show.
bool PhotoPicker::choose(const fs::path& file) {
    if (!isOpen()) return false;
    // Moved out first because close() clears _chosen. The callback runs last, with the picker
    // already closed, so it may open it again.
    Chosen chosen = std::move(_chosen);
    close();
    Trace::emit("photoPicker", {{"action", "choose"}, {"file", file.string()}});
    if (chosen) chosen(file);
    return true;
}

void PhotoPicker::cancel() {
    if (!isOpen()) return;
    close();
    Trace::emit("photoPicker", {{"action", "cancel"}});
}

// Works on a closed picker too. If the layer has already destroyed the box, the pointers are
// merely forgotten, since touching them would be use after free.
void PhotoPicker::close() {
    _chosen = nullptr;
    if (!_box) return;
    if (!_boxLife.expired()) {
        // Removed once the click that closes it has finished travelling up its parents.
        auto self = _box->parent()->removeChild(_box);
        EventDispatcher::destroyWhenIdle(std::move(self));
    }
    _box = nullptr;
    _grid = nullptr;
    // Goes back to the state found by open(), which may have been off already.
    if (App* app = App::current()) app->setSceneInputEnabled(_sceneInputBefore);
}

// The recorder is told before choose() runs: choosing closes the picker, and the isOpen() test
// would then fail.
void PhotoPicker::registerScriptCommand() {
    Script::registerCommand(
        "pickPhoto", "s", {"FILE", "picks FILE in the open photo picker, as a tap on it would"},
        [](ScriptCall& c) {
            // A tile's click is a touch, recorded as one; a choice made here is recorded itself.
            if (App* app = App::current(); app && app->recorder() && shared().isOpen())
                app->recorder()->photo(app->frameCount(), c.text(0));
            if (!shared().choose(c.text(0))) c.fail("no photo picker is open");
        });
}

}  // namespace eng
