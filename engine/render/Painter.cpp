#include "engine/render/Painter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "engine/render/GLFunctions.h"
#include "engine/textures/RenderTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureBase.h"

namespace eng {

namespace {

// The painter constructed last. It isn't owned here; the destructor clears it only if it still
// points at the painter being destroyed.
Painter* gCurrent = nullptr;
// 2048 quads take 8192 vertices, well inside the 65536 that 16-bit indices can reach. The index
// buffer is built once for exactly this many.
constexpr int kMaxQuads = 2048;
// A quad cut by a clip rectangle is a convex polygon of up to 8 corners: 3 quads.
constexpr size_t kMaxClippedQuads = 3;
// The texture coordinate u of a solid quad's corners (the shader draws it white).
constexpr float kSolidU = -2;

// Uploaded to GL as it lies in memory, 20 bytes a vertex. The attribute offsets in flushFor (0, 8
// and 16) depend on this order. Colours are already premultiplied.
struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// The corners of a convex polygon inside one side of a clip rectangle (one step of
// Sutherland-Hodgman); texture coordinates follow linearly, as they do across the quad.
template <class Inside, class Cross>
int clipSide(const Vertex* in, int n, Vertex* out, Inside inside, Cross cross) {
    // Cutting a convex polygon by one side adds at most one corner, so four passes take a quad
    // from 4 to at most 8, the size of the caller's arrays. With n at 0 the loop doesn't run and
    // the result stays empty.
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& a = in[i];
        const Vertex& b = in[(i + 1) % n];
        bool aIn = inside(a), bIn = inside(b);
        if (aIn) out[count++] = a;
        if (aIn != bIn) {
            // The edge has one end on each side, so cross() never divides by zero. From x = -10 to
            // x = 30 against a left side at 0, t is 10 / 40 = 0.25, and a u running from 0 to 1
            // becomes 0.25. Colour is taken from a, as all corners of a quad share one.
            float t = cross(a, b);
            Vertex v = a;
            v.x = a.x + (b.x - a.x) * t;
            v.y = a.y + (b.y - a.y) * t;
            v.u = a.u + (b.u - a.u) * t;
            v.v = a.v + (b.v - a.v) * t;
            out[count++] = v;
        }
    }
    return count;
}

const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uProjection;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// Premultiplied colours throughout. Solid quads join any batch: they mark themselves by their
// texture coordinates instead of binding a white texture.
const char* kFragmentShader = R"(
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    // A solid quad's u is below -1: white, whatever texture its batch binds.
    vec4 t = mix(texture2D(uTexture, vTexCoord), vec4(1.0), step(vTexCoord.x, -1.0));
    gl_FragColor = t * vColor;
}
)";

// The same with brightness, added in proportion to coverage so transparent pixels stay
// transparent. A program of its own: the software rasterizer shades at less than half the speed
// with the clamp in, and nearly every batch has no brightness.
const char* kBrightFragmentShader = R"(
uniform sampler2D uTexture;
uniform float uBrightness;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec4 t = mix(texture2D(uTexture, vTexCoord), vec4(1.0), step(vTexCoord.x, -1.0));
    vec4 c = t * vColor;
    c.rgb = clamp(c.rgb + uBrightness * c.a, 0.0, c.a);
    gl_FragColor = c;
}
)";

// The factors assume premultiplied source colours, which is why Normal uses ONE and not the source
// alpha. Erase drops the source colour and scales what is there by 1 - alpha, so an opaque quad
// wipes it out. None overwrites, even with transparent pixels.
void blendFactors(BlendMode mode, gl::GLenum& src, gl::GLenum& dst) {
    switch (mode) {
        case BlendMode::Add:
            src = gl::ONE, dst = gl::ONE;
            return;
        case BlendMode::Multiply:
            src = gl::DST_COLOR, dst = gl::ONE_MINUS_SRC_ALPHA;
            return;
        case BlendMode::Screen:
            src = gl::ONE, dst = gl::ONE_MINUS_SRC_COLOR;
            return;
        case BlendMode::Erase:
            src = gl::ZERO, dst = gl::ONE_MINUS_SRC_ALPHA;
            return;
        case BlendMode::None:
            src = gl::ONE, dst = gl::ZERO;
            return;
        case BlendMode::Auto:
        case BlendMode::Normal:
            src = gl::ONE, dst = gl::ONE_MINUS_SRC_ALPHA;
            return;
    }
}

