/*
 * Turns triangle calls into OpenGL ES 2.0 draws, gathering them in memory so that neighbours of
 * one draw state go out together. beginFrame clears the frame, gives both programs the canvas
 * mapping and resets the batch, the clips and the record of applied GL state. drawTriangles
 * appends to the batch; flush sends it when the state changes, when the batch would grow too
 * large, before a clip changes and at endFrame. Textures are uploaded by the first flush that
 * needs them and kept in their own backend slot. Drawing relies on the buffer bindings and
 * attribute arrays that beginFrame sets up.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/render/DrawState.h"
#include "engine/render/RenderTexture.h"

namespace eng::gles {

namespace {

// linkProgram binds these locations in both programs, so the arrays enabled once in beginFrame
// serve whichever program a flush picks.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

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
// One program gives it as it is; the other gives it back straight, for blend
// functions whose source factor GL applies itself (GlBlend).
const char* const kPremultipliedFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// Divides the alpha back out: a product of (0.5, 0.25, 0, 0.5) leaves as (1, 0.5, 0, 0.5). Zero
// alpha has no colour to recover and gives black instead of dividing by zero.
const char* const kStraightFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
    gl_FragColor = vec4(c.a > 0.0 ? c.rgb / c.a : vec3(0.0), c.a);
}
)";

// A texture's upload, hung on the texture's backend slot.
struct TextureUpload {
    GLuint name = 0;
    // Watches the uploading renderer's lifeToken_; it expires when that renderer is destroyed.
    std::weak_ptr<int> owner;
};

// Runs when the last holder of the slot lets go, and deletes the GL name only while its renderer
// lives. The type also serves as a mark: textureFor recognises its own uploads by this deleter.
struct TextureUploadDeleter {
    void operator()(TextureUpload* upload) const {
        if (!upload->owner.expired()) glDeleteTextures(1, &upload->name);
        delete upload;
    }
};

// Returns a shader the caller must delete, or 0 with the GL log, cut to 511 characters, in *error,
// which must not be null.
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
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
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

// Every colour byte of a pixel times its alpha, the last byte.
void premultiply(std::vector<uint8_t>& pixels, size_t step) {
    // A pixel cut short at the end of the vector is left alone. Adding 127 rounds to nearest: 200
    // at alpha 127 gives (25400 + 127) / 255 = 100, where plain division gives 99.
    for (size_t i = 0; i + step <= pixels.size(); i += step) {
        const unsigned a = pixels[i + step - 1];
        if (a == 255) continue;
        for (size_t k = 0; k + 1 < step; ++k)
            pixels[i + k] = static_cast<uint8_t>((pixels[i + k] * a + 127) / 255);
    }
}

// Grey and alpha go up as luminance and alpha: sampled as (L, L, L, A), the same as
// the RGBA picture would be, at half its size.
GLuint makeTexture(int width, int height, const uint8_t* pixels, PixelLayout layout = PixelLayout::Rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed without padding. Under GL's default alignment of 4, a grey-alpha row 3
    // pixels wide (6 bytes) would be read as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top first, so v = 0 (texture t = 0) is the picture's top row.
    const GLenum format = layout == PixelLayout::GreyAlpha ? GL_LUMINANCE_ALPHA : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // There are no mipmaps, and GL's default minifying filter needs them; without this the texture
    // would be incomplete and sample as black. ES 2.0 likewise requires edge clamping for sizes
    // that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Canvas points to clip space through the frame: column-major 4x4.
void canvasToClip(const AffineTransform& t, int width, int height, GLfloat m[16]) {
    // Clip space runs from -1 to 1 across the frame. At width 800, sx is 0.0025, so frame x = 0,
    // 400 and 800 land on -1, 0 and 1.
    float sx = 2.0f / static_cast<float>(width);
    float sy = 2.0f / static_cast<float>(height);
    const GLfloat values[16] = {t.a * sx, t.b * sy, 0, 0, t.c * sx,      t.d * sy,      0, 0,
                                0,        0,        1, 0, t.tx * sx - 1, t.ty * sy - 1, 0, 1};
    std::copy(values, values + 16, m);
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(std::string* error) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    std::string reason;
    // On failure the unique_ptr destroys the half-made renderer, whose destructor frees what init
    // had already created.
    if (!renderer->init(&reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return renderer;
}

bool GlesRenderer::init(std::string* error) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertex) return false;
    // applyState picks a program by this order: 0 premultiplied, 1 straight.
    const char* const fragments[kProgramCount] = {kPremultipliedFragmentShader, kStraightFragmentShader};
    bool made = true;
    for (size_t i = 0; i < kProgramCount && made; ++i) {
        GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragments[i], error);
        made = fragment != 0;
        if (!made) break;
        programs_[i].name = linkProgram(vertex, fragment, error);
        // A linked program keeps its attached shaders alive; GL frees them with the program. The
        // vertex shader is shared, so it goes only after the loop.
        glDeleteShader(fragment);
        made = programs_[i].name != 0;
        if (!made) break;
        programs_[i].canvasToClip = glGetUniformLocation(programs_[i].name, "u_canvasToClip");
        // glUniform1i writes to the program in use, so it must be selected first. Sampler unit 0
        // matches the GL_TEXTURE0 made active in beginFrame.
        glUseProgram(programs_[i].name);
        glUniform1i(glGetUniformLocation(programs_[i].name, "u_texture"), 0);
    }
    glDeleteShader(vertex);
    if (!made) return false;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Untextured triangles sample this one white pixel, which leaves the vertex colour unchanged,
    // so they need no shader of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = makeTexture(1, 1, white);
    return true;
}

GlesRenderer::~GlesRenderer() {
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    for (const Program& program : programs_)
        if (program.name) glDeleteProgram(program.name);
}

void GlesRenderer::beginFrame(int frameWidth, int frameHeight, const AffineTransform& canvasToFrame,
                              const Color4F& clear) {
    // At least 1, because canvasToClip divides by both sizes.
    frameWidth_ = std::max(1, frameWidth);
    frameHeight_ = std::max(1, frameHeight);
    drawCalls_ = 0;
    batch_ = Batch{};
    clips_.reset(canvasToFrame);

    glViewport(0, 0, frameWidth_, frameHeight_);
    // The scissor test also limits glClear, so it must be off for the whole frame to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);

    GLfloat m[16];
    canvasToClip(canvasToFrame, frameWidth_, frameHeight_, m);
    // Uniform values belong to a program, so each one needs its own copy of the matrix.
    for (const Program& program : programs_) {
        glUseProgram(program.name);
        glUniformMatrix4fv(program.canvasToClip, 1, GL_FALSE, m);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The fresh record says blending is on, which the glEnable above makes true, and leaves
    // program and blend function unknown, so the first flush sets them.
    applied_ = Applied{};
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlesRenderer::drawTriangles(const RenderTexture* texture, BlendFunc blend, const RenderVertex* vertices,
                                 size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    vertexCount = std::min(vertexCount, kMaxDrawVertices);
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    const DrawState state = drawStateOf(texture, blend, vertices, vertexCount);
    // A flush empties the batch, so base below becomes 0. The limit also guards the indices: base
    // plus index is narrowed to 16 bits, which holds only while kMaxDrawVertices is at most 65536.
    if (batch_.state != state || batch_.vertices.size() + vertexCount > kMaxDrawVertices) {
        flush();
        batch_.state = state;
    }
    size_t base = batch_.vertices.size();
    batch_.vertices.insert(batch_.vertices.end(), vertices, vertices + vertexCount);
    if (texture) mapToStorage(*texture, batch_.vertices.data() + base, vertexCount);
    // Indices are shifted to where this call's vertices start: with base 4, the triangle 0, 1, 2
    // is stored as 4, 5, 6. One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        // A triangle naming a corner it was not given is dropped.
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
            continue;
        for (size_t k = 0; k < 3; ++k) batch_.indices.push_back(static_cast<uint16_t>(base + indices[i + k]));
    }
}

void GlesRenderer::pushClip(const Rect& canvasRect) {
    // The scissor box applies when GL draws, so triangles already batched must go out under the
    // old clip first. popClip flushes for the same reason.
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
    glDisable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GlesRenderer::readFrame() const {
    size_t row = static_cast<size_t>(frameWidth_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(frameHeight_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL returns the bottom row first, so the rows are reversed: at height 3, output row 0 comes
    // from row 2.
    for (int y = 0; y < frameHeight_; ++y) {
        std::copy_n(
            bottomUp.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(frameHeight_ - 1 - y)), row,
            topDown.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    return topDown;
}

void GlesRenderer::flush() {
    // Vertices can be present without indices when every triangle of a call was dropped.
    if (batch_.indices.empty()) {
        batch_.vertices.clear();
        return;
    }
    // Looked up before binding, since an upload binds its new texture itself. A result of 0 means
    // nothing can be drawn, and the batch is discarded.
    GLuint name = textureFor(batch_.state.storage);
    if (name) {
        glBindTexture(GL_TEXTURE_2D, name);
        applyState(batch_.state);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(RenderVertex)),
                     batch_.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(uint16_t)), batch_.indices.data(),
                     GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
        // With a buffer bound, the pointer arguments are byte offsets into it. Colour bytes are
        // normalised, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RenderVertex, position)));
        glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(RenderVertex, u)));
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
    // The deleter check comes before the cast: a slot filled with some other kind of object is not
    // read as a TextureUpload.
    if (slot && std::get_deleter<TextureUploadDeleter>(slot)) {
        const auto* existing = static_cast<const TextureUpload*>(slot.get());
        if (existing->owner.lock() == lifeToken_) return existing->name;
    }
    return upload(*texture);
}

unsigned GlesRenderer::upload(const RenderTexture& texture) {
    int width = texture.getPixelsWide();
    int height = texture.getPixelsHigh();
    const PixelLayout layout = texture.pixelLayout();
    const size_t step = bytesPerPixel(layout);
    std::vector<uint8_t> pixels = texture.pixelsForUpload();
    // A texture without its pixels draws nothing.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * step)
        return 0;
    // Done before upload so that linear filtering mixes premultiplied texels, as the shaders
    // expect.
    premultiply(pixels, step);
    auto* uploaded = new TextureUpload{makeTexture(width, height, pixels.data(), layout), lifeToken_};
    texture.setBackendSlot(std::shared_ptr<TextureUpload>(uploaded, TextureUploadDeleter{}));
    // Reading through the raw pointer relies on the slot now holding the upload.
    return uploaded->name;
}

void GlesRenderer::applyState(const DrawState& state) {
    const GlBlend blend = toGlBlend(state.blend);
    // Without blending the colour goes out as the shader makes it; at full alpha
    // premultiplied and straight agree.
    const Program& program = programs_[!state.opaque && blend.straightOutput ? 1 : 0];
    if (applied_.program != program.name) {
        glUseProgram(program.name);
        applied_.program = program.name;
    }
    // The recorded blend function stays valid while blending is off, so it need not be sent again
    // when blending resumes.
    if (state.opaque) {
        if (applied_.blending) glDisable(GL_BLEND);
        applied_.blending = false;
        return;
    }
    if (!applied_.blending) glEnable(GL_BLEND);
    applied_.blending = true;
    // blendKnown is needed because a default GlBlend may equal the wanted one before GL has been
    // told anything.
    if (!applied_.blendKnown || applied_.blend != blend) {
        glBlendFuncSeparate(blend.srcRgb, blend.dstRgb, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        applied_.blend = blend;
        applied_.blendKnown = true;
    }
}

void GlesRenderer::applyScissor() {
    std::optional<PixelRect> box = clips_.top();
    // No box means no clipping, whereas a box of zero size keeps the test on and lets nothing
    // through.
    if (!box) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(box->x, box->y, box->width, box->height);
}

}  // namespace eng::gles
