/*
 * Builds the pictures of all picker categories once, hidden, and opens one category at a time over
 * a dimmed screen. Opening shows that category's items, lets them grow and connects their touches;
 * a pick tells the host the category and item number, then closes in the same way as the back
 * button. The category's position in the list of categories links the list, the item arrays and
 * the open slot, so their orders must stay equal.
 */
#include "game/objects/DisplayObj.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/CookingHost.h"

namespace lumo {

// The position in this list is the slot in iconArr and _pages: category 5 is slot 2.
const std::vector<int> DisplayObj::iconData = {0, 4, 5, 6, 7};

namespace {
constexpr int FOUR_COLUMNS_UP_TO = 20;

// The icon atlas's names that begin with `prefix`, in name order.
std::vector<std::string> namesStartingWith(const eng::TextureAtlas* atlas,
                                           const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& n : atlas->getNames(prefix)) out.push_back(n);
    // An item's place in this order is the index a pick reports, so it must not depend on the
    // order the atlas returns.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// Places run row by row, with a tighter grid above 20 items. Item 5 of 20 is in column 1, row 1,
// at (188, 179); item 5 of 25 is in column 0, row 1, at (50, 148).
eng::Point DisplayObj::gridPlace(int i, int count) {
    if (count <= FOUR_COLUMNS_UP_TO)
        return {78.f + (i % 4) * 110.f, 72.f + static_cast<float>(i / 4) * 107.f};
    return {50.f + (i % 5) * 96.f, 60.f + static_cast<float>(i / 5) * 88.f};
}

float DisplayObj::gridAnchor(int count) {
    return count <= FOUR_COLUMNS_UP_TO ? 49.f : 43.f;
}

DisplayObj::DisplayObj(CookingHost& game) : _inGame(game) {
    name = "displayObj";
    visible = false;
    // Covers the whole design space, so nothing below takes a touch while the picker is open.
    auto dim = std::make_unique<eng::Quad>(480, 800, 0x000000);
    dim->name = "mk";
    dim->alpha = 0.5f;
    mk = addChild(std::move(dim));
    eng::TextureAtlas* atlas = Assets::getAtlasIcon();
    for (int c : iconData) {
        auto page = std::make_unique<eng::Sprite>();
        page->name = "pickerPage" + std::to_string(c);
        eng::Sprite* p = addChild(std::move(page));
        _pages.push_back(p);
        std::vector<eng::Image*> items;
        const auto names = namesStartingWith(atlas, "icon" + std::to_string(c));
        const int count = static_cast<int>(names.size());
        for (int i = 0; i < count; ++i) {
            auto img = std::make_unique<eng::Image>(Assets::texture(atlas, names[i]));
            img->name = std::to_string(i);
            // The pivot uses the same count as the grid place, so both switch to the tighter
            // layout together.
            img->pivotX = img->pivotY = gridAnchor(count);
            const eng::Point at = gridPlace(i, count);
            img->setPosition(at.x, at.y);
            img->visible = false;
            items.push_back(p->addChild(std::move(img)));
        }
        iconArr.push_back(std::move(items));
    }
    eng::TextureAtlas* commons = Assets::getCommons();
    auto back = std::make_unique<eng::Button>(Assets::texture(commons, "backBtnS0000"),
                                              Assets::texture(commons, "backBtnS0001"));
    back->name = "backBtn";
    back->alignPivotCenter();
    back->setPosition(240, 700);
    backBtn = addChild(std::move(back));
}

DisplayObj::~DisplayObj() = default;

void DisplayObj::init(int category) {
    const auto slot = std::find(iconData.begin(), iconData.end(), category);
    // A category without a picker leaves the picture and the listeners as they are.
    if (slot == iconData.end()) return;
    auto& juggler = eng::Juggler::main();
    // A close may still have its delayed hide waiting; reopening within those 0.2 s would
    // otherwise make the new page vanish.
    juggler.cancelCalls(*this);
    visible = true;
    _type = category;
    _realSlot = static_cast<int>(slot - iconData.begin());
    for (auto& items : iconArr)
        for (eng::Image* img : items) img->visible = false;
    // The old listeners must go before new ones are stored, or one touch could pick twice.
    disarm();
    for (size_t i = 0; i < iconArr[_realSlot].size(); ++i) {
        eng::Image* img = iconArr[_realSlot][i];
        _listeners.emplace_back(
            img, img->addEventListener(eng::TouchEvent::TOUCH, [this, img, i](eng::Event& e) {
                if (static_cast<eng::TouchEvent&>(e).getTouch(img, eng::TouchPhase::Began))
                    pick(static_cast<int>(i));
            }));
        img->visible = true;
        img->setScale(0.3f);
        juggler.tween(img, OPEN_TIME).scaleTo(1);
    }
    _backListener = backBtn->addEventListener(eng::Event::TRIGGERED, [this](eng::Event&) {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
        close();
    });
}

void DisplayObj::pick(int index) {
    // The host gets the category as a name and the item as a number, for example "deco5" and 3.
    _inGame.setDeco("deco" + std::to_string(_type), index);
    close();
}

void DisplayObj::close() {
    // Touches end before the shrinking starts, so a second touch on a fading page cannot pick
    // again.
    disarm();
    auto& juggler = eng::Juggler::main();
    for (eng::Image* img : iconArr[_realSlot]) {
        img->setScale(1);
        juggler.tween(img, OPEN_TIME).scaleTo(0.3f);
    }
    // The hide comes at 0.2 s, before the 0.3 s shrink has ended. The scale left behind does not
    // matter, as init sets it anew.
    juggler.delayCall(*this, CLOSE_DELAY, [this] {
        visible = false;
        for (auto& items : iconArr)
            for (eng::Image* img : items) img->visible = false;
    });
}

// Also works when nothing is connected: the list is then empty and the back listener's id is 0.
void DisplayObj::disarm() {
    for (auto [img, id] : _listeners) img->removeEventListener(eng::TouchEvent::TOUCH, id);
    _listeners.clear();
    if (_backListener) backBtn->removeEventListener(eng::Event::TRIGGERED, _backListener);
    _backListener = 0;
}

}  // namespace lumo
