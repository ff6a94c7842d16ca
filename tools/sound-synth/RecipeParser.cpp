/*
 * Turns recipe text into a Recipe, one line at a time: a comment is cut off, the rest is split
 * into words, and the first word decides which setting, layer, instrument or run of notes the line
 * changes. Layer and instrument lines share one table of key=value setters. Errors go through a
 * LineReader that carries the current line number, and the first one ends the parse by throwing.
 * An instrument has to be declared above the play lines that use it, while note times are kept in
 * beats, so the tempo may stand on any line.
 */
#include "RecipeParser.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "RecipeError.h"

namespace synth {
namespace {

// Keeps a reference to the recipe name, so it must not outlive that string. The number helpers
// return a checked value or throw, so setters can store the result without testing it again.
struct LineReader {
    const std::string& recipe;
    int line;
    [[noreturn]] void fail(const std::string& what) const { throw RecipeError(recipe, line, what); }

    // The whole word has to be consumed: "1.5" passes, while "1.5s", "+3" and an empty word fail.
    // from_chars also reads "inf" and "nan", which the isfinite test turns away, so the range
    // checks built on this never compare against NaN.
    double number(std::string_view text) const {
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
            fail("not a number: '" + std::string(text) + "'");
        return v;
    }
    double positive(std::string_view text) const {
        double v = number(text);
        if (v <= 0) fail("must be above zero: '" + std::string(text) + "'");
        return v;
    }
    double nonNegative(std::string_view text) const {
        double v = number(text);
        if (v < 0) fail("must not be negative: '" + std::string(text) + "'");
        return v;
    }
};

// The returned views point into the caller's line buffer and are valid only as long as it is
// unchanged. Runs of blanks count as one separator, and trailing blanks add no empty word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

using Setter = std::function<void(LayerSpec&, std::string_view, const LineReader&)>;

// The map is built once, on the first call; its keys view string literals, so they stay valid.
// "noise" and "white" are two names for the same wave.
Wave waveNamed(std::string_view v, const LineReader& r) {
    static const std::unordered_map<std::string_view, Wave> waves = {
        {"sine", Wave::Sine},         {"square", Wave::Square}, {"saw", Wave::Saw},
        {"triangle", Wave::Triangle}, {"noise", Wave::White},   {"white", Wave::White},
        {"pink", Wave::Pink},         {"brown", Wave::Brown},   {"dust", Wave::Dust},
        {"crackle", Wave::Crackle}};
    auto it = waves.find(v);
    if (it == waves.end()) r.fail("unknown wave '" + std::string(v) + "'");
    return it->second;
}

// No return is needed after the last line because fail is marked noreturn.
FilterKind filterNamed(std::string_view v, const LineReader& r) {
    if (v == "none") return FilterKind::None;
    if (v == "lowpass" || v == "lp") return FilterKind::LowPass;
    if (v == "highpass" || v == "hp") return FilterKind::HighPass;
    if (v == "bandpass" || v == "bp") return FilterKind::BandPass;
    r.fail("unknown filter '" + std::string(v) + "'");
}

// Maps each key to a setter that checks the range before it stores the value. The choice between
// positive and nonNegative matters downstream: a freq given here is above zero, and Synth divides
// by it when it transposes an instrument to a note.
const std::unordered_map<std::string_view, Setter>& layerKeys() {
    using R = const LineReader&;
    using V = std::string_view;
    static const std::unordered_map<std::string_view, Setter> keys = {
        {"wave", [](LayerSpec& l, V v, R r) { l.wave = waveNamed(v, r); }},
        {"freq", [](LayerSpec& l, V v, R r) { l.freq = r.positive(v); }},
        {"to", [](LayerSpec& l, V v, R r) { l.to = r.positive(v); }},
        {"sweep", [](LayerSpec& l, V v, R r) { l.sweep = r.nonNegative(v); }},
        {"glide",
         [](LayerSpec& l, V v, R r) {
             if (v != "exp" && v != "lin") r.fail("glide is exp or lin");
             l.glide = v == "lin" ? Glide::Linear : Glide::Exponential;
         }},
        {"start", [](LayerSpec& l, V v, R r) { l.start = r.nonNegative(v); }},
        {"len", [](LayerSpec& l, V v, R r) { l.len = r.positive(v); }},
        {"gain", [](LayerSpec& l, V v, R r) { l.gain = r.nonNegative(v); }},
        {"pan", [](LayerSpec& l, V v, R r) { l.pan = r.number(v); }},
        {"duty", [](LayerSpec& l, V v, R r) { l.duty = r.positive(v); }},
        {"a", [](LayerSpec& l, V v, R r) { l.attack = r.nonNegative(v); }},
        {"d", [](LayerSpec& l, V v, R r) { l.decayTime = r.nonNegative(v); }},
        {"s", [](LayerSpec& l, V v, R r) { l.sustain = r.nonNegative(v); }},
        {"r", [](LayerSpec& l, V v, R r) { l.release = r.nonNegative(v); }},
        {"decay", [](LayerSpec& l, V v, R r) { l.expDecay = r.nonNegative(v); }},
        {"filter", [](LayerSpec& l, V v, R r) { l.filter = filterNamed(v, r); }},
        {"cut", [](LayerSpec& l, V v, R r) { l.cut = r.positive(v); }},
        {"cutto", [](LayerSpec& l, V v, R r) { l.cutTo = r.positive(v); }},
        {"cutsweep", [](LayerSpec& l, V v, R r) { l.cutSweep = r.nonNegative(v); }},
        {"q", [](LayerSpec& l, V v, R r) { l.q = r.positive(v); }},
        {"vib", [](LayerSpec& l, V v, R r) { l.vibRate = r.nonNegative(v); }},
        {"vibdepth", [](LayerSpec& l, V v, R r) { l.vibDepth = r.number(v); }},
        {"trem", [](LayerSpec& l, V v, R r) { l.tremRate = r.nonNegative(v); }},
        {"tremdepth", [](LayerSpec& l, V v, R r) { l.tremDepth = r.nonNegative(v); }},
        {"fm", [](LayerSpec& l, V v, R r) { l.fmRatio = r.positive(v); }},
        {"fmindex", [](LayerSpec& l, V v, R r) { l.fmIndex = r.nonNegative(v); }},
        {"fmdecay", [](LayerSpec& l, V v, R r) { l.fmDecay = r.nonNegative(v); }},
        {"density", [](LayerSpec& l, V v, R r) { l.density = r.positive(v); }},
        {"repeat",
         [](LayerSpec& l, V v, R r) {
             // The count is read as a double, so "3" and "1e2" pass and "2.5" does not. The upper
             // limit also keeps the cast within the range of int.
             double n = r.positive(v);
             if (n != std::floor(n) || n > 10000) r.fail("repeat is a whole count");
             l.repeat = static_cast<int>(n);
         }},
        {"every", [](LayerSpec& l, V v, R r) { l.every = r.nonNegative(v); }},
        {"jitter", [](LayerSpec& l, V v, R r) { l.jitter = r.nonNegative(v); }},
        {"gate", [](LayerSpec& l, V v, R r) { l.gate = r.positive(v); }},
    };
    return keys;
}

// Applies the words from index from onwards, left to right, so a key given twice keeps its last
// value. A layer line starts at 1, an inst line at 2 because its name comes first.
void applyKeys(LayerSpec& layer, const std::vector<std::string_view>& w, std::size_t from,
               const LineReader& r) {
    for (std::size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        // Rejects a word without '=', one without a key ("=5") and one without a value ("freq=").
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == w[i].size())
            r.fail("expected key=value, got '" + std::string(w[i]) + "'");
        std::string_view key = w[i].substr(0, eq);
        auto it = layerKeys().find(key);
        if (it == layerKeys().end()) r.fail("unknown key '" + std::string(key) + "'");
        it->second(layer, w[i].substr(eq + 1), r);
    }
}

// One token of a play line: "C4:1", "C4+E4+G4:2@0.7", "r:0.5", "x:1".
void playToken(Recipe& recipe, const std::string& inst, std::string_view token, double& cursor,
               const LineReader& r) {
    double beats = 1, velocity = 1;
    std::string_view notes = token;
    if (auto at = notes.find('@'); at != std::string_view::npos) {
        velocity = r.nonNegative(notes.substr(at + 1));
        notes = notes.substr(0, at);
    }
    if (auto colon = notes.find(':'); colon != std::string_view::npos) {
        beats = r.positive(notes.substr(colon + 1));
        notes = notes.substr(0, colon);
    }
    // A rest stores nothing and only moves the cursor below.
    if (notes != "r") {
        std::size_t pos = 0;
        // The <= lets an empty piece after a trailing plus be seen: "C4+" yields "" as its second
        // note, which is then refused instead of being silently dropped.
        while (pos <= notes.size()) {
            std::size_t plus = notes.find('+', pos);
            std::string_view one =
                notes.substr(pos, plus == std::string_view::npos ? plus : plus - pos);
            double freq = 0;
            // An "x" keeps frequency 0, which tells Synth to sound the instrument at its own
            // pitch.
            if (one != "x") {
                freq = RecipeParser::noteFrequency(one);
                if (freq <= 0) r.fail("not a note: '" + std::string(one) + "'");
            }
            // The notes of a chord share the same cursor and length, so they start together.
            recipe.notes.push_back({inst, cursor, beats, freq, velocity});
            if (plus == std::string_view::npos) break;
            pos = plus + 1;
        }
    }
    // Moves once per token, however many notes the chord has. The cursor is the caller's, so the
    // next token carries on from here.
    cursor += beats;
}

}  // namespace

