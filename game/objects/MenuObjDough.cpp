/*
 * Runs the dough station as a fixed chain: flour, water, eggs, oil, whisk. ready() offers one
 * item, act() plays what belongs to it, and the end of that step offers the next, so a step that
 * didn't call ready() would stall the scene. During stirring, stirred() turns the inherited
 * _spinCnt into bowl pictures and finally into the end of the scene.
 */
#include "game/objects/MenuObjDough.h"

#include <algorithm>
#include <cctype>

#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Runtime.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/BowlObj.h"
#include "game/objects/CookingHost.h"

namespace lumo {

namespace {

constexpr float kOilDropY = 218;
constexpr float kOilDropFall = 130;

// The text is lowered first so that any letter case of "software" matches. The unsigned char
// parameter matters, since tolower() on a negative char is undefined.
bool hardwareRendering() {
    std::string gpu = eng::Runtime::shared().gpuDescription();
    std::transform(gpu.begin(), gpu.end(), gpu.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return gpu.find("software") == std::string::npos;
}

void playSound(const char* cls) {
    SoundMgr::getInstance().playSound(cls);
}

}  // namespace

MenuObjDough::MenuObjDough(CookingHost& game)
    : MixStation(game, std::make_unique<BowlObj>()), _isHardwareRendering(hardwareRendering()) {
    name = "menuObjDough";
    addSpin();
    _wheat = addItem("wheat", Assets::getAtlas3(), "wheat0000", {95, 140}, 210, 412, 612);
    _waterBottle =
        addItem("waterBottle", Assets::getAtlas(), "waterBottle0000", {100, 50}, 140, 395, 595);
    addEggHolder();
    _oilBottle =
        addItem("oilBottle", Assets::getAtlas(), "oilBottle0000", {45, 130}, 205, 365, 565);
    // The stream is the narrow falling column the wok also pours: put under the jug's spout.
    _waterDrop = addEffect("waterDrop", Assets::getAtlas(), "mWater", 30, 259, 157, true);
    addEggClips();
    _oilDrop = addEffect("oilDrop", Assets::getAtlas(), "oilDrop", 24, 240, kOilDropY, false);
    addWhisk();
    // Particles need both hardware rendering and a config that arrives as text. Otherwise _ps
    // stays null, which init() and pourFlour() test for, and the flour step keeps the same timing
    // without them.
    if (_isHardwareRendering) {
        auto xml = Assets::create("ParticleConfig0");
        if (const auto* text = std::get_if<std::string>(&xml)) {
            auto ps = std::make_unique<eng::ParticleSystem>(
                eng::ParticleConfig::parse(*text, "ParticleConfig0"),
                Assets::getTexture("ParticleImg0"));
            ps->name = "ps";
            ps->emitterX = 254;
            ps->emitterY = 220;
            _ps = addChild(std::move(ps));
            eng::Juggler::main().add(_ps);
        }
    }
}

MenuObjDough::~MenuObjDough() = default;

void MenuObjDough::init() {
    initStation();
    if (_ps) _ps->stop(true);
    ready(_wheat);
}

// The whisk has no branch here: its work arrives through stirred().
void MenuObjDough::act(eng::DisplayObject* item) {
    if (item == _wheat) {
        pourFlour();
    } else if (item == _waterBottle) {
        pour(_waterBottle, -30, _waterDrop, 1, SoundMgr::SOUND_WATER_POUR, [this] { ready(_egg); });
    } else if (item == _egg) {
        crackEgg(3, 4, [this] { ready(_oilBottle); });
    } else if (item == _oilBottle) {
        pourOil();
    }
}

// The outer later() calls count from the tap, the nested one from its parent: the bowl fills at
// 0.4 + 1.0 = 1.4 s. The wheat is upright again at 2.7 + 0.3 = 3.0 s, just as it slides out.
void MenuObjDough::pourFlour() {
    tilt(_wheat, -65, 0.5);
    later(0.4, [this] {
        if (_ps) _ps->start(2.0);
        playSound(SoundMgr::SOUND_POWDER_DROP);
        later(1.0, [this] { _bowl->fill(0); });
    });
    later(2.7, [this] { tilt(_wheat, 0, 0.3); });
    later(3.0, [this] { slideOut(_wheat); });
    later(3.2, [this] { ready(_waterBottle); });
}

// The drop starts at 0.4 s and reaches 218 + 130 = 348 at 1.4 s. The bowl fills at 1.7 s, before
// the drop is hidden at 1.9 s, so the oil doesn't vanish in between.
void MenuObjDough::pourOil() {
    tilt(_oilBottle, -100, 0.5);
    later(0.4, [this] {
        _oilDrop->visible = true;
        // The tween below leaves y at 348, so a replay has to put it back first.
        _oilDrop->y = kOilDropY;
        _oilDrop->setCurrentFrame(0);
        _oilDrop->play();
        eng::Juggler::main().tween(_oilDrop, 1).moveTo(_oilDrop->x, kOilDropY + kOilDropFall);
        playSound(SoundMgr::SOUND_WATER_DROP);
    });
    later(1.7, [this] { _bowl->fill(5); });
    later(1.9, [this] {
        _oilDrop->visible = false;
        tilt(_oilBottle, 0, 0.3);
    });
    later(2.2, [this] { slideOut(_oilBottle); });
    later(2.4, [this] { ready(_whisk); });
}

void MenuObjDough::stirred() {
    // Exact matches make each change happen once, so this has to be called with the count at
    // exactly 100, 200 and 300.
    if (_spinCnt == 100) {
        _bowl->fill(6);
    } else if (_spinCnt == 200) {
        _bowl->fill(7);
    } else if (_spinCnt == 300) {
        _bowl->fill(8);
        slideOut(_whisk);
        // Keeps the whisk from taking touches during the 1 s wait for clearScene().
        _whisk->touchable = false;
        playSound(SoundMgr::SOUND_CHANGE);
        later(1.0, [this] { _inGame.clearScene(); });
    }
}

}  // namespace lumo