unsigned compile(gl::GLenum type, const char* body) {
    const auto& f = gl::fn();
    // The version line has to come before any other code. GLES fragment shaders have no default
    // float precision, so the ES header sets one; desktop GLSL 1.20 takes no such statement.
    std::string source = gl::isEs() ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
    source += body;
    unsigned shader = f.CreateShader(type);
    const char* text = source.c_str();
    f.ShaderSource(shader, 1, &text, nullptr);
    f.CompileShader(shader);
    gl::GLint ok = 0;
    f.GetShaderiv(shader, gl::COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        f.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "[Painter] shader does not compile: %s\n", log);
        f.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links the two stages, with the vertex attributes where the painter's buffer puts them; 0 when
// they do not link.
unsigned link(unsigned vs, unsigned fs) {
    const auto& f = gl::fn();
    unsigned program = f.CreateProgram();
    f.AttachShader(program, vs);
    f.AttachShader(program, fs);
    f.BindAttribLocation(program, 0, "aPosition");
    f.BindAttribLocation(program, 1, "aTexCoord");
    f.BindAttribLocation(program, 2, "aColor");
    f.LinkProgram(program);
    gl::GLint linked = 0;
    f.GetProgramiv(program, gl::LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        f.GetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "[Painter] shader program does not link: %s\n", log);
        f.DeleteProgram(program);
        return 0;
    }
    f.UseProgram(program);
    f.Uniform1i(f.GetUniformLocation(program, "uTexture"), 0);
    return program;
}

// Straight channels by premultiplied channel and alpha, rounded: a division a channel was most
// of a capture's read-back. Row 0 (alpha 0) stays black.
const std::array<std::array<uint8_t, 256>, 256>& unpremultiplyTable() {
    static const auto table = [] {
        std::array<std::array<uint8_t, 256>, 256> t{};
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c)
                t[a][c] = static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

uint32_t unpremultiplied(const uint8_t* rgba, const std::array<std::array<uint8_t, 256>, 256>& t) {
    const uint32_t a = rgba[3];
    // Opaque pixels (nearly all of a capture) are their own straight colour.
    if (a == 255)
        return 0xFF000000u | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
    const auto& row = t[a];
    return (a << 24) | (uint32_t{row[rgba[0]]} << 16) | (uint32_t{row[rgba[1]]} << 8) |
           row[rgba[2]];
}

}  // namespace

struct Painter::Impl {
    struct Target {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        bool flipY = true;  // the window's rows run bottom-up; a render texture's top-down
        TextureBase* texture = nullptr;  // a render texture's pixels; nullptr for the window
    };
    // A scissor box in target pixels, y down: off but for a render texture drawn where only part
    // of it holds anything.
    struct Cut {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool on = false;
        bool empty() const { return left >= right || top >= bottom; }
        bool operator==(const Cut&) const = default;
    };
    // What beginRenderTarget sets aside and endRenderTarget brings back. The stacks are moved in
    // whole, so pops inside a render target can't reach the outer target's entries.
    struct Saved {
        Target target;
        State state;
        std::vector<State> states;
        std::vector<Rectangle> clips;
    };

    struct Program {
        unsigned id = 0;
        gl::GLint projection = -1, brightness = -1;
    };

    bool ready = false;
    Program plain, bright;  // batches without brightness, and with it
    unsigned vertexBuffer = 0, indexBuffer = 0;
    std::shared_ptr<TextureBase> white;
    std::vector<Vertex> vertices;
    unsigned batchTexture = 0;
    unsigned boundTexture = 0;  // as this frame last bound it
    bool batchOpen = false;     // the last of the frame's batches still takes quads
    bool batchSolid = false;    // and holds solid quads only, so far
    uint64_t uploadsAtStart = 0;
    BlendMode batchBlend = BlendMode::Normal;
    float batchBrightness = 0;
    Cut batchCut;
    Target target;
    std::vector<Saved> savedTargets;
    std::vector<State> states;
    std::vector<Rectangle> clips;  // in target pixels, y down
    // While finding out what a one-off picture shows: the part of each texture it draws.
    std::map<TextureBase*, Rectangle>* wanted = nullptr;
    // While drawing a one-off picture: textures need hold only the parts drawn.
    bool partsOnly = false;

    // The viewport has to follow the framebuffer, as the projection in flushFor is computed from
    // the same width and height. Scissoring goes off because it would also cut Clear, and clips
    // are handled on the CPU.
    void bindTarget() {
        const auto& f = gl::fn();
        f.BindFramebuffer(gl::FRAMEBUFFER, target.framebuffer);
        f.Viewport(0, 0, target.width, target.height);
        f.Disable(gl::SCISSOR_TEST);
    }

    // --- the steps of drawQuad, inlined into it as they run for every quad ---

    // Where a quad's corners lie in its space, and what they sample.
    struct Source {
        Rectangle dest;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        unsigned name = 0;
    };

    // A trimmed frame: the region sits at (-frameX, -frameY) inside the untrimmed size.
    static Rectangle untrimmed(const Texture& texture, const Rectangle& rect) {
        const auto& fr = texture.frame();
        if (!fr || fr->width <= 0 || fr->height <= 0) return rect;
        const Rectangle& reg = texture.region();
        float sx = rect.width / fr->width, sy = rect.height / fr->height;
        return {rect.x - fr->x * sx, rect.y - fr->y * sy, reg.width * sx, reg.height * sy};
    }

    bool offTarget(const Matrix& modelview, const Rectangle& dest) const {
        Rectangle seen{0, 0, static_cast<float>(target.width), static_cast<float>(target.height)};
        if (!clips.empty()) seen = seen.intersection(clips.back());
        return modelview.transformRect(dest).intersection(seen).isEmpty();
    }

