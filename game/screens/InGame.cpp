#include "game/screens/InGame.h"

#include <cmath>
#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/events/TouchEvent.h"
#include "engine/runner/Trace.h"
#include "engine/services/Haptic.h"
#include "engine/textures/Texture.h"
#include "game/AppSettings.h"
#include "game/Assets.h"
#include "game/manager/AdMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/ArrowObj.h"
#include "game/objects/ChoiceObj.h"
#include "game/objects/DisplayObj.h"
#include "game/objects/GuideObj.h"
#include "game/objects/JajangObj.h"
#include "game/objects/LumoObj.h"
#include "game/objects/MenuObjCut.h"
#include "game/objects/MenuObjDeco.h"
#include "game/objects/MenuObjDough.h"
#include "game/objects/MenuObjMixMeat.h"
#include "game/objects/MenuObjRange.h"
#include "game/objects/MenuObjRollDough.h"
#include "game/objects/TangsooObj.h"
#include "game/objects/common/EffectChange.h"
#include "game/objects/common/EffectClear.h"
#include "game/objects/common/EndingScreen.h"
#include "game/objects/maker/MenuObjNoodleMachine.h"
#include "game/util/ZemUtil.h"

namespace lumo {

namespace {
// Our own fortune-cookie sayings; the two lists are written separately, not translated.
const std::vector<std::string> FORTUNES_KO = {
    "오래 품어 온 꿈이 곧 이루어질 거예요.", "포기하지 마세요. 거의 다 왔어요!",
    "오늘 웃은 만큼 내일 더 행복해져요.",    "사랑하는 사람에게 먼저 안부를 전해 보세요.",
    "처음 해 보는 일에 행운이 숨어 있어요.", "오늘의 행운의 색은 노란색이에요.",
    "작은 친절이 큰 기쁨으로 돌아와요.",     "천천히 가도 괜찮아요. 멈추지만 않으면 돼요.",
    "맛있는 음식처럼 좋은 소식이 찾아와요.", "새로운 친구가 당신을 기다리고 있어요.",
    "오늘의 행운의 색은 초록색이에요.",      "마음먹은 일은 뭐든지 해낼 수 있어요.",
};
const std::vector<std::string> FORTUNES_EN = {
    "A dream you have kept for long is about to come true.",
    "Keep going: the best part is just ahead.",
    "Happiness is cooking in your kitchen today.",
    "Someone thinks of you with love right now.",
    "Try one new thing this week; luck is hiding there.",
    "Your lucky colour today is tomato red.",
    "Small steps still climb big mountains.",
    "A warm meal shared is a joy doubled.",
    "Good news is on its way, like noodles to a hungry chef.",
    "Your lucky colour this week is sky blue.",
};

// The caller passes the returned image to `addChild`, which takes ownership, and keeps the plain
// pointer if it needs one.
std::unique_ptr<eng::Image> picture(eng::TextureAtlas* atlas, const char* texture,
                                    const char* name) {
    auto img = std::make_unique<eng::Image>(Assets::texture(atlas, texture));
    img->name = name;
    return img;
}
}  // namespace

// Creates no children: the part pointers become usable as `buildStep` proceeds, so `initialize`
// must wait until `built` is true.
InGame::InGame() {
    name = "inGame";
    visible = false;
}

InGame::~InGame() = default;

namespace {
// Must match the number of cases in `buildStep`. Too low, and `built` reports true before the last
// parts exist; too high, and it never does, since the default case does not count up.
constexpr int kBuildSteps = 7;
}

bool InGame::built() const {
    return _buildSteps == kBuildSteps;
}

bool InGame::buildStep() {
    // In stacking order; each piece costs at most a few milliseconds, so that building the screen
    // in the splash's frames stalls none of them.
    switch (_buildSteps) {
        case 0: {
            eng::TextureAtlas* bg = Assets::getBg();
            _gameT = addChild(picture(bg, "gameT0000", "gameT"));
            auto lumoLayer = std::make_unique<eng::Sprite>();
            lumoLayer->name = "lumoLayer";
            _lumoLayer = addChild(std::move(lumoLayer));
            _lumo = _lumoLayer->addChild(std::make_unique<LumoObj>());
            _lumo->setPosition(80, -50);
            _gameB = addChild(picture(bg, "gameB0000", "gameB"));
            _gameB->y = 800 - _gameB->height();
            break;
        }
        case 1:
            _jajang = addChild(std::make_unique<JajangObj>(*this));
            break;
        case 2:
            _tangsoo = addChild(std::make_unique<TangsooObj>(*this));
            _choice = addChild(std::make_unique<ChoiceObj>(*this));
            _cut = addChild(std::make_unique<MenuObjCut>(*this));
            _range = addChild(std::make_unique<MenuObjRange>(*this));
            break;
        case 3:
            _dough = addChild(std::make_unique<MenuObjDough>(*this));
            _rollDough = addChild(std::make_unique<MenuObjRollDough>(*this));
            _noodleMachine = addChild(std::make_unique<MenuObjNoodleMachine>(*this));
            break;
        case 4: {
            _deco = addChild(std::make_unique<MenuObjDeco>(*this));
            _mixMeat = addChild(std::make_unique<MenuObjMixMeat>(*this));
            auto next = picture(Assets::getAtlas(), "nextBtn0000", "nextBtn");
            next->setPosition(350, 640);
            next->visible = false;
            _nextBtn = addChild(std::move(next));
            _arrow = addChild(std::make_unique<ArrowObj>());
            _arrow->visible = false;
            _display = addChild(std::make_unique<DisplayObj>(*this));
            _guide = addChild(std::make_unique<GuideObj>());
            _guide->y = 560;
            _effectClear = addChild(std::make_unique<EffectClear>());
            _effectClear->setPosition(245, 300);
            break;
        }
        case 5:
            _ending = addChild(std::make_unique<EndingScreen>(*this, _lumo, _jajang, _tangsoo));
            break;
        case 6: {
            _effectChange = addChild(std::make_unique<EffectChange>());
            auto holder = std::make_unique<eng::Sprite>();
            holder->name = "adfreeHolder";
            holder->setPosition(425, 55);
            _adfreeHolder = addChild(std::move(holder));
            AdMgr::getInstance().setAdfreeBtn(_adfreeHolder);
            // The reward button lies over the pickers' top-right cell and the painting canvas:
            // it steps aside while they are open, so that a tap there is theirs.
            addEventListener(eng::Event::ENTER_FRAME, [this](eng::Event&) {
                _adfreeHolder->visible = !_display->visible && !_ending->decorating();
            });
            break;
        }
        default:
            return false;
    }
    ++_buildSteps;
    return true;
}

void InGame::initialize() {
    visible = true;
    AdMgr::getInstance().isLoadedVideo();
    SoundMgr::getInstance().playMusic(SoundMgr::BGM0);
    initGame();
}

void InGame::disposeTemporarily() {
    visible = false;
}

void InGame::pauseGame() {
    SoundMgr::getInstance().pauseSound();
}

void InGame::continueGame() {
    SoundMgr::getInstance().continueSound();
}

// Also serves as the restart: hides what an earlier round left showing, then enters scene 0. The
// fields used here are set by `buildStep`.
void InGame::initGame() {
    _cScene = 0;
    _lumo->visible = false;
    setNextButton(false);
    _jajang->visible = false;
    _tangsoo->visible = false;
    moveScene(0);
    AdMgr::getInstance().showFullBanner(1);
}

void InGame::select(int kind) {
    // Set before any scene starts, since `setDeco` and `gotoEnding` pick the dish by it.
    _kind = kind;
    hideGuide();
    _lumo->init(kind);
    _choice->destroy();
    moveScene(kind == 0 ? 1 : 11);
}

// Enters scene `n`. Each case closes the menu of the scene that normally precedes it and then
// opens its own, so a jump from elsewhere leaves the earlier menu open unless both scenes share
// it. A number without a case still becomes `_cScene` but opens nothing.
void InGame::moveScene(int n) {
    _cScene = n;
    eng::Trace::emit("scene", {{"scene", n}});
    hideArrow();
    _effectChange->init();
    // The two ending scenes leave the figure's visibility as it was, while the cooking scenes
    // switch it on.
    const bool chef = n != 10 && n != 16;
    if (n != 0 && chef) _lumo->visible = true;
    switch (n) {
        case 0:
            _lumo->visible = false;
            _gameT->visible = true;
            _gameB->visible = true;
            eng::Juggler::main().delayCall(*this, 0.5, [this] {
                // A dish may be picked within the half second; the check keeps the guide from
                // popping up over a cooking scene.
                if (_cScene == 0) showGuide(0);
            });
            _choice->init();
            break;
        case 1:
            _cut->init(1);
            break;
        case 2:
            _cut->destroy();
            _range->init(2);
            break;
        case 3:
            _range->destroy();
            _dough->init();
            break;
        case 4:
            _dough->destroy();
            _rollDough->init();
            break;
        case 5:
            _rollDough->destroy();
            _noodleMachine->init();
            break;
        case 6:
            _noodleMachine->destroy();
            _range->init(6);
            break;
        case 7:
            // Scenes 6 and 7 use the same object, which is closed and opened again with the new
            // number to start its next task.
            _range->destroy();
            _range->init(7);
            break;
        case 8:
            _range->destroy();
            _cut->init(8);
            break;
        case 9:
            _cut->destroy();
            _jajang->init();
            _deco->init(9);
            break;
        case 11:
            _cut->init(11);
            break;
        case 12:
            _cut->destroy();
            _mixMeat->init();
            break;
        case 13:
            _mixMeat->destroy();
            _range->init(13);
            break;
        case 14:
            _range->destroy();
            _range->init(14);
            break;
        case 15:
            _range->destroy();
            _tangsoo->init();
            _deco->init(15);
            break;
        // The last scene of either course, reached from the decorating scenes 9 and 15.
        case 10:
        case 16:
            _deco->destroy();
            gotoEnding();
            SoundMgr::getInstance().playCSound(SoundMgr::C_RANK);
            break;
        default:
            break;
    }
}

void InGame::nextScene() {
    // Adding one works because each course is numbered without gaps.
    moveScene(_cScene + 1);
}

void InGame::clearScene(int next) {
    const int cleared = _cScene;
    eng::Trace::emit("clearScene", {{"scene", cleared}, {"next", next}});
    eng::Haptic::shared().pulse("clear", 0.15);
    _effectClear->init();
    auto& juggler = eng::Juggler::main();
    // One call keeps the ad request ahead of the move.
    juggler.delayCall(*this, 2.2, [this, cleared, next] {
        if (cleared != 1) AdMgr::getInstance().showFullBanner(-1, true);
        if (next == -1)
            nextScene();
        else
            moveScene(next);
    });
    _lumo->setEyes(0.5 > eng::Random::shared().next() ? "g0" : "g1");
    juggler.delayCall(*this, 2.0, [this] { _lumo->setEyes("d"); });
}

void InGame::setNextButton(bool shown) {
    _nextBtn->visible = shown;
    // Dropping the old listener first makes repeated calls harmless: with two registered, one
    // touch would clear the scene twice.
    if (_nextListener) _nextBtn->removeEventListener(eng::TouchEvent::TOUCH, _nextListener);
    _nextListener = 0;
    if (!shown) return;
    _nextListener = _nextBtn->addEventListener(eng::TouchEvent::TOUCH, [this](eng::Event& e) {
        if (static_cast<eng::TouchEvent&>(e).getTouch(_nextBtn, eng::TouchPhase::Began))
            nextTouched();
    });
}

void InGame::nextTouched() {
    // Comes first so that a second tap during the 2.2 s wait finds no button.
    setNextButton(false);
    clearScene();
}

void InGame::showDecoMenu() {
    setNextButton(true);
    _deco->show();
}

void InGame::gotoEnding() {
    _ending->init(_kind);
    // The cast gives both branches a common type, as the two dish classes meet only in their base
    // `FinishedDish`.
    FinishedDish* dish = _kind == 0 ? static_cast<FinishedDish*>(_jajang) : _tangsoo;
    dish->destroy();
    dish->setMoveEvent();
}

void InGame::showArrow(float x, float y, float angle) {
    _arrow->visible = true;
    _arrow->setPosition(x, y);
    // Callers give degrees, while `rotation` takes radians: 90 becomes about 1.57.
    _arrow->rotation = angle * std::numbers::pi_v<float> / 180;
    _arrow->play();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_dding_dding);
}

