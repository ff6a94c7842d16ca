#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Rectangle.h"
#include "engine/display/Sprite.h"

namespace eng {
class TextField;
}

namespace lumo {

class InGame;

// The shared look of a station that is not built yet: a tidy card naming the station in the
// player's language, with big buttons that stand for the station's work (usually one "Done"
// that reports the scene cleared). Buttons take touches only while the card is shown.
class StationStandIn : public eng::Sprite {
  public:
    StationStandIn(InGame& game, const std::string& ko, const std::string& en, eng::Rectangle card);
    ~StationStandIn() override;

  protected:
    // Where a station's card sits: over the table, below the chef.
    static constexpr eng::Rectangle CARD = {40, 396, 400, 230};

    // Shows the card and arms its buttons; hide() does the reverse.
    void show();
    void hide();
    void setTitle(const std::string& ko, const std::string& en);
    // A smaller line under the title.
    void setNote(const std::string& ko, const std::string& en);
    // A labelled button at `area` inside the card; `action` runs for a touch that begins on it.
    eng::Sprite* addButton(const std::string& name, const std::string& ko, const std::string& en,
                           eng::Rectangle area, std::function<void()> action);
    // Any picture as a button, placed by the caller inside the card.
    void addButton(eng::DisplayObject* button, std::function<void()> action);
    // The big "Done" button, named after the station ("doughDone"): one touch disarms the card,
    // runs `first` and reports the scene cleared.
    eng::Sprite* addDoneButton(std::function<void()> first = nullptr);
    void setButtonVisible(const std::string& name, bool shown);
    void arm();
    void disarm();

    InGame& _game;
    eng::Sprite* _card = nullptr;
    eng::Rectangle _cardSize;

  private:
    struct Action {
        eng::DisplayObject* button;
        std::function<void()> run;
        uint64_t listener = 0;
    };
    eng::TextField* _title = nullptr;
    eng::TextField* _note = nullptr;
    std::vector<Action> _actions;
};

}  // namespace lumo