    // The GL texture holding `reg`, streamed in as far as the picture being drawn needs.
    unsigned stream(Painter& p, TextureBase& base, const Rectangle& reg) {
        // A texture that grows under quads already batched would move their coordinates.
        if (!vertices.empty() && batchTexture && batchTexture == base.glName() &&
            !base.holds(partsOnly ? reg
                                  : Rectangle{0, 0, static_cast<float>(base.width()),
                                              static_cast<float>(base.height())}))
            p.flushFor(BatchBreak::Texture);
        return partsOnly ? base.glTexture(reg) : base.glTexture();
    }

    // False when the quad is not to be drawn (no picture, not seen, or only being looked for).
    [[gnu::always_inline]] bool sourceOf(Painter& p, const Texture& texture, Source& s) {
        TextureBase* base = texture.base();
        if (!base || base->width() <= 0 || base->height() <= 0) return false;
        const Rectangle& reg = texture.region();
        s.dest = untrimmed(texture, s.dest);
        // A one-off picture leaves out a quad outside the target or its clip, so that its
        // texture need not hold it.
        if ((wanted || partsOnly) && offTarget(p._state.modelview, s.dest)) return false;
        if (wanted) {
            // Only finding out what the picture shows: nothing is drawn yet.
            Rectangle& area = (*wanted)[base];
            area = area.united(reg);
            return false;
        }
        s.name = stream(p, *base, reg);
        // Coordinates run over the part of the picture that the GL texture holds.
        const Rectangle& held = base->glArea();
        s.u0 = (reg.x - held.x) / held.width, s.v0 = (reg.y - held.y) / held.height;
        s.u1 = (reg.right() - held.x) / held.width, s.v1 = (reg.bottom() - held.y) / held.height;
        return s.name != 0;
    }

    [[gnu::always_inline]] bool solidSource(Source& s) const {
        if (wanted) return false;
        s.u0 = s.u1 = kSolidU;
        s.name = white->glTexture();
        return s.name != 0;
    }

    // Whole target pixels covering `r` and `margin` more, inside the target and its clip.
    Cut pixelsOf(const Rectangle& r, int margin) const {
        Cut c{static_cast<int>(std::floor(r.x)) - margin,
              static_cast<int>(std::floor(r.y)) - margin,
              static_cast<int>(std::ceil(r.right())) + margin,
              static_cast<int>(std::ceil(r.bottom())) + margin};
        c.left = std::max(c.left, 0), c.top = std::max(c.top, 0);
        c.right = std::min(c.right, target.width), c.bottom = std::min(c.bottom, target.height);
        if (!clips.empty()) {
            const Rectangle& k = clips.back();
            c.left = std::max(c.left, static_cast<int>(std::floor(k.x)));
            c.top = std::max(c.top, static_cast<int>(std::floor(k.y)));
            c.right = std::min(c.right, static_cast<int>(std::ceil(k.right())));
            c.bottom = std::min(c.bottom, static_cast<int>(std::ceil(k.bottom())));
        }
        return c;
    }

    // A render texture's quad need only cover what its content can reach: false when that is
    // nothing, else `cut` boxes it (off when it is all of the quad). A transparent premultiplied
    // texel leaves the target as it was under every blend but None, which writes it. A scissor,
    // not a smaller quad: the pixels it keeps shade exactly as the whole quad's would.
    bool contentCut(const Matrix& mv, const Texture& texture, const Source& s, BlendMode blend,
                    Cut& cut) const {
        if (blend == BlendMode::None) return true;
        const Rectangle& content = texture.base()->content();
        if (content.isEmpty()) return false;
        const Rectangle& reg = texture.region();
        // A texel of margin: filtering blends in the neighbours of the texels under a pixel.
        const Rectangle seen =
            Rectangle{content.x - 1, content.y - 1, content.width + 2, content.height + 2}
                .intersection(reg);
        if (seen.isEmpty()) return false;
        if (seen == reg) return true;
        const float sx = s.dest.width / reg.width, sy = s.dest.height / reg.height;
        const Rectangle local{s.dest.x + (seen.x - reg.x) * sx, s.dest.y + (seen.y - reg.y) * sy,
                              seen.width * sx, seen.height * sy};
        // And a pixel of margin for rounding on the way to the target.
        Cut box = pixelsOf(mv.transformRect(local), 1);
        if (box.empty()) return false;
        const Cut all = pixelsOf(mv.transformRect(s.dest), 0);
        if (box.left <= all.left && box.top <= all.top && box.right >= all.right &&
            box.bottom >= all.bottom)
            return true;
        box.on = true;
        cut = box;
        return true;
    }

