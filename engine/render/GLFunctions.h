/*
 * Declares the GL types, constants and function table that the renderer calls through, together
 * with a generation number for the context behind them. One macro lists the functions; the table's
 * members and the loader's lookups are both expanded from it, so the two can't drift apart. A
 * painter loads the table with its context current, starts a new generation, and ends that
 * generation when it goes. Code that holds GPU names compares its remembered generation with
 * contextAlive() before it touches them.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The GLES2-subset entry points the renderer uses, loaded through SDL_GL_GetProcAddress. Types and
// constants are declared here so that nothing else includes a GL header.
namespace eng::gl {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLfloat = float;
using GLchar = char;
using GLubyte = unsigned char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// Blend factors: ZERO drops a term of the blend sum and ONE keeps it unscaled.
constexpr GLenum ZERO = 0, ONE = 1;
constexpr GLenum TRIANGLES = 0x0004;
// More blend factors. The colour factors work per channel, while ONE_MINUS_SRC_ALPHA scales the
// three colours and alpha alike.
constexpr GLenum SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301, ONE_MINUS_SRC_ALPHA = 0x0303,
                 DST_COLOR = 0x0306;
// Switches for Enable and Disable. They are context state, so one left on affects later draws
// until something turns it off; SCISSOR_TEST limits Clear as well.
constexpr GLenum CULL_FACE = 0x0B44, DEPTH_TEST = 0x0B71, STENCIL_TEST = 0x0B90, BLEND = 0x0BE2,
                 SCISSOR_TEST = 0x0C11;
// PixelStorei names for the byte alignment of rows in client memory, UNPACK for uploads and PACK
// for reads. GL starts with 4, which pads rows whose byte length isn't a multiple of 4.
constexpr GLenum UNPACK_ALIGNMENT = 0x0CF5, PACK_ALIGNMENT = 0x0D05;
constexpr GLenum TEXTURE_2D = 0x0DE1;
// Component types. UNSIGNED_SHORT is the index type handed to DrawElements, so one draw can
// address vertices 0 to 65535.
constexpr GLenum UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT = 0x1403, FLOAT = 0x1406;
constexpr GLenum RGBA = 0x1908;
constexpr GLenum VERSION = 0x1F02;
// LINEAR_MIPMAP_LINEAR is valid as a minifying filter only, and a texture using it samples
// correctly only once its mip levels exist.
constexpr GLenum NEAREST = 0x2600, LINEAR = 0x2601, LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr GLenum TEXTURE_MAG_FILTER = 0x2800, TEXTURE_MIN_FILTER = 0x2801, TEXTURE_WRAP_S = 0x2802,
                 TEXTURE_WRAP_T = 0x2803;
// A bit for Clear's mask rather than an enum value, hence the different type.
constexpr GLbitfield COLOR_BUFFER_BIT = 0x4000;
// Stops sampling at the edge texel. Core GLES2 needs this wrap mode for textures whose sides
// aren't powers of two.
constexpr GLenum CLAMP_TO_EDGE = 0x812F;
// The first texture unit. A sampler uniform takes the unit's index, 0 here, and not this constant.
constexpr GLenum TEXTURE0 = 0x84C0;
constexpr GLenum ARRAY_BUFFER = 0x8892, ELEMENT_ARRAY_BUFFER = 0x8893;
// Usage hints for BufferData: STREAM_DRAW for data written once and drawn a few times, STATIC_DRAW
// for data that is kept and drawn many times.
constexpr GLenum STREAM_DRAW = 0x88E0, STATIC_DRAW = 0x88E4;
constexpr GLenum FRAGMENT_SHADER = 0x8B30, VERTEX_SHADER = 0x8B31;
// Parameter names for GetShaderiv and GetProgramiv; the answer is written to the pointer as zero
// for failure and non-zero for success.
constexpr GLenum COMPILE_STATUS = 0x8B81, LINK_STATUS = 0x8B82;
// FRAMEBUFFER_COMPLETE is the value CheckFramebufferStatus returns on success, so it has to be
// compared for equality and not tested as a boolean.
constexpr GLenum FRAMEBUFFER_BINDING = 0x8CA6, FRAMEBUFFER_COMPLETE = 0x8CD5,
                 COLOR_ATTACHMENT0 = 0x8CE0, FRAMEBUFFER = 0x8D40;

// Each entry gives the return type, the name without its "gl" prefix and the parenthesised
// arguments. X(void, Flush, ()) becomes a member Flush of type void(*)() and a lookup of
// "glFlush". An entry added here is required from then on: load() fails on any context that
// doesn't offer it.
#define LUMO_GL_FUNCTIONS(X)                                                                      \
    X(const GLubyte*, GetString, (GLenum name))                                                   \
    X(GLenum, GetError, ())                                                                       \
    X(void, GetIntegerv, (GLenum pname, GLint * data))                                            \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                   \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                    \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                             \
    X(void, Clear, (GLbitfield mask))                                                             \
    X(void, Finish, ())                                                                           \
    X(void, Flush, ())                                                                            \
    X(void, Enable, (GLenum cap))                                                                 \
    X(void, Disable, (GLenum cap))                                                                \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor))                                          \
    X(void, PixelStorei, (GLenum pname, GLint param))                                             \
    X(void, ReadPixels,                                                                           \
      (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels))         \
    X(void, GenTextures, (GLsizei n, GLuint * textures))                                          \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                  \
    X(void, BindTexture, (GLenum target, GLuint texture))                                         \
    X(void, ActiveTexture, (GLenum texture))                                                      \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                            \
    X(void, TexImage2D,                                                                           \
      (GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h, GLint border,      \
       GLenum format, GLenum type, const void* pixels))                                           \
    X(void, TexSubImage2D,                                                                        \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,         \
       GLenum type, const void* pixels))                                                          \
    X(void, GenerateMipmap, (GLenum target))                                                      \
    X(GLuint, CreateShader, (GLenum type))                                                        \
    X(void, ShaderSource,                                                                         \
      (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length))           \
    X(void, CompileShader, (GLuint shader))                                                       \
    X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params))                           \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * log))   \
    X(void, DeleteShader, (GLuint shader))                                                        \
    X(GLuint, CreateProgram, ())                                                                  \
    X(void, AttachShader, (GLuint program, GLuint shader))                                        \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name))               \
    X(void, LinkProgram, (GLuint program))                                                        \
    X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params))                         \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * log)) \
    X(void, UseProgram, (GLuint program))                                                         \
    X(void, DeleteProgram, (GLuint program))                                                      \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                            \
    X(void, Uniform1i, (GLint location, GLint v0))                                                \
    X(void, Uniform1f, (GLint location, GLfloat v0))                                              \
    X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))          \
    X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                            \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                    \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                           \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))         \
    X(void, EnableVertexAttribArray, (GLuint index))                                              \
    X(void, VertexAttribPointer,                                                                  \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,               \
       const void* pointer))                                                                      \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))         \
    X(void, GenFramebuffers, (GLsizei n, GLuint * framebuffers))                                  \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                          \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                 \
    X(void, FramebufferTexture2D,                                                                 \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))          \
    X(GLenum, CheckFramebufferStatus, (GLenum target))

// One pointer per listed function, null until load() copies a complete set in.
struct Functions {
#define LUMO_GL_MEMBER(ret, name, args) ret(*name) args = nullptr;
    LUMO_GL_FUNCTIONS(LUMO_GL_MEMBER)
#undef LUMO_GL_MEMBER
};

// Loads the entry points from the current context; false (and a logged name) when one is missing.
bool load();
// True once load() succeeded.
bool loaded();
// Returns a reference to the shared table. A later load() overwrites that table in place, so a
// held reference sees the new pointers, while a pointer copied out of it would stay old.
const Functions& fn();
// True for a GL ES context (GLSL "#version 100"), false for desktop GL ("#version 120").
bool isEs();

// Bumped whenever a new painter (a new context) starts, so GPU objects made in an older context
// are made again instead of used or deleted in the wrong one.
uint64_t contextGeneration();
// Raises the number and marks it alive. Counting begins at 0 and the first painter gets 1, so an
// object stamped 0 never passes contextAlive().
void newContextGeneration();
// The generation whose context is current and alive (0 when none).
bool contextAlive(uint64_t generation);
// Lowers the alive flag but keeps the number: with generation 3 running, contextAlive(3) turns
// false at once, and the next painter gets 4.
void endContextGeneration();

}  // namespace eng::gl
