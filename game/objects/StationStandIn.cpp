/*
 * Draws a card from flat rectangles and text, and keeps a list of buttons with the action each one
 * runs. Adding a button just records it; arm() hooks the recorded buttons to touches and disarm()
 * unhooks them, with show() and hide() calling these along with the visibility. A derived station
 * therefore adds its buttons before it shows the card. Texts are chosen by language when they are
 * set, so a later change of language does not alter them.
 */
#include "game/objects/StationStandIn.h"

#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/TextField.h"
#include "game/Main.h"
#include "game/manager/SoundMgr.h"
#include "game/screens/InGame.h"

namespace lumo {

namespace {
constexpr uint32_t OUTLINE = 0x5B3A29;
constexpr uint32_t CREAM = 0xFFF4E0;
constexpr uint32_t BUTTER = 0xFFE08A;
constexpr uint32_t LEAF = 0x6DBE45;
constexpr float BORDER = 3;
constexpr const char* FONT = "NanumSquareRound";

// Any language other than "ko" gets the English text. The result refers to one of the arguments,
// so use it before they go away.
const std::string& pick(const std::string& ko, const std::string& en) {
    return Main::LANG == "ko" ? ko : en;
}

// The parent owns the new rectangle, which is drawn over the children added before it.
eng::Quad* fill(eng::Sprite& parent, eng::Rectangle r, uint32_t color, float alpha = 1) {
    auto q = std::make_unique<eng::Quad>(r.width, r.height, color);
    q->setPosition(r.x, r.y);
    q->alpha = alpha;
    return parent.addChild(std::move(q));
}

// An outlined box with a soft shadow below it, the card's and the buttons' shape.
void box(eng::Sprite& parent, float w, float h, uint32_t color, float shadow) {
    if (shadow > 0) fill(parent, {shadow, shadow, w, h}, 0x000000, 0.18f);
    // The outline is a full rectangle with a smaller one laid on it. A 400 by 230 card keeps an
    // inner area of 394 by 224, leaving 3 on each side.
    fill(parent, {0, 0, w, h}, OUTLINE);
    fill(parent, {BORDER, BORDER, w - 2 * BORDER, h - 2 * BORDER}, color);
}

eng::TextField* label(eng::Sprite& parent, eng::Rectangle r, float size, uint32_t color) {
    auto t = std::make_unique<eng::TextField>(r.width, r.height, "", FONT, size, color, true);
    t->setPosition(r.x, r.y);
    // Touches pass through the words to the button's rectangles behind them.
    t->touchable = false;
    return parent.addChild(std::move(t));
}
}  // namespace

StationStandIn::StationStandIn(InGame& game, const std::string& ko, const std::string& en,
                               eng::Rectangle card)
    : _game(game), _cardSize(card) {
    visible = false;
    auto c = std::make_unique<eng::Sprite>();
    c->name = "standInCard";
    c->setPosition(card.x, card.y);
    _card = addChild(std::move(c));
    box(*_card, card.width, card.height, CREAM, 6);
    fill(*_card, {BORDER, BORDER, card.width - 2 * BORDER, 56}, BUTTER);
    // The title strip covers y 3 to 59, this line reaches 61, and the note starts at 66, clear of
    // both.
    fill(*_card, {BORDER, BORDER + 56, card.width - 2 * BORDER, 2}, OUTLINE, 0.5f);
    _title = label(*_card, {12, BORDER, card.width - 24, 56}, 26, OUTLINE);
    _title->name = "standInTitle";
    _note = label(*_card, {12, 66, card.width - 24, 30}, 17, 0xA8693A);
    _note->name = "standInNote";
    setTitle(ko, en);
}

StationStandIn::~StationStandIn() = default;

void StationStandIn::show() {
    visible = true;
    arm();
}

void StationStandIn::hide() {
    visible = false;
    disarm();
}

void StationStandIn::setTitle(const std::string& ko, const std::string& en) {
    _title->setText(pick(ko, en));
}

void StationStandIn::setNote(const std::string& ko, const std::string& en) {
    _note->setText(pick(ko, en));
}

eng::Sprite* StationStandIn::addButton(const std::string& name, const std::string& ko,
                                       const std::string& en, eng::Rectangle area,
                                       std::function<void()> action) {
    auto b = std::make_unique<eng::Sprite>();
    b->name = name;
    b->setPosition(area.x, area.y);
    box(*b, area.width, area.height, LEAF, 4);
    label(*b, {0, 0, area.width, area.height}, area.height > 60 ? 30 : 22, 0xFFFFFF)
        ->setText(pick(ko, en));
    eng::Sprite* raw = _card->addChild(std::move(b));
    addButton(raw, std::move(action));
    return raw;
}

// A button added while the card is already armed gets no touches until the next arm(). The list
// holds a plain pointer, so the button must stay alive as long as arm() or disarm() may use it.
void StationStandIn::addButton(eng::DisplayObject* button, std::function<void()> action) {
    _actions.push_back({button, std::move(action)});
}

eng::Sprite* StationStandIn::addDoneButton(std::function<void()> first) {
    const float w = 220, h = 76;
    // The name is read now, so the station must set its own name before calling this. On a 400 by
    // 230 card the button sits at x (400 - 220) / 2 = 90 and y 230 - 76 - 22 = 132.
    return addButton(name + "Done", "완료", "Done",
                     {(_cardSize.width - w) / 2, _cardSize.height - h - 22, w, h},
                     [this, first = std::move(first)] {
                         // Disarming comes first so that a second touch cannot report the scene
                         // cleared twice.
                         disarm();
                         SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
                         if (first) first();
                         _game.clearScene();
                     });
}

// Changes every recorded button with this name; an unknown name changes nothing.
void StationStandIn::setButtonVisible(const std::string& name, bool shown) {
    for (auto& a : _actions)
        if (a.button->name == name) a.button->visible = shown;
}

void StationStandIn::arm() {
    // Clearing the old listeners first means that calling arm() twice still leaves one per button.
    // Each listener holds its own copy of the action, so it does not depend on where the list
    // keeps its entries.
    disarm();
    for (auto& a : _actions) {
        eng::DisplayObject* button = a.button;
        a.listener =
            button->addEventListener(eng::TouchEvent::TOUCH, [button, run = a.run](eng::Event& e) {
                auto& te = static_cast<eng::TouchEvent&>(e);
                if (te.getTouch(button, eng::TouchPhase::Began)) run();
            });
    }
}

// An id of 0 marks a button that is not listening, so repeated calls do no harm.
void StationStandIn::disarm() {
    for (auto& a : _actions) {
        if (a.listener) a.button->removeEventListener(eng::TouchEvent::TOUCH, a.listener);
        a.listener = 0;
    }
}

}  // namespace lumo