    // A render texture being drawn into learns what the quad may have made non-transparent;
    // erasing and multiplying never turn a transparent pixel into anything else.
    void addContent(const Matrix& mv, const Source& s, BlendMode blend, const Cut& cut) {
        if (blend == BlendMode::Erase || blend == BlendMode::Multiply) return;
        TextureBase& t = *target.texture;
        const Rectangle& had = t.content();
        if (had.x <= 0 && had.y <= 0 && had.right() >= static_cast<float>(target.width) &&
            had.bottom() >= static_cast<float>(target.height))
            return;
        const Cut c = cut.on ? cut : pixelsOf(mv.transformRect(s.dest), 0);
        if (c.empty()) return;
        t.setContent(had.united({static_cast<float>(c.left), static_cast<float>(c.top),
                                 static_cast<float>(c.right - c.left),
                                 static_cast<float>(c.bottom - c.top)}));
    }

    // Ends the open batch where the quad cannot join it (and says why), or opens one.
    [[gnu::always_inline]] void joinBatch(Painter& p, const Texture* texture, unsigned name,
                                          BlendMode blend, const Cut& cut) {
        const State& state = p._state;
        // A solid quad takes whatever texture its batch binds; a batch of solid quads only takes
        // the texture of the next textured one.
        const bool solid = !texture;
        if (!vertices.empty()) {
            if (!solid && !batchSolid && name != batchTexture)
                p.flushFor(BatchBreak::Texture);
            else if (blend != batchBlend)
                p.flushFor(BatchBreak::Blend);
            else if (state.brightness != batchBrightness)
                p.flushFor(BatchBreak::Brightness);
            else if (!(cut == batchCut))
                p.flushFor(BatchBreak::Clip);
            else if (vertices.size() + 4 * kMaxClippedQuads > static_cast<size_t>(kMaxQuads) * 4)
                p.flushFor(BatchBreak::Full);
        }
        std::vector<FrameBatch>& batches = p._frame.batches;
        if (vertices.empty()) {
            // A batch whose quads were all clipped away was never drawn: this one takes its place.
            if (!batchOpen) batches.emplace_back();
            batches.back() = {name,           0, 0, 0, state.object ? *state.object : std::string(),
                              BatchBreak::End};
            batchOpen = true;
            batchSolid = true;
        }
        FrameBatch& batch = batches.back();
        ++batch.quads;
        if (solid && !batchSolid) {
            name = batchTexture;
        } else if (!solid && batchSolid) {
            batchSolid = false;
            batch.texture = name;
            batch.width = texture->base()->width();
            batch.height = texture->base()->height();
        }
        batchTexture = name;
        batchBlend = blend;
        batchBrightness = state.brightness;
        batchCut = cut;
    }

    [[gnu::always_inline]] void pushQuad(const Matrix& mv, const Source& s, uint32_t colorRgb,
                                         float a) {
        auto channel = [a](uint32_t c) { return static_cast<uint8_t>(std::lround(c * a)); };
        uint8_t r = channel((colorRgb >> 16) & 0xFF), g = channel((colorRgb >> 8) & 0xFF),
                b = channel(colorRgb & 0xFF), al = static_cast<uint8_t>(std::lround(a * 255));
        auto corner = [&](float x, float y, float u, float v) {
            Point p = mv.transform({x, y});
            return Vertex{p.x, p.y, u, v, r, g, b, al};
        };
        const Rectangle& d = s.dest;
        std::array<Vertex, 4> quad{corner(d.x, d.y, s.u0, s.v0), corner(d.right(), d.y, s.u1, s.v0),
                                   corner(d.x, d.bottom(), s.u0, s.v1),
                                   corner(d.right(), d.bottom(), s.u1, s.v1)};
        if (clips.empty()) {
            vertices.insert(vertices.end(), quad.begin(), quad.end());
            return;
        }
        pushClipped(quad);
    }