// Works out the MIDI number from letter, accidental and octave, then the equal-tempered frequency
// from A4 = 440 Hz. Malformed names give 0 rather than an exception, so the caller can report them
// with its line number.
double RecipeParser::noteFrequency(std::string_view note) {
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    // Semitones above C within the octave. An accidental may push this to -1 or 12, which carries
    // into the neighbouring octave by itself: Cb4 becomes 59, the same as B3.
    int semi = semis[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#')
        ++semi, ++i;
    else if (note[i] == 'b')
        --semi, ++i;
    int octave = 0;
    auto [end, ec] = std::from_chars(note.data() + i, note.data() + note.size(), octave);
    // The octave must fill the rest of the name, so "C#" and "C4x" are refused. A minus sign is
    // accepted, which makes C-1 the lowest octave.
    if (ec != std::errc() || end != note.data() + note.size() || i == note.size() || octave < -1 ||
        octave > 9)
        return 0;
    // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz.
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Recipe RecipeParser::parse(std::string_view text, const std::string& name) {
    Recipe recipe;
    recipe.name = name;
    // One position in beats per instrument, starting at 0. Instruments therefore run side by side,
    // and a further play line continues where the last one of the same instrument stopped.
    std::unordered_map<std::string, double> cursors;
    std::istringstream in{std::string(text)};
    std::string raw;
    LineReader r{name, 0};
    while (std::getline(in, raw)) {
        ++r.line;
        // This view and the words cut from it point into raw, which the next getline overwrites.
        // Anything the recipe keeps has to be copied into a string.
        std::string_view line = raw;
        // A comment starts at a '#' that opens a word, so sharps such as F#4 stay notes.
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        auto w = words(line);
        if (w.empty()) continue;
        std::string_view cmd = w[0];
        // Fetches the value of a single-value command, and refuses both a missing value and extra
        // words.
        auto one = [&]() -> std::string_view {
            if (w.size() != 2) r.fail("'" + std::string(cmd) + "' takes one value");
            return w[1];
        };
        if (cmd == "rate") {
            double rate = r.number(one());
            if (rate != std::floor(rate) || rate < 8000 || rate > 192000)
                r.fail("rate out of range");
            recipe.rate = static_cast<int>(rate);
        } else if (cmd == "channels") {
            double c = r.number(one());
            if (c != 1 && c != 2) r.fail("channels is 1 or 2");
            recipe.channels = static_cast<int>(c);
        } else if (cmd == "seed") {
            // 4294967295 is the largest 32-bit unsigned value; a double holds it exactly, so the
            // cast below loses nothing.
            double seed = r.nonNegative(one());
            if (seed != std::floor(seed) || seed > 4294967295.0) r.fail("seed is a whole number");
            recipe.seed = static_cast<unsigned>(seed);
        } else if (cmd == "length") {
            recipe.length = r.positive(one());
        } else if (cmd == "peak") {
            recipe.peakDb = r.number(one());
            if (recipe.peakDb > -1) r.fail("peak must stay under -1 dBFS");
        } else if (cmd == "kind") {
            recipe.kind = soundKindNamed(one());
            if (!recipe.kind) r.fail("kind is interface, effect, ambience or music");
        } else if (cmd == "level") {
            recipe.levelDb = r.number(one());
            if (recipe.levelDb < -18 || recipe.levelDb > 6) r.fail("level is -18 to +6 dB");
        } else if (cmd == "tempo") {
            // Must be above zero because Synth divides by it to get the seconds per beat.
            recipe.tempo = r.positive(one());
        } else if (cmd == "loop") {
            if (w.size() != 1) r.fail("'loop' takes no value");
            recipe.loop = true;
        } else if (cmd == "echo") {
            for (std::size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                std::string_view key = w[i].substr(0, eq);
                if (eq == std::string_view::npos) r.fail("expected key=value");
                double v = r.nonNegative(w[i].substr(eq + 1));
                // A feedback of 1 or more matches no branch and ends in the error, since such an
                // echo would never die away. Settings not named on the line keep their earlier
                // values.
                if (key == "delay")
                    recipe.echo.delay = v;
                else if (key == "feedback" && v < 1)
                    recipe.echo.feedback = v;
                else if (key == "mix")
                    recipe.echo.mix = v;
                else
                    r.fail("bad echo setting '" + std::string(w[i]) + "'");
            }
        } else if (cmd == "layer") {
            LayerSpec layer;
            applyKeys(layer, w, 1, r);
            recipe.layers.push_back(layer);
        } else if (cmd == "inst") {
            if (w.size() < 2) r.fail("'inst' needs a name");
            LayerSpec inst;
            inst.len = 0;  // follows the note unless the instrument fixes it
            applyKeys(inst, w, 2, r);
            // A second definition replaces the first. Notes store only the name, so the last
            // definition applies to every note of that instrument, even those on play lines above
            // it.
            recipe.instruments[std::string(w[1])] = inst;
        } else if (cmd == "play") {
            if (w.size() < 2) r.fail("'play' needs an instrument");
            std::string inst(w[1]);
            // This check also ensures that the lookup by name in Synth finds an instrument for
            // each parsed note.
            if (!recipe.instruments.count(inst)) r.fail("unknown instrument '" + inst + "'");
            std::size_t first = 2;
            int times = 1;
            // A reference into the map, so at= and the tokens below update the stored position
            // directly.
            double& cursor = cursors[inst];
            for (; first < w.size(); ++first) {
                std::string_view opt = w[first];
                if (opt.starts_with("at=")) {
                    cursor = r.nonNegative(opt.substr(3));
                } else if (opt.size() > 1 && opt[0] == 'x' &&
                           opt.find_first_of(":@+") == std::string_view::npos) {
                    double n = r.positive(opt.substr(1));
                    if (n != std::floor(n) || n > 1000) r.fail("repeat is a whole count");
                    times = static_cast<int>(n);
                } else {
                    break;
                }
            }
            if (first == w.size()) r.fail("'play' has no notes");
            // at= was applied once, before the repeats, so each pass follows the previous one:
            // "at=8 x3 C4:1" puts notes on beats 8, 9 and 10.
            for (int t = 0; t < times; ++t)
                for (std::size_t i = first; i < w.size(); ++i)
                    playToken(recipe, inst, w[i], cursor, r);
        } else {
            r.fail("unknown command '" + std::string(cmd) + "'");
        }
    }
    if (recipe.layers.empty() && recipe.notes.empty()) r.fail("recipe has no layers or notes");
    return recipe;
}

Recipe RecipeParser::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path, 0, "cannot open");
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), std::filesystem::path(path).stem().string());
}

}  // namespace synth
