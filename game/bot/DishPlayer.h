#pragma once

#include <string>

#include "game/bot/StationPlayer.h"

namespace lumo {

class FinishedDish;

// Serves, decorates and eats a finished dish as a person does, through touches only: the ladle,
// the decoration strip (swiped until an icon is in view), the picker, the toppings, the next
// button and bites on the ending screen.
class DishPlayer {
  public:
    explicit DishPlayer(StationPlayer& player);

    // The dish of the serving scene now on screen ("jajang" or "tangsoo").
    FinishedDish& dish() const;
    // Waits for the ladle to come in and taps it; true once the strip and next button show.
    bool pourSauce();
    // Swipes the strip until the category's icon lies whole in its window, then taps it.
    void tapCategory(int category);
    // A horizontal swipe over the strip's icons by dx, in `steps` moves a frame apart.
    void swipeStrip(float dx, int steps = 6);
    // Taps item `index` of the open picker; false when no picker is open.
    bool pick(int index);
    // Every category of the dish's menu once; the pickers' item `index`.
    void decorateEverything(int index);
    // Drags the named topping (the last placed of that name) by (dx, dy).
    void dragTopping(const std::string& name, float dx, float dy);
    void next();
    void bite(float x, float y);

  private:
    // Where the strip ends for a finger: the reward button, when shown, covers its right end.
    float reachRight() const;

    GameDriver& _h;
    StationPlayer& _p;
};

}  // namespace lumo