    // Clips cut the quads on the CPU, so a clip never ends a batch. The cut runs along whole
    // pixels, where a scissor box would.
    void pushClipped(const std::array<Vertex, 4>& quad) {
        const Rectangle& c = clips.back();
        // Widened outwards to whole pixels: a clip from 10.4 to 20.2 cuts at 10 and 21.
        const float l = std::floor(c.x), t = std::floor(c.y), r = std::ceil(c.right()),
                    b = std::ceil(c.bottom());
        bool inside = true;
        float minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
        for (const Vertex& v : quad) {
            inside = inside && v.x >= l && v.x <= r && v.y >= t && v.y <= b;
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        if (inside) {
            vertices.insert(vertices.end(), quad.begin(), quad.end());
            return;
        }
        // Quads wholly outside leave here, and so do those that merely touch a side, since they
        // cover no area.
        if (maxX <= l || minX >= r || maxY <= t || minY >= b) return;
        // Round the quad: its corners 0, 1, 3, 2.
        Vertex a[8] = {quad[0], quad[1], quad[3], quad[2]}, z[8];
        // The four passes alternate between a and z, left, right, top, bottom, so the final
        // polygon ends up in a, where the fan below reads it. Adding or dropping a pass would
        // leave it in z.
        int n = 4;
        n = clipSide(
            a, n, z, [l](const Vertex& v) { return v.x >= l; },
            [l](const Vertex& p, const Vertex& q) { return (l - p.x) / (q.x - p.x); });
        n = clipSide(
            z, n, a, [r](const Vertex& v) { return v.x <= r; },
            [r](const Vertex& p, const Vertex& q) { return (r - p.x) / (q.x - p.x); });
        n = clipSide(
            a, n, z, [t](const Vertex& v) { return v.y >= t; },
            [t](const Vertex& p, const Vertex& q) { return (t - p.y) / (q.y - p.y); });
        n = clipSide(
            z, n, a, [b](const Vertex& v) { return v.y <= b; },
            [b](const Vertex& p, const Vertex& q) { return (b - p.y) / (q.y - p.y); });
        // A fan from corner 0, two triangles a quad: (p[i], p[0], p[i+1]) and (p[0], p[i+2],
        // p[i+1]).
        for (int i = 1; i + 1 < n; i += 2) {
            // With an odd corner count the last quad has one triangle left over, so its final
            // corner is repeated and the second triangle has no area. Five corners give quads from
            // i = 1 and i = 3, the latter with a[4] twice; eight corners give three full quads.
            const Vertex& last = i + 2 < n ? a[i + 2] : a[i + 1];
            vertices.insert(vertices.end(), {a[i], a[0], a[i + 1], last});
        }
    }
};

Painter::Painter() : _impl(std::make_unique<Impl>()) {
    gCurrent = this;
    if (!SDL_GL_GetCurrentContext()) {
        std::fprintf(stderr, "[Painter] no current GL context: nothing will be drawn\n");
        return;
    }
    if (!gl::load()) return;
    gl::newContextGeneration();
    const auto& f = gl::fn();
    unsigned vs = compile(gl::VERTEX_SHADER, kVertexShader);
    unsigned fs = compile(gl::FRAGMENT_SHADER, kFragmentShader);
    unsigned brightFs = compile(gl::FRAGMENT_SHADER, kBrightFragmentShader);
    Impl& m = *_impl;
    if (vs && fs && brightFs) {
        m.plain.id = link(vs, fs);
        m.bright.id = link(vs, brightFs);
    }
    for (unsigned shader : {vs, fs, brightFs})
        if (shader) f.DeleteShader(shader);
    if (!m.plain.id || !m.bright.id) {
        for (unsigned program : {m.plain.id, m.bright.id})
            if (program) f.DeleteProgram(program);
        return;
    }
    for (Impl::Program* program : {&m.plain, &m.bright}) {
        program->projection = f.GetUniformLocation(program->id, "uProjection");
        program->brightness = f.GetUniformLocation(program->id, "uBrightness");
    }

    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        uint16_t v = static_cast<uint16_t>(q * 4);
        uint16_t quad[6] = {v,
                            static_cast<uint16_t>(v + 1),
                            static_cast<uint16_t>(v + 2),
                            static_cast<uint16_t>(v + 1),
                            static_cast<uint16_t>(v + 3),
                            static_cast<uint16_t>(v + 2)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    f.GenBuffers(1, &m.vertexBuffer);
    f.GenBuffers(1, &m.indexBuffer);
    f.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    f.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(indices.size() * 2),
                 indices.data(), gl::STATIC_DRAW);
    m.white = std::make_shared<TextureBase>(BitmapData(1, 1, true, 0xFFFFFFFF), false);
    m.vertices.reserve(kMaxQuads * 4);
    m.ready = true;
}

Painter::~Painter() {
    Impl& m = *_impl;
    if (m.ready) {
        const auto& f = gl::fn();
        m.white.reset();
        f.DeleteBuffers(1, &m.vertexBuffer);
        f.DeleteBuffers(1, &m.indexBuffer);
        f.DeleteProgram(m.plain.id);
        f.DeleteProgram(m.bright.id);
    }
    if (gl::loaded()) gl::endContextGeneration();
    if (gCurrent == this) gCurrent = nullptr;
}

Painter* Painter::current() {
    return gCurrent;
}

bool Painter::ready() const {
    return _impl->ready;
}

void Painter::beginFrame(int framebufferWidth, int framebufferHeight, uint32_t clearRgb) {
    Impl& m = *_impl;
    _frame = {};
    m.uploadsAtStart = TextureBase::uploadCount();
    // Forgets the last frame's binding, so the first texture drawn in a frame counts as a bind.
    m.boundTexture = 0;
    m.batchOpen = false;
    // Quads left unflushed from before are dropped, not drawn, and unbalanced pushes from the last
    // frame are forgotten too. This part runs even when the painter isn't ready.
    m.vertices.clear();
    m.savedTargets.clear();
    m.states.clear();
    m.clips.clear();
    _state = {};
    m.target = {0, framebufferWidth, framebufferHeight, true};
    if (!m.ready) return;
    const auto& f = gl::fn();
    m.bindTarget();
    f.Disable(gl::DEPTH_TEST);
    f.Disable(gl::CULL_FACE);
    f.Disable(gl::STENCIL_TEST);
    f.Enable(gl::BLEND);
    f.ClearColor(((clearRgb >> 16) & 0xFF) / 255.0f, ((clearRgb >> 8) & 0xFF) / 255.0f,
                 (clearRgb & 0xFF) / 255.0f, 1.0f);
    f.Clear(gl::COLOR_BUFFER_BIT);
}

void Painter::renderStage(Stage& stage) {
    // A stage without size is skipped before its width and height are used as divisors below.
    if (!stage.visible || stage.stageWidth() <= 0 || stage.stageHeight() <= 0) return;
    pushState();
    Rectangle vp = stage.viewport();
    _state = {};
    // Scales stage units to the viewport first and then moves them. With a stage 800 wide in a
    // viewport 1600 wide at x = 100, a point at 10 lands on 10 * 2 + 100 = 120.
    _state.modelview =
        Matrix::scaling(vp.width / stage.stageWidth(), vp.height / stage.stageHeight())
            .then(Matrix::translation(vp.x, vp.y));
    _state.alpha = stage.alpha;
    if (stage.blendMode != BlendMode::Auto) _state.blendMode = stage.blendMode;
    if (stage.filter) _state.brightness = stage.filter->brightness;
    // Has to follow the new modelview, since pushClip transforms the rectangle with whatever state
    // is current.
    pushClip({0, 0, stage.stageWidth(), stage.stageHeight()});
    stage.render(*this);
    popClip();
    popState();
}

void Painter::beginPixelSpace() {
    // Draws what is queued, so the flush is counted under Layer. With the state reset and no clip
    // left, coordinates after this are target pixels. The stack of saved states stays as it is.
    flushFor(BatchBreak::Layer);
    _state = {};
    _impl->clips.clear();
}

void Painter::endFrame() {
    flushFor(BatchBreak::End);
    if (_impl->batchOpen) _frame.batches.pop_back();  // all of it clipped away
    _impl->batchOpen = false;
    // The software driver holds a frame's commands (and every vertex upload) until a flush,
    // and an offscreen surface's swap never makes one: memory would grow every frame.
    if (_impl->ready) gl::fn().Flush();
    _frame.drawn = true;
    // Taken after the flush above, so that the copy in _lastFrame includes the final batch's draw
    // call and bind.
    _frame.textureUploads = static_cast<int>(TextureBase::uploadCount() - _impl->uploadsAtStart);
    _lastFrame = _frame;
}

// Flushes the queued quads first, then blocks until the GPU has completed everything sent so far.
void Painter::finish() {
    flush();
    if (_impl->ready) gl::fn().Finish();
}

void Painter::pushState() {
    _impl->states.push_back(_state);
}

void Painter::popState() {
    // A pop without a matching push is ignored and leaves the current state standing.
    if (_impl->states.empty()) return;
    _state = _impl->states.back();
    _impl->states.pop_back();
}

void Painter::pushClip(const Rectangle& rect) {
    Impl& m = *_impl;
    // Clips are stored in target pixels as upright rectangles, so a later change of modelview
    // doesn't move them. Each is cut by the one beneath it, which lets drawQuad look at the top
    // entry alone. No flush is needed, because queued quads have already been cut.
    Rectangle r = _state.modelview.transformRect(rect);
    if (!m.clips.empty()) r = r.intersection(m.clips.back());
    m.clips.push_back(r);
}

void Painter::popClip() {
    Impl& m = *_impl;
    if (!m.clips.empty()) m.clips.pop_back();
}

void Painter::drawQuad(const Texture* texture, const Rectangle& rect, uint32_t colorRgb,
                       float alpha) {
    Impl& m = *_impl;
    if (!m.ready) return;
    float a = std::clamp(_state.alpha * alpha, 0.0f, 1.0f);
    if (a <= 0) return;
    Impl::Source source{rect};
    if (!(texture ? m.sourceOf(*this, *texture, source) : m.solidSource(source))) return;
    const BlendMode blend =
        _state.blendMode == BlendMode::Auto ? BlendMode::Normal : _state.blendMode;
    Impl::Cut cut;
    if (texture && texture->base()->isRenderTarget() &&
        !m.contentCut(_state.modelview, *texture, source, blend, cut))
        return;
    ++_frame.quads;  // as drawn, whether a clip cuts it into pieces or away
    m.joinBatch(*this, texture, source.name, blend, cut);
    m.pushQuad(_state.modelview, source, colorRgb, a);
    if (m.target.texture) m.addContent(_state.modelview, source, blend, cut);
}

void Painter::flush() {
    flushFor(BatchBreak::Explicit);
}

void Painter::flushFor(BatchBreak cause) {
    Impl& m = *_impl;
    if (m.vertices.empty()) return;
    if (!m.ready) {
        m.vertices.clear();
        return;
    }
    const auto& f = gl::fn();
    const Impl::Program& program = m.batchBrightness != 0 ? m.bright : m.plain;
    f.UseProgram(program.id);
    f.BindBuffer(gl::ARRAY_BUFFER, m.vertexBuffer);
    f.BufferData(gl::ARRAY_BUFFER, static_cast<gl::GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), gl::STREAM_DRAW);
    f.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    f.EnableVertexAttribArray(0);
    f.EnableVertexAttribArray(1);
    f.EnableVertexAttribArray(2);
    f.VertexAttribPointer(0, 2, gl::FLOAT, 0, sizeof(Vertex), reinterpret_cast<void*>(0));
    f.VertexAttribPointer(1, 2, gl::FLOAT, 0, sizeof(Vertex), reinterpret_cast<void*>(8));
    f.VertexAttribPointer(2, 4, gl::UNSIGNED_BYTE, 1, sizeof(Vertex), reinterpret_cast<void*>(16));
    float w = static_cast<float>(m.target.width), h = static_cast<float>(m.target.height);
    // The one place rows are flipped: the window is bottom-up, render textures top-down.
    if (m.target.flipY)
        f.Uniform4f(program.projection, 2 / w, -2 / h, -1, 1);
    else
        f.Uniform4f(program.projection, 2 / w, 2 / h, -1, -1);
    if (m.batchBrightness != 0) f.Uniform1f(program.brightness, m.batchBrightness);
    f.ActiveTexture(gl::TEXTURE0);
    if (m.batchTexture != m.boundTexture) ++_frame.textureBinds;
    m.boundTexture = m.batchTexture;
    f.BindTexture(gl::TEXTURE_2D, m.batchTexture);
    gl::GLenum src = gl::ONE, dst = gl::ONE_MINUS_SRC_ALPHA;
    blendFactors(m.batchBlend, src, dst);
    f.Enable(gl::BLEND);
    f.BlendFunc(src, dst);
    const Impl::Cut& cut = m.batchCut;
    if (cut.on) {
        f.Enable(gl::SCISSOR_TEST);
        f.Scissor(cut.left, m.target.flipY ? m.target.height - cut.bottom : cut.top,
                  cut.right - cut.left, cut.bottom - cut.top);
    }
    f.DrawElements(gl::TRIANGLES, static_cast<gl::GLsizei>(m.vertices.size() / 4 * 6),
                   gl::UNSIGNED_SHORT, nullptr);
    // Off again at once: clears and whoever else draws expect the whole target.
    if (cut.on) f.Disable(gl::SCISSOR_TEST);
    ++_frame.drawCalls;
    ++_frame.ended[static_cast<std::size_t>(cause)];
    if (!_frame.batches.empty()) _frame.batches.back().ended = cause;
    m.batchOpen = false;
    m.vertices.clear();
}

