/*
 * Translates faults to and from their text names through one table, so both directions agree; an
 * enumerator without a row would be named "none".
 */
#include "server/Fault.h"

namespace lumosrv {

namespace {
struct Named {
    Fault fault;
    const char* name;
};
constexpr Named kNames[] = {{Fault::None, "none"},
                            {Fault::Refuse, "refuse"},
                            {Fault::Slow, "slow"},
                            {Fault::Status500, "500"},
                            {Fault::Html, "html"},
                            {Fault::Truncated, "truncated"},
                            {Fault::WrongTypes, "wrongtypes"},
                            {Fault::Huge, "huge"}};
}  // namespace

// The match is exact, including case. An unknown name gives nullopt, which a caller can tell apart
// from "none".
std::optional<Fault> faultFromName(const std::string& name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.fault;
    return std::nullopt;
}

const char* faultName(Fault fault) {
    for (const auto& n : kNames)
        if (fault == n.fault) return n.name;
    return "none";
}

}  // namespace lumosrv
