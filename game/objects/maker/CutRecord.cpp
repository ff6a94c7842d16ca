/*
 * Holds the cutting data of every ingredient in one constant table and finds a row by ingredient
 * id. A row gives the positions and guide lines for up to two steps: line1 and hint1 belong to
 * step 0, line2 and hint2 to step 1. The cutting code reads the line of each cutting step without
 * checking that it is there, so a row must give one for every step its cut type cuts in. A guide
 * line starts at x and moves by dx per cut: the onion's first line stands at 260, then 234, then
 * 208.
 */
#include "game/objects/maker/CutRecord.h"

#include <array>
#include <stdexcept>
#include <string>

#include "game/objects/maker/CutTemplete.h"

namespace lumo {

namespace {

using C = CutTemplete;
using R = CutRecord;
using L = CutRecord::Line;

// One row per ingredient; a step without a line is a tap or peel step.
const CutRecord kRecords[] = {
    {.id = C::MEAT,
     .cutType = R::CUT_ROLL_CUT,
     .body = {210, 440},
     .pieces = {230, 440},
     .line1 = L{.kind = R::LINE_B, .x = 260, .y = 440, .dx = -26},
     .hint1 = {260, 440},
     .line2 = L{.kind = R::LINE_B, .x = 260, .y = 440, .dx = -26},
     .hint2 = {260, 440}},
    {.id = C::GONION,
     .cutType = R::CUT_ONCE,
     .body = {240, 440},
     .line1 = L{.kind = R::LINE_S, .x = 355, .y = 440, .dx = -27},
     .hint1 = {355, 440}},
    {.id = C::MUSHROOM,
     .cutType = R::CUT_ONCE,
     .body = {240, 440},
     .line1 = L{.kind = R::LINE_S, .x = 230, .y = 440, .dx = -18},
     .hint1 = {230, 440}},
    {.id = C::ONION,
     .cutType = R::CUT_ROLL_CUT,
     .body = {210, 440},
     .pieces = {260, 440},
     .line1 = L{.kind = R::LINE_B, .x = 260, .y = 460, .dx = -26},
     .hint1 = {260, 460},
     .line2 = L{.kind = R::LINE_B, .x = 280, .y = 440, .dx = -26},
     .hint2 = {280, 440}},
    {.id = C::CABBAGE,
     .cutType = R::CUT_ONCE,
     .body = {240, 440},
     .line1 = L{.kind = R::LINE_B, .x = 310, .y = 440, .dx = -35},
     .hint1 = {310, 440}},
    {.id = C::PUMPKIN,
     .cutType = R::CUT_ROLL_CUT,
     .body = {210, 440},
     .pieces = {260, 440},
     .line1 = L{.kind = R::LINE_BB, .x = 210, .y = 440, .dx = 0},
     .hint1 = {210, 440},
     .line2 = L{.kind = R::LINE_M, .x = 320, .y = 440, .dx = -35},
     .hint2 = {320, 440}},
    {.id = C::CARROT,
     .cutType = R::CUT_ROLL_CUT,
     .body = {200, 440},
     .pieces = {260, 440},
     .line1 = L{.kind = R::LINE_BB, .x = 200, .y = 440, .dx = 0},
     .hint1 = {200, 440},
     .line2 = L{.kind = R::LINE_M, .x = 310, .y = 440, .dx = -36},
     .hint2 = {310, 440}},
    {.id = C::POTATO,
     .cutType = R::PEEL_CUT_TWICE,
     .body = {210, 440},
     .pieces = {250, 440},
     .line1 = L{.kind = R::LINE_M, .x = 260, .y = 440, .dx = -26},
     .hint1 = {260, 460},
     .line2 = L{.kind = R::LINE_M, .x = 250, .y = 440, .dx = -26},
     .hint2 = {280, 440},
     .skinPos = {135, 370},
     .hitMaxCnt = 54},
    {.id = C::GARLIC, .cutType = R::CUT_PUSH, .body = {240, 440}, .hint1 = {240, 410}},
    {.id = C::CUCUMBER,
     .cutType = R::CUT_CUT,
     .body = {230, 440},
     .pieces = {240, 450},
     .line1 = L{.kind = R::LINE_S, .x = 220, .y = 440, .dx = 0},
     .hint1 = {220, 440},
     .line2 = L{.kind = R::LINE_B, .x = 270, .y = 450, .dx = -24},
     .hint2 = {270, 450}},
    {.id = C::JULIENNE_CUCUMBER,
     .cutType = R::CUT_CUT,
     .body = {240, 440},
     .pieces = {240, 444},
     .line1 = L{.kind = R::LINE_B, .x = 340, .y = 440, .dx = -39, .rotation = 55},
     // Beside the line, up on the cucumber: on it the knife at rest would hide the arrow.
     .hint1 = {290, 400, 55},
     .line2 = L{.kind = R::LINE_B, .x = 380, .y = 440, .dx = -46, .rotation = 55},
     .hint2 = {330, 400, 55}},
    {.id = C::EGG,
     .cutType = R::CUT_PUSH_ONCE,
     .body = {240, 440},
     .pieces = {240, 444},
     .hint1 = {242, 410},
     .line2 = L{.kind = R::LINE_M, .x = 240, .y = 440, .dx = 0},
     .hint2 = {240, 440}},
    // Its tap step (step 1) shows its hint at hint 1 too.
    {.id = C::PEA,
     .cutType = R::CUT_ONCE_PUSH,
     .body = {200, 440},
     .pieces = {280, 500},
     .line1 = L{.kind = R::LINE_B, .x = 210, .y = 440, .dx = 0},
     .hint1 = {210, 440}},
    // The body is a group (peeled fruit and crown) placed by its origin.
    {.id = C::PINEAPPLE,
     .cutType = R::PEEL_CUT_ONCE,
     .body = {210, 440},
     .pieces = {260, 440},
     .line1 = L{.kind = R::LINE_B, .x = 270, .y = 440, .dx = -40},
     .hint1 = {270, 460},
     .skinPos = {108, 324},
     .hitMaxCnt = 54},
    {.id = C::CUT_PINEAPPLE,
     .cutType = R::CUT_CUT,
     .body = {230, 444},
     .pieces = {230, 440},
     .line1 = L{.kind = R::LINE_B, .x = 233, .y = 440, .dx = 0},
     .hint1 = {233, 440},
     .line2 = L{.kind = R::LINE_B, .x = 230, .y = 440, .dx = 0, .rotation = -90},
     .hint2 = {230, 440, -90}},
};

}  // namespace

// Finds the row through an index that is built on the first call. The reference stays good for the
// whole run, because the rows are static constants.
const CutRecord& CutRecord::of(int id) {
    static const auto byId = [] {
        // One slot per id from 0 to CUT_PINEAPPLE, which must therefore stay the highest
        // ingredient id. Slots without a row stay null.
        std::array<const CutRecord*, C::CUT_PINEAPPLE + 1> index{};
        // at() throws for a row whose id lies outside the index, so such a mistake shows at the
        // first lookup of any ingredient. If two rows had the same id, the later one would win
        // without notice.
        for (const CutRecord& r : kRecords) index.at(static_cast<size_t>(r.id)) = &r;
        return index;
    }();
    // Negative ids and ids past the end give null here instead of reading outside the array. An id
    // in range that has no row gives null as well, so one check covers both cases.
    const CutRecord* r = id >= 0 && id < static_cast<int>(byId.size()) ? byId[id] : nullptr;
    // Callers get an exception and never a null or default record, so they use the result
    // unchecked.
    if (!r) throw std::out_of_range("no cutting record for ingredient " + std::to_string(id));
    return *r;
}

}  // namespace lumo