void Painter::drawObject(DisplayObject& object, const Matrix* matrix, float alpha,
                         BlendMode blendMode) {
    if (!object.visible) return;
    float a = object.alpha * alpha;
    if (a <= 0) return;
    pushState();
    _state.modelview = (matrix ? *matrix : object.transformationMatrix()).then(_state.modelview);
    _state.alpha *= a;
    if (!object.name.empty()) _state.object = &object.name.str();
    BlendMode mode = blendMode != BlendMode::Auto ? blendMode : object.blendMode;
    if (mode != BlendMode::Auto) _state.blendMode = mode;
    if (object.filter)
        _state.brightness = std::clamp(_state.brightness + object.filter->brightness, -1.0f, 1.0f);
    object.render(*this);
    popState();
}

void Painter::drawObjectOnce(DisplayObject& object, const Matrix* matrix, float alpha,
                             BlendMode blendMode) {
    Impl& m = *_impl;
    // Inside either walk of an outer call the object is drawn plainly, so the outer call's list
    // and flag remain in force and aren't reset early.
    if (!m.ready || m.wanted || m.partsOnly) {
        drawObject(object, matrix, alpha, blendMode);
        return;
    }
    // A walk that draws nothing finds the parts of each texture that the picture shows, so
    // that pictures not on the GPU yet send only those.
    std::map<TextureBase*, Rectangle> wanted;
    m.wanted = &wanted;
    drawObject(object, matrix, alpha, blendMode);
    m.wanted = nullptr;
    // The union of parts is requested before anything is drawn, so the quads of the second walk
    // ask for areas already covered. Both walks leave out the same quads only if render() does the
    // same thing twice, since it runs once in each.
    for (auto& [base, area] : wanted) base->glTexture(area);
    m.partsOnly = true;
    drawObject(object, matrix, alpha, blendMode);
    m.partsOnly = false;
}

