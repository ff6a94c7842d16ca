#pragma once

#include <optional>

#include "engine/core/Point.h"

namespace lumo {

// One ingredient as the cutting board knows it: its cut type, where its body and pieces lie, and
// the guide line and hint of each of its steps. Bodies and pieces are placed by their centres.
struct CutRecord {
    enum CutType {
        CUT_ONCE,
        CUT_ROLL_CUT,
        PEEL_CUT_ONCE,
        PEEL_CUT_TWICE,
        CUT_PUSH,
        CUT_CUT,
        CUT_PUSH_ONCE,
        CUT_ONCE_PUSH
    };
    // Indexes into the board's guide lines, small to bigger.
    enum LineKind { LINE_S, LINE_M, LINE_B, LINE_BB };

    // After every cut of its step the line moves by (dx, dy); rotations in degrees.
    struct Line {
        LineKind kind;
        float x, y, dx, dy = 0, rotation = 0;
    };
    struct Hint {
        float x, y, rotation = 0;
    };

    int id;
    CutType cutType;
    eng::Point body;
    eng::Point pieces{};
    std::optional<Line> line1{};
    Hint hint1{};
    std::optional<Line> line2{};
    Hint hint2{};
    eng::Point skinPos{};  // top-left of the skin, for peel types
    int hitMaxCnt = 0;     // covered peel grid points that finish peeling

    // Throws std::out_of_range for an id that is no ingredient.
    static const CutRecord& of(int id);
};

}  // namespace lumo
