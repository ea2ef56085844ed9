/*
 * Draws the engine's triangles with OpenGL ES 2, joining consecutive draws of one texture and
 * blend into a batch. Draw calls only append; the batch goes to GL when the texture or blend
 * changes, when it would grow too big, when a clip is pushed or popped, and when the frame ends. A
 * texture is uploaded the first time a batch needs it, and the upload stays in the texture's
 * backend slot, marked with this renderer's life token. Upload, shader and blend factors all work
 * on premultiplied colour and have to change together. The GL context must be current throughout.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/RenderTexture.h"

namespace eng::gles {

namespace {

// Fixed attribute locations, shared by linkProgram, which binds them, and by beginFrame and flush,
// which use them without a lookup.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;
constexpr size_t kMaxBatchVertices = 65536;  // what 16-bit indices can reach

const char* const kVertexShader = R"(#version 100
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_canvasToClip;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_canvasToClip * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texels are premultiplied, vertex colours straight: the product is premultiplied.
const char* const kFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
uniform float u_straight;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
    if (u_straight > 0.5) c.rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    gl_FragColor = c;
}
)";

// A texture's upload, hung on the texture's backend slot.
struct TextureUpload {
    GLuint name = 0;
    // Watches the life token of the renderer that made the upload, without keeping it alive.
    std::weak_ptr<int> owner;
};

struct TextureUploadDeleter {
    void operator()(TextureUpload* upload) const {
        // A GL name has meaning only in its own context. With the renderer gone the same number
        // might belong to another texture, so only the record is freed.
        if (!upload->owner.expired()) glDeleteTextures(1, &upload->name);
        delete upload;
    }
};

// Returns 0 on failure and puts GL's log in error, which must not be null here.
GLuint compileShader(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram(GLuint vertex, GLuint fragment, std::string* error) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at linking, so they have to be bound before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    *error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

std::vector<uint8_t> premultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba);
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned a = out[i + 3];
        // Adding 127 rounds to the nearest value: 101 at alpha 128 gives (12928 + 127) / 255 = 51,
        // where plain division would give 50. Alpha 255 leaves the colour unchanged.
        for (size_t k = 0; k < 3; ++k) out[i + k] = static_cast<uint8_t>((out[i + k] * a + 127) / 255);
    }
    return out;
}

GLuint makeTexture(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top first, so v = 0 (texture t = 0) is the picture's top row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter needs mipmaps, and none are made here. ES 2 also samples sizes
    // that are not powers of two only with a filter like this and clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Canvas points to clip space through the frame: column-major 4x4.
void canvasToClip(const AffineTransform& t, int width, int height, GLfloat m[16]) {
    // Clip space is 2 wide and starts at -1: in a frame 800 pixels wide, x = 0 maps to -1, 400 to
    // 0 and 800 to 1.
    float sx = 2.0f / static_cast<float>(width);
    float sy = 2.0f / static_cast<float>(height);
    // Each group of four is a column of the matrix, so the translation stands in the last one.
    const GLfloat values[16] = {t.a * sx, t.b * sy, 0, 0, t.c * sx,      t.d * sy,      0, 0,
                                0,        0,        1, 0, t.tx * sx - 1, t.ty * sy - 1, 0, 1};
    std::copy(values, values + 16, m);
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(std::string* error) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    // init writes its reason here, so the caller may pass null. On failure the unique_ptr destroys
    // the renderer and with it the GL objects made so far.
    std::string reason;
    if (!renderer->init(&reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return renderer;
}

bool GlesRenderer::init(std::string* error) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertex) return false;
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = linkProgram(vertex, fragment, error);
    // GL keeps an attached shader until its program is deleted, so both can be released here
    // whether or not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!program_) return false;
    canvasToClipLocation_ = glGetUniformLocation(program_, "u_canvasToClip");
    straightLocation_ = glGetUniformLocation(program_, "u_straight");
    glUseProgram(program_);
    // The sampler's texture unit is kept in the program, so setting it once is enough.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // White times the vertex colour is the vertex colour, so untextured triangles use the same
    // shader and batch path.
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeTexture(1, 1, white);
    return true;
}

GlesRenderer::~GlesRenderer() {
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

void GlesRenderer::beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                              const Color4F& clear) {
    // At least 1, because canvasToClip divides by both sizes.
    frameWidth_ = std::max(1, frameWidth);
    frameHeight_ = std::max(1, frameHeight);
    drawCalls_ = 0;
    // A batch left over from a frame that was not ended is dropped, not drawn into this one.
    batch_ = Batch{};
    clips_.reset(canvasToFrame);

    glViewport(0, 0, frameWidth_, frameHeight_);
    // The scissor test limits glClear too, so it has to be off before the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program_);
    GLfloat m[16];
    canvasToClip(canvasToFrame, frameWidth_, frameHeight_, m);
    glUniformMatrix4fv(canvasToClipLocation_, 1, GL_FALSE, m);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The program, buffers and attribute arrays set up here stay bound for the whole frame; flush
    // relies on them and does not bind them again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlesRenderer::drawTriangles(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                                 size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    // A 16-bit index cannot name a vertex beyond this count, so the cut loses no triangle.
    vertexCount = std::min(vertexCount, kMaxBatchVertices);
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    GlBlend glBlend = toGlBlend(blend);
    bool sameState = batch_.texture == texture && batch_.blend == glBlend;
    // Only neighbouring draws are joined, which keeps the drawing order that blending depends on.
    if (!sameState || batch_.vertices.size() + vertexCount > kMaxBatchVertices) {
        // Has to run before the new texture and blend are stored, since flush draws with those
        // held in the batch.
        flush();
        batch_.texture = texture;
        batch_.blend = glBlend;
    }
    // Incoming indices count from the caller's first vertex: with 8 vertices already batched,
    // index 2 becomes 10. The size test above keeps the sum within 16 bits.
    size_t base = batch_.vertices.size();
    batch_.vertices.insert(batch_.vertices.end(), vertices, vertices + vertexCount);
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        // A triangle naming a corner it was not given is dropped.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
            continue;
        for (size_t k = 0; k < 3; ++k) batch_.indices.push_back(static_cast<uint16_t>(base + indices[i + k]));
    }
}

void GlesRenderer::pushClip(const Rect& canvasRect) {
    // Triangles already batched belong under the old clip, so they go out before the scissor
    // changes.
    flush();
    clips_.push(canvasRect);
    applyScissor();
}

void GlesRenderer::popClip() {
    flush();
    clips_.pop();
    applyScissor();
}

void GlesRenderer::endFrame() {
    flush();
    // A clip still on the stack would otherwise go on limiting GL work done after the frame.
    glDisable(GL_SCISSOR_TEST);
}

// Returns the frame as RGBA rows, top first. It does not flush, so triangles still in the batch
// are missing until endFrame.
std::vector<uint8_t> GlesRenderer::readFrame() const {
    size_t row = static_cast<size_t>(frameWidth_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(frameHeight_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < frameHeight_; ++y) {
        // GL delivers the bottom row first: with a height of 3, output row 0 comes from row 2.
        std::copy_n(
            bottomUp.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(frameHeight_ - 1 - y)), row,
            topDown.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    return topDown;
}

void GlesRenderer::flush() {
    // Vertices can be left without indices when every triangle of a draw was dropped; they are
    // cleared so that they do not use up the next batch.
    if (batch_.indices.empty()) {
        batch_.vertices.clear();
        return;
    }
    GLuint name = textureFor(batch_.texture);
    // Name 0 means the texture's pixels do not fit its size; the batch is then discarded and not
    // counted as a draw call.
    if (name) {
        glBindTexture(GL_TEXTURE_2D, name);
        applyBlend(batch_.blend);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(RenderVertex)),
                     batch_.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(uint16_t)), batch_.indices.data(),
                     GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
        // With a vertex buffer bound, the pointer arguments are byte offsets into it, so these
        // calls follow the layout of RenderVertex.
        glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RenderVertex, position)));
        glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RenderVertex, u)));
        // Normalised, so bytes 0..255 reach the shader as 0..1.
        glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(RenderVertex, color)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    batch_.vertices.clear();
    batch_.indices.clear();
}

unsigned GlesRenderer::textureFor(const RenderTexture* texture) {
    if (!texture) return whiteTexture_;
    const std::shared_ptr<void>& slot = texture->backendSlot();
    // The slot is an untyped pointer; finding this deleter type in it proves that it holds a
    // TextureUpload before the cast.
    if (slot && std::get_deleter<TextureUploadDeleter>(slot)) {
        const auto* existing = static_cast<const TextureUpload*>(slot.get());
        // An upload made by another renderer, living or gone, does not match the token and is
        // replaced by a new one.
        if (existing->owner.lock() == lifeToken_) return existing->name;
    }
    return upload(*texture);
}

unsigned GlesRenderer::upload(const RenderTexture& texture) {
    int width = texture.getPixelsWide();
    int height = texture.getPixelsHigh();
    const std::vector<uint8_t>& pixels = texture.getPixels();
    // A texture without its pixels draws nothing.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return 0;
    std::vector<uint8_t> rgba = premultiplied(pixels);
    auto* uploaded = new TextureUpload{makeTexture(width, height, rgba.data()), lifeToken_};
    // The slot takes ownership, and an upload it held before is released through its own deleter.
    texture.setBackendSlot(std::shared_ptr<TextureUpload>(uploaded, TextureUploadDeleter{}));
    return uploaded->name;
}

void GlesRenderer::applyBlend(const GlBlend& blend) {
    // Alpha adds up as coverage whatever the colour factors are: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(blend.srcRgb, blend.dstRgb, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(straightLocation_, blend.straightOutput ? 1.0f : 0.0f);
}

void GlesRenderer::applyScissor() {
    std::optional<PixelRect> box = clips_.top();
    // No box means no clipping, while a box of size 0 keeps the test on and lets nothing through.
    if (!box) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(box->x, box->y, box->width, box->height);
}

}  // namespace eng::gles