void Painter::beginRenderTarget(RenderTexture& target) {
    flushFor(BatchBreak::Target);
    Impl& m = *_impl;
    m.savedTargets.push_back({m.target, _state, std::move(m.states), std::move(m.clips)});
    m.states.clear();
    m.clips.clear();
    TextureBase* base = target.base();
    unsigned fbo = m.ready && base ? base->glFramebuffer() : 0;
    m.target = {fbo, base ? base->width() : 1, base ? base->height() : 1, false, base};
    _state = {};
    _state.modelview = Matrix::scaling(target.scale(), target.scale());
    if (m.ready && fbo) m.bindTarget();
}

void Painter::endRenderTarget() {
    flushFor(BatchBreak::Target);
    Impl& m = *_impl;
    // An end without a matching begin only flushes and leaves the current target in place.
    if (m.savedTargets.empty()) return;
    Impl::Saved saved = std::move(m.savedTargets.back());
    m.savedTargets.pop_back();
    m.target = saved.target;
    _state = saved.state;
    m.states = std::move(saved.states);
    m.clips = std::move(saved.clips);
    if (m.ready) m.bindTarget();
}

void Painter::clearTarget(uint32_t argb) {
    flush();
    if (!_impl->ready) return;
    const auto& f = gl::fn();
    float a = (argb >> 24) / 255.0f;
    if (TextureBase* t = _impl->target.texture)
        t->setContent((argb >> 24) == 0 ? Rectangle{}
                                        : Rectangle{0, 0, static_cast<float>(t->width()),
                                                    static_cast<float>(t->height())});
    f.ClearColor(((argb >> 16) & 0xFF) / 255.0f * a, ((argb >> 8) & 0xFF) / 255.0f * a,
                 (argb & 0xFF) / 255.0f * a, a);
    f.Clear(gl::COLOR_BUFFER_BIT);
}