void InGame::hideArrow() {
    _arrow->stop();
    _arrow->visible = false;
}

void InGame::showDisplayPop(int id) {
    // These four ids go straight onto the dish, so 3 becomes "deco3" at index 0; other ids open
    // the display object instead.
    if (id == 1 || id == 2 || id == 3 || id == 8)
        setDeco("deco" + std::to_string(id), 0);
    else
        _display->init(id);
}

void InGame::setDeco(const std::string& name, int index) {
    if (_kind == 0)
        _jajang->setDeco(name, index);
    else
        _tangsoo->setDeco(name, index);
}

void InGame::showGuide(int n) {
    _guide->show(n);
}

void InGame::hideGuide() {
    _guide->hide();
}

// Puts a custom picture behind everything else and hides the standard background. A null texture
// just removes the current picture; the standard halves stay hidden until scene 0 shows them
// again.
void InGame::setBg(std::shared_ptr<eng::Texture> texture) {
    unsetBg();
    if (!texture) return;
    // Read before the texture is moved into the image. A width of 800 marks a landscape picture,
    // which is turned a quarter about its centre: 800 by 480 then fills 480 by 800.
    const bool sideways = texture->width() == 800;
    auto img = std::make_unique<eng::Image>(std::move(texture));
    img->name = "customBg";
    img->alignPivotCenter();
    img->setPosition(240, 400);
    if (sideways) img->rotation = std::numbers::pi_v<float> / 2;
    _bg = static_cast<eng::Image*>(addChildAt(std::move(img), 0));
    _gameT->visible = false;
    _gameB->visible = false;
}

void InGame::unsetBg() {
    if (!_bg) return;
    // `removeChild` hands back ownership, which is passed on here instead of destroying the image
    // on the spot.
    eng::EventDispatcher::destroyWhenIdle(removeChild(_bg));
    _bg = nullptr;
}

void InGame::showToast() {
    if (msgArr.empty()) msgArr = AppSettings::LANG == "ko" ? FORTUNES_KO : FORTUNES_EN;
    ZemUtil::shuffle(msgArr);
    _ending->showToast(msgArr.front());
}

}  // namespace lumo
