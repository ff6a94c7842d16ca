/*
 * Turns a .pex XML text into a ParticleConfig, or throws std::runtime_error naming the source.
 * load() reads the file and hands its text to parse(), which finds the root element, wraps it in a
 * Reader and copies the settings into a config that starts with the header's defaults. An optional
 * element that is absent keeps its default, while one that is present with a bad attribute ends
 * the whole parse. The blend mode is derived only after both blend factors are read.
 */
#include "engine/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace eng {

namespace {

// Looks up fields under one root node. It holds the root as a pugixml handle and the source name
// by reference, so the document and the name must both outlive it; parse() keeps them in scope for
// that.
class Reader {
  public:
    Reader(const pugi::xml_node& root, const std::string& source) : _root(root), _source(source) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("particle config " + _source + ": " + what);
    }

    // Element names differ in case between tools (particleLifespanVariance,
    // FinishParticleSizeVariance).
    pugi::xml_node element(const char* name) const {
        // Only direct children are scanned, and of duplicates the first wins. With no match the
        // empty node returned tests false, which is how the callers tell absence.
        for (pugi::xml_node n : _root.children())
            if (strcasecmp(n.name(), name) == 0) return n;
        return {};
    }

    float number(const pugi::xml_node& node, const char* attribute, const char* field) const {
        pugi::xml_attribute a = node.attribute(attribute);
        if (!a) fail(std::string("field ") + field + " has no attribute '" + attribute + "'");
        const char* text = a.value();
        char* end = nullptr;
        // strtod reports a value out of range through errno but never resets it, so an older
        // ERANGE would fail a good number.
        errno = 0;
        double v = std::strtod(text, &end);
        while (end && *end == ' ') ++end;
        // "12.5 " passes, as trailing spaces were skipped above; "12px" stops at the p and ""
        // consumes nothing, so both throw.
        if (end == text || (end && *end != '\0') || errno == ERANGE)
            fail(std::string("field ") + field + " is not a number: '" + text + "'");
        return static_cast<float>(v);
    }

    // A missing element leaves `out` as it is, unless the field is required.
    void value(const char* name, float& out, bool required = false) const {
        pugi::xml_node n = element(name);
        if (!n) {
            if (required) fail(std::string("missing field ") + name);
            return;
        }
        out = number(n, "value", name);
    }

    // An absent element leaves both coordinates alone, but one that is present must carry both x
    // and y.
    void point(const char* name, float& x, float& y) const {
        if (pugi::xml_node n = element(name)) {
            x = number(n, "x", name);
            y = number(n, "y", name);
        }
    }

    void color(const char* name, ParticleConfig::Color& c) const {
        if (pugi::xml_node n = element(name)) {
            c.red = number(n, "red", name);
            c.green = number(n, "green", name);
            c.blue = number(n, "blue", name);
            c.alpha = number(n, "alpha", name);
        }
    }

  private:
    pugi::xml_node _root;
    const std::string& _source;
};

// The destination is tested first, so 1 there gives Add whatever the source is, as with 770 and 1.
// The defaults 1 and 771 match none of the tests and give Normal, like every other pair not
// listed.
BlendMode blendModeOf(int source, int destination) {
    constexpr int kOne = 1, kDstColor = 774, kOneMinusSrcColor = 769, kOneMinusSrcAlpha = 771;
    if (destination == kOne) return BlendMode::Add;
    if (source == kDstColor && destination == kOneMinusSrcAlpha) return BlendMode::Multiply;
    if (source == kOne && destination == kOneMinusSrcColor) return BlendMode::Screen;
    return BlendMode::Normal;
}

}  // namespace

ParticleConfig ParticleConfig::parse(const std::string& xml, const std::string& sourceName) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    if (!parsed)
        throw std::runtime_error("particle config " + sourceName + ": malformed XML at offset " +
                                 std::to_string(parsed.offset) + ": " + parsed.description());
    pugi::xml_node root = doc.child("particleEmitterConfig");
    if (!root)
        throw std::runtime_error("particle config " + sourceName +
                                 ": no <particleEmitterConfig> root");
    Reader r(root, sourceName);

    ParticleConfig c;
    float type = 0, maxParticles = 0;
    r.value("emitterType", type);
    // Compared as a float, so 0.5 is refused rather than cut to 0; a missing element leaves 0, a
    // gravity emitter.
    if (type != 0 && type != 1) r.fail("field emitterType must be 0 (gravity) or 1 (radial)");
    c.emitterType = type == 1 ? EmitterType::Radial : EmitterType::Gravity;
    r.value("maxParticles", maxParticles, true);
    // Checked before the cast: a value out of int's range (or NaN) would be undefined there.
    if (!(maxParticles >= 0 && maxParticles <= 100000))
        r.fail("field maxParticles must be 0 to 100000");
    // A fraction is cut off: 12.7 becomes 12.
    c.maxParticles = static_cast<int>(maxParticles);
    r.value("particleLifeSpan", c.lifespan, true);
    r.value("particleLifespanVariance", c.lifespanVariance);
    r.value("startParticleSize", c.startSize);
    r.value("startParticleSizeVariance", c.startSizeVariance);
    r.value("finishParticleSize", c.finishSize);
    r.value("finishParticleSizeVariance", c.finishSizeVariance);
    r.value("angle", c.angle);
    r.value("angleVariance", c.angleVariance);
    r.value("rotationStart", c.rotationStart);
    r.value("rotationStartVariance", c.rotationStartVariance);
    r.value("rotationEnd", c.rotationEnd);
    r.value("rotationEndVariance", c.rotationEndVariance);
    r.point("sourcePosition", c.emitterX, c.emitterY);
    r.point("sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    r.value("speed", c.speed);
    r.value("speedVariance", c.speedVariance);
    r.point("gravity", c.gravityX, c.gravityY);
    r.value("radialAcceleration", c.radialAcceleration);
    r.value("radialAccelVariance", c.radialAccelerationVariance);
    r.value("tangentialAcceleration", c.tangentialAcceleration);
    r.value("tangentialAccelVariance", c.tangentialAccelerationVariance);
    r.value("maxRadius", c.maxRadius);
    r.value("maxRadiusVariance", c.maxRadiusVariance);
    r.value("minRadius", c.minRadius);
    r.value("minRadiusVariance", c.minRadiusVariance);
    r.value("rotatePerSecond", c.rotatePerSecond);
    r.value("rotatePerSecondVariance", c.rotatePerSecondVariance);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    r.color("finishColor", c.finishColor);
    r.color("finishColorVariance", c.finishColorVariance);
    // Taken from the config's defaults, so that an absent element keeps 1 or 771.
    float src = static_cast<float>(c.blendFuncSource),
          dst = static_cast<float>(c.blendFuncDestination);
    r.value("blendFuncSource", src);
    r.value("blendFuncDestination", dst);
    // GL blend factors are small enums; as with maxParticles, checked before the cast.
    if (!(src >= 0 && src <= 0xFFFF && dst >= 0 && dst <= 0xFFFF))
        r.fail("fields blendFuncSource and blendFuncDestination must be GL blend factors");
    c.blendFuncSource = static_cast<int>(src);
    c.blendFuncDestination = static_cast<int>(dst);
    c.blendMode = blendModeOf(c.blendFuncSource, c.blendFuncDestination);
    r.value("duration", c.duration);
    return c;
}

// The path doubles as the source name, so parse errors name the file.
ParticleConfig ParticleConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("particle config " + path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace eng