BitmapData Painter::drawToBitmap(DisplayObject& object, int width, int height, uint32_t clearArgb,
                                 bool opaque) {
    if (width <= 0 || height <= 0) return {};
    RenderTexture canvas(width, height);
    beginRenderTarget(canvas);
    clearTarget(clearArgb);
    drawObjectOnce(object);
    endRenderTarget();
    return readRenderTexture(canvas, opaque);
}

namespace {
// RGBA bytes as read, in place, to straight ARGB words (`forced` ORed in). Eight pixels that are
// all opaque or all empty, nearly all of a picture, only swap red and blue or become empty.
void toArgb(uint32_t* px, size_t n, uint32_t forced) {
    const auto& table = unpremultiplyTable();
    auto* bytes = reinterpret_cast<const uint8_t*>(px);
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr size_t kRun = 8;
        for (; i + kRun <= n; i += kRun) {
            uint32_t* p = px + i;  // ABGR as words
            uint32_t all = ~0u, any = 0;
            for (size_t k = 0; k < kRun; ++k) all &= p[k], any |= p[k];
            if ((all >> 24) == 0xFF) {
                for (size_t k = 0; k < kRun; ++k)
                    p[k] = (p[k] & 0xFF00FF00u) | ((p[k] & 0xFFu) << 16) | ((p[k] >> 16) & 0xFFu);
            } else if ((any >> 24) == 0) {
                for (size_t k = 0; k < kRun; ++k) p[k] = forced;
            } else {
                for (size_t k = 0; k < kRun; ++k)
                    p[k] = unpremultiplied(bytes + (i + k) * 4, table) | forced;
            }
        }
    }
    for (; i < n; ++i) px[i] = unpremultiplied(bytes + i * 4, table) | forced;
}

// Rows [first, first + rows) of the bound framebuffer (top-down, unless `bottomUp`) as
// straight ARGB; the picture's other rows stay transparent (or black, `opaque`).
BitmapData readPixels(int width, int height, bool bottomUp, bool opaque, int first, int rows) {
    // Read straight into the picture's own pixels and turned into ARGB in place: a capture
    // holds no second copy of itself.
    BitmapData out(width, height, !opaque, 0);
    if (rows <= 0) return out;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    uint32_t* px = out.pixels().data() + static_cast<size_t>(first) * width;
    auto* bytes = reinterpret_cast<uint8_t*>(px);
    const auto& f = gl::fn();
    f.PixelStorei(gl::PACK_ALIGNMENT, 1);
    f.ReadPixels(0, first, width, rows, gl::RGBA, gl::UNSIGNED_BYTE, bytes);
    if (bottomUp)
        for (int y = 0; y < rows / 2; ++y)
            std::swap_ranges(bytes + y * rowBytes, bytes + (y + 1) * rowBytes,
                             bytes + (rows - 1 - y) * rowBytes);
    toArgb(px, static_cast<size_t>(rows) * width, opaque ? 0xFF000000u : 0);
    out.touch();
    return out;
}
}  // namespace

BitmapData Painter::readRenderTexture(RenderTexture& texture, bool opaque) {
    flush();
    Impl& m = *_impl;
    TextureBase* base = texture.base();
    if (!m.ready || !base) return {};
    unsigned fbo = base->glFramebuffer();
    if (!fbo) return {};
    gl::fn().BindFramebuffer(gl::FRAMEBUFFER, fbo);
    // Rows outside what it may hold are transparent: no need to read them.
    const Rectangle& content = base->content();
    const int first = std::clamp(static_cast<int>(std::floor(content.y)), 0, base->height());
    const int last =
        std::clamp(static_cast<int>(std::ceil(content.bottom())), first, base->height());
    BitmapData out = readPixels(base->width(), base->height(), false, opaque, first,
                                content.isEmpty() ? 0 : last - first);
    m.bindTarget();
    return out;
}

BitmapData Painter::readFramebuffer(int width, int height) {
    flush();
    Impl& m = *_impl;
    if (!m.ready || width <= 0 || height <= 0) return {};
    gl::fn().BindFramebuffer(gl::FRAMEBUFFER, 0);
    BitmapData out = readPixels(width, height, true, false, 0, height);
    m.bindTarget();
    return out;
}

}  // namespace eng
