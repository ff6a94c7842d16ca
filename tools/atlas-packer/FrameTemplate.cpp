/*
 * Reads a frame count out of SVG text and produces one document per frame by replacing {{...}}
 * placeholders. The constructor finds and checks the count, so a constructed object has 1 to 9999
 * frames; expand() then copies the text between placeholders and lets evaluate() supply each
 * value. The text is searched as plain characters, not parsed as XML. Nothing changes after
 * construction, so frames can be expanded in any order. Malformed templates raise
 * std::runtime_error with the source name in front.
 */
#include "tools/atlas-packer/FrameTemplate.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace atlaspack {
namespace {

// Text of nothing but spaces gives an empty list, which evaluate() reports as an empty
// placeholder.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string s = buffer;
    // Trimming stops at the decimal point, so 10.0000 becomes "10." and then 10, not 1. A tiny
    // negative such as -0.00001 shrinks to -0, which is returned as 0.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

bool isSpace(char c) {
    // The cast matters because std::isspace is undefined for negative values, which non-ASCII
    // bytes have where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The digits of frames="N" inside one start tag's attribute text, if it has that attribute.
std::optional<std::string> framesValue(const std::string& tag) {
    const std::string name = "frames";
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // Requires a space before the name, so data-frames is not mistaken for it. Each failed
        // check moves on to the next occurrence.
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i])) ++i;
        // Also rejects longer names that begin with the same letters, such as framesPerSecond.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t first = ++i;
        while (i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i]))) ++i;
        // The digits must run right up to a quote: 12 passes, while an empty value, -3 and 12px do
        // not.
        if (i == first || i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        return tag.substr(first, i - first);
    }
    return std::nullopt;
}

// The frames attribute of the first <svg> start tag that has one.
std::optional<std::string> svgFrames(const std::string& text) {
    for (size_t at = text.find("<svg"); at != std::string::npos; at = text.find("<svg", at + 1)) {
        const size_t after = at + 4;
        if (after < text.size() &&
            (std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '_'))
            continue;  // another element, such as <svgx>
        const size_t end = text.find('>', after);
        if (auto value = framesValue(
                text.substr(after, end == std::string::npos ? std::string::npos : end - after)))
            return value;
    }
    return std::nullopt;
}

}  // namespace

bool FrameTemplate::isTemplatePath(const std::string& path) {
    const std::string suffix = kSuffix;
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Cuts by length without looking at the ending, so call it only with names that isTemplatePath()
// accepts.
std::string FrameTemplate::baseName(const std::string& fileName) {
    return fileName.substr(0, fileName.size() - std::string(kSuffix).size());
}

std::string FrameTemplate::frameName(const std::string& base, int frame) {
    char digits[16];
    // Padding to four digits makes the names sort in frame order, up to the 9999 limit set in the
    // constructor.
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return base + digits;
}

FrameTemplate::FrameTemplate(std::string text, std::string sourceName)
    : _text(std::move(text)), _sourceName(std::move(sourceName)) {
    const std::optional<std::string> digits = svgFrames(_text);
    if (!digits) {
        throw std::runtime_error(_sourceName + ": a frame template needs frames=\"N\" on <svg>");
    }
    // Longer numbers are out of range anyway and must not overflow the conversion.
    _frames = digits->size() <= 4 ? std::stoi(*digits) : 0;
    if (_frames < 1 || _frames > 9999) {
        throw std::runtime_error(_sourceName + ": frames must be 1 to 9999");
    }
}

// Frames count from 0 to frameCount() - 1; the range is not checked here. Inserted values are not
// scanned again for placeholders.
std::string FrameTemplate::expand(int frame) const {
    std::string out;
    out.reserve(_text.size());
    size_t pos = 0;
    while (true) {
        const size_t open = _text.find("{{", pos);
        if (open == std::string::npos) break;
        const size_t close = _text.find("}}", open + 2);
        if (close == std::string::npos) {
            throw std::runtime_error(_sourceName + ": unclosed {{");
        }
        out.append(_text, pos, open - pos);
        out += evaluate(_text.substr(open + 2, close - open - 2), frame);
        pos = close + 2;
    }
    out.append(_text, pos);
    return out;
}

std::string FrameTemplate::evaluate(const std::string& expression, int frame) const {
    const std::vector<std::string> parts = words(expression);
    // Dividing by _frames - 1 makes the last frame reach exactly 1: with 5 frames, frame 2 gives
    // 0.5. A single frame uses 0 and avoids 0 / 0.
    const double t = _frames > 1 ? double(frame) / (_frames - 1) : 0.0;
    // Always throws; the string return type only lets callers write return fail(...).
    auto fail = [&](const std::string& why) -> std::string {
        throw std::runtime_error(_sourceName + ": {{" + expression + "}}: " + why);
    };
    if (parts.empty()) return fail("empty placeholder");
    const std::string& op = parts[0];
    if (op == "frame" && parts.size() == 1) return std::to_string(frame);
    if (op == "t" && parts.size() == 1) return formatNumber(t);
    if (op == "lerp") {
        if (parts.size() != 3) return fail("lerp takes two numbers");
        try {
            const double a = std::stod(parts[1]), b = std::stod(parts[2]);
            return formatNumber(a + (b - a) * t);
        } catch (const std::logic_error&) {
            return fail("lerp takes two numbers");
        }
    }
    if (op == "pick") {
        if (parts.size() < 2) return fail("pick needs at least one word");
        // Skips the word pick itself: with a b c, frame 4 gives 4 % 3 = 1 and so parts[2], which
        // is b. The check above keeps the divisor from being 0.
        return parts[1 + size_t(frame) % (parts.size() - 1)];
    }
    return fail("unknown placeholder (frame, t, lerp A B, pick a b ...)");
}

}  // namespace atlaspack
