#include "SoundKind.h"

namespace synth {
namespace {

struct KindRow {
    SoundKind kind;
    const char* name;
    double target;
};

// Effects lead, the interface sits just under them, and the beds (music, a sizzle that runs for
// seconds) stay well below so that every effect reads over them.
constexpr KindRow kKinds[] = {
    {SoundKind::Interface, "interface", -17},
    {SoundKind::Effect, "effect", -15},
    {SoundKind::Ambience, "ambience", -21},
    {SoundKind::Music, "music", -20},
};

}  // namespace

double targetLoudness(SoundKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.target;
    return kKinds[1].target;
}

std::optional<SoundKind> soundKindNamed(std::string_view name) {
    for (const KindRow& row : kKinds)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

const char* soundKindName(SoundKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return row.name;
    return "effect";
}

}  // namespace synth
