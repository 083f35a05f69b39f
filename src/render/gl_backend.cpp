/*
 * Builds each frame's vertices on the CPU and draws sprites, bitmap text, pictures, gradient
 * rectangles and lines with OpenGL. Each draw method projects its screen corners to device
 * coordinates through project and appends vertices through reserve, which merges consecutive draws
 * that share texture, primitive and blend state into one batch. endFrame uploads the whole vertex
 * array once and issues one glDrawArrays per batch, unless the frame equals the last one drawn.
 * listTexture and buildAtlas pack the surface's sprite sheets and fonts into a shared atlas, while
 * pictures get their own texture through textureFor. Until initializeGL has succeeded, every draw
 * method returns without producing vertices.
 */
#include "render/gl_backend.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

#include <QOpenGLShaderProgram>

#include "render/bitmap_font.h"
#include "render/picture.h"
#include "render/render_surface.h"
#include "render/sprite_sheet.h"

namespace rz {

namespace {

// Screen point (X, Y) is the world point (X - 400, 300 - Y): the logical screen's centre.
constexpr float kScreenCentreX = 400.0f;
constexpr float kScreenCentreY = 300.0f;
// The camera view: eye at (0, 0, -15) looking at the origin, 90-degree vertical field of view.
constexpr float kEyeDistance = 15.0f;
// In camera view a point at z = 0 lies at distance 15, which gives depth (1000/999)(1 - 1/15) ≈
// 0.934.
constexpr float kNear = 1.0f;
constexpr float kFar = 1000.0f;
// Depth range of the deep screen view (the flat one has 0..1).
constexpr float kDeepRange = 500.0f;

// The constructor sizes the vertex array for this many six-vertex quads (24576 vertices), so
// typical frames do not grow it.
constexpr int kInitialQuads = 4096;

// Positions arrive already in device coordinates, so the shader passes them through with no
// matrix.
const char* const kVertexShader = R"(
attribute vec3 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_clamp;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_clamp;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_clamp = a_clamp;
    gl_Position = vec4(a_pos, 1.0);
}
)";

// The tint multiplies the texel, colour and alpha alike. Sampling stays between the centres of
// the cell's edge texels, so smooth filtering never blends in a neighbouring pattern or glyph.
const char* const kFragmentShader = R"(
#ifdef GL_ES
precision highp float;
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_clamp;
void main() {
    gl_FragColor = texture2D(u_texture, clamp(v_uv, v_clamp.xy, v_clamp.zw)) * v_color;
}
)";

// Unpacks 0xRRGGBB into opaque channels of 0..1. For example, 0xFF8000 gives (1, 128/255 ≈ 0.502,
// 0, 1). The top byte is ignored, so callers supply alpha separately.
Tint tintFromRgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// Accepts an image only if both dimensions fit the GL limit and the pixel vector holds at least
// width × height × 4 bytes, so an upload never reads past it. A 256 × 128 image needs 131072
// bytes.
bool drawableImage(const RgbaImage& image, int maxSize) {
    if (image.empty() || image.width > maxSize || image.height > maxSize) return false;
    const auto needed = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    return image.pixels.size() >= needed;
}

}  // namespace

// vertices_ is resized rather than reserved because reserve writes straight through its data
// pointer.
GlBackend::GlBackend(const RenderSurface* surface) : surface_(surface) {
    vertices_.resize(static_cast<std::size_t>(kInitialQuads) * 6);
    batches_.reserve(1024);
    textures_.reserve(64);
}

GlBackend::~GlBackend() {
    // The OpenGL objects belong to the context; the owner calls releaseGL while it is current.
    delete program_;
}

// Returns at once when already initialised, so a repeated call creates nothing twice. On a compile
// or link failure program_ stays null, and every draw method keeps returning early.
bool GlBackend::initializeGL() {
    if (program_) return true;
    initializeOpenGLFunctions();
    auto* program = new QOpenGLShaderProgram;
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !program->link()) {
        delete program;
        return false;
    }
    program_ = program;
    attrPos_ = program_->attributeLocation("a_pos");
    attrUv_ = program_->attributeLocation("a_uv");
    attrColor_ = program_->attributeLocation("a_color");
    attrClamp_ = program_->attributeLocation("a_clamp");
    program_->bind();
    // Sampler unit 0 matches the glActiveTexture(GL_TEXTURE0) that endFrame selects.
    program_->setUniformValue("u_texture", 0);
    program_->release();

    // This limit gates drawableImage and the atlas size. Before this call it is 0, which rejects
    // every image.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    vertexBuffer_ = buffer;
    // Zero bytes makes the first non-empty endFrame allocate the buffer storage with glBufferData.
    vertexBufferBytes_ = 0;

    // A single opaque white texel, sampled by gradients and lines, so that their vertex colours
    // pass through the shared shader unchanged.
    GLuint white = 0;
    glGenTextures(1, &white);
    whiteTexture_ = white;
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GlBackend::releaseGL() {
    if (!program_) return;
    // releaseAtlas deletes the atlas texture only while program_ is set, so it must run before
    // program_ is cleared below.
    releaseAtlas();
    for (auto& entry : textures_) {
        GLuint id = entry.second.id;
        if (id) glDeleteTextures(1, &id);
    }
    textures_.clear();
    GLuint white = whiteTexture_;
    if (white) glDeleteTextures(1, &white);
    whiteTexture_ = 0;
    GLuint buffer = vertexBuffer_;
    if (buffer) glDeleteBuffers(1, &buffer);
    vertexBuffer_ = 0;
    vertexBufferBytes_ = 0;
    delete program_;
    program_ = nullptr;
}

// A missing surface or a non-positive size falls back to 800 (and 600 for height), so project
// never divides by zero.
float GlBackend::viewWidth() const {
    return surface_ && surface_->ViewWidth > 0 ? static_cast<float>(surface_->ViewWidth) : 800.0f;
}

float GlBackend::viewHeight() const {
    return surface_ && surface_->ViewHeight > 0 ? static_cast<float>(surface_->ViewHeight) : 600.0f;
}

void GlBackend::beginFrame() {
    vertexCount_ = 0;
    batches_.clear();
    // Any upload made during this frame's draws leaves the counter different from this snapshot.
    // sameAsLastDrawn then reports a change even when the vertices are identical.
    uploadsAtFrameStart_ = textureUploads_;
    frameSkipped_ = false;
}

// Runs the cheap tests first: the upload counter, the counts and the batch list. It then compares
// the vertex data bytewise with memcmp, so the floats must match bit for bit; 0.0 and -0.0 count
// as different.
bool GlBackend::sameAsLastDrawn() const {
    if (!lastValid_ || textureUploads_ != uploadsAtFrameStart_ || vertexCount_ != lastVertexCount_ ||
        batches_.size() != lastBatches_.size())
        return false;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& a = batches_[i];
        const Batch& b = lastBatches_[i];
        if (a.texture != b.texture || a.mode != b.mode || a.blend != b.blend || a.first != b.first || a.count != b.count)
            return false;
    }
    return std::memcmp(vertices_.data(), lastVertices_.data(), static_cast<std::size_t>(vertexCount_) * sizeof(Vertex)) == 0;
}

void GlBackend::rememberDrawn() {
    // lastVertices_ only grows, so it holds at least lastVertexCount_ vertices for the memcmp. It
    // is also not reallocated when frame sizes alternate.
    lastVertices_.resize(std::max(lastVertices_.size(), static_cast<std::size_t>(vertexCount_)));
    if (vertexCount_ > 0)
        std::memcpy(lastVertices_.data(), vertices_.data(), static_cast<std::size_t>(vertexCount_) * sizeof(Vertex));
    lastVertexCount_ = vertexCount_;
    lastBatches_ = batches_;
    lastValid_ = true;
}

// Depth test, culling and scissor are switched off here, so within this file the order of the
// batches alone decides what covers what.
void GlBackend::clearTarget() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::endFrame() {
    // A frame equal to the one on screen (same vertices, batches and textures) is not drawn
    // again: at rest the program then costs next to nothing.
    if (skipUnchanged_ && program_ && sameAsLastDrawn()) {
        frameSkipped_ = true;
        vertexCount_ = 0;
        batches_.clear();
        return;
    }
    // Reset before any early return, so a frame with nothing to draw reports zero draw calls.
    drawCallsLastFrame_ = 0;
    // Clearing and remembering happen even for an empty frame. The screen turns black, and an
    // identical empty frame that follows is skipped as unchanged.
    if (program_) {
        clearTarget();
        rememberDrawn();
    }
    if (!program_ || vertexCount_ == 0) {
        vertexCount_ = 0;
        batches_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = static_cast<std::size_t>(vertexCount_) * sizeof(Vertex);
    // The buffer is sized to the whole vertex array, not just this frame's bytes. It is therefore
    // reallocated only after vertices_ itself has grown; other frames overwrite its start with
    // glBufferSubData.
    if (bytes > vertexBufferBytes_) {
        vertexBufferBytes_ = vertices_.size() * sizeof(Vertex);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBufferBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    program_->bind();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto pos = static_cast<GLuint>(attrPos_);
    const auto uv = static_cast<GLuint>(attrUv_);
    const auto color = static_cast<GLuint>(attrColor_);
    const auto clampRect = static_cast<GLuint>(attrClamp_);
    glEnableVertexAttribArray(pos);
    glEnableVertexAttribArray(uv);
    glEnableVertexAttribArray(color);
    glEnableVertexAttribArray(clampRect);
    // Offsets into the bound buffer follow the Vertex layout: 3 position floats, 2 uv, 4 colour
    // and 4 clamp.
    glVertexAttribPointer(pos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(color, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(clampRect, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, clampU0)));
    glActiveTexture(GL_TEXTURE0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // -1 equals neither false nor true, so the first batch always sets the blend state explicitly.
    int blendState = -1;
    for (const Batch& batch : batches_) {
        if (static_cast<int>(batch.blend) != blendState) {
            blendState = batch.blend;
            if (batch.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        // One draw call per batch, which is why drawCallsLastFrame_ equals the batch count.
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(batch.mode, batch.first, batch.count);
    }
    drawCallsLastFrame_ = static_cast<int>(batches_.size());

    glDisableVertexAttribArray(pos);
    glDisableVertexAttribArray(uv);
    glDisableVertexAttribArray(color);
    glDisableVertexAttribArray(clampRect);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    program_->release();
    vertexCount_ = 0;
    batches_.clear();
}

void GlBackend::setView(ViewMode mode) {
    // project reads the view at each draw, so the change affects only vertices produced after this
    // call. Blending switched on for the camera view stays on after leaving it, until setBlending
    // changes it.
    view_ = mode;
    // The camera set-up includes alpha blending.
    if (mode == ViewMode::Camera) blending_ = true;
}

void GlBackend::setBlending(bool on) { blending_ = on; }

// Returns false only in camera view, for points closer than the near plane.
bool GlBackend::project(float x, float y, float z, Point& out) const {
    const float wx = x - kScreenCentreX;
    const float wy = kScreenCentreY - y;
    const float w = viewWidth();
    const float h = viewHeight();
    switch (view_) {
    case ViewMode::ScreenDeep:
        out = {wx / (w * 0.5f), wy / (h * 0.5f), 2.0f * z / kDeepRange - 1.0f};
        return true;
    case ViewMode::ScreenFlat:
        // The flat view maps z from 0..1 to device -1..1.
        out = {wx / (w * 0.5f), wy / (h * 0.5f), 2.0f * z - 1.0f};
        return true;
    // With a 90-degree field of view, device x and y are world coordinates divided by distance (x
    // also by the aspect ratio). For example, screen (410, 290) at z = 0 with 800 x 600 gives
    // distance 15, so x = 10 / 20 = 0.5 and y = 10 / 15 ≈ 0.667.
    case ViewMode::Camera: {
        const float distance = z + kEyeDistance;
        if (!(distance >= kNear)) return false;  // behind the near plane (or not a number)
        const float aspect = w / h;
        // Perspective depth maps distance 1 to 0 and 1000 to 1. Distance 15 gives ≈ 0.934, which
        // becomes device z ≈ 0.868.
        const float depth = kFar / (kFar - kNear) * (1.0f - kNear / distance);
        out = {wx / (distance * aspect), wy / distance, 2.0f * depth - 1.0f};
        return true;
    }
    }
    return false;
}

// Growth is at least doubling: a full array of 24576 that needs 6 more grows to 49152. The
// returned pointer is valid only until the next reserve, which may reallocate. A new batch starts
// at the current vertex count whenever the texture, primitive or current blending_ differs from
// the last batch.
GlBackend::Vertex* GlBackend::reserve(unsigned texture, unsigned mode, int count) {
    const auto needed = static_cast<std::size_t>(vertexCount_) + static_cast<std::size_t>(count);
    if (needed > vertices_.size()) vertices_.resize(std::max(needed, vertices_.size() * 2));
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().mode != mode ||
        batches_.back().blend != blending_) {
        batches_.push_back({texture, mode, blending_, vertexCount_, 0});
    }
    batches_.back().count += count;
    Vertex* out = vertices_.data() + vertexCount_;
    vertexCount_ += count;
    return out;
}

void GlBackend::quad(unsigned texture, const float (&xs)[4], const float (&ys)[4], float z, const float (&uv)[4],
                     const float (&clampUv)[4], const Tint& tint) {
    // If any corner fails to project, the whole quad is dropped before anything is reserved.
    Point p[4];
    for (int i = 0; i < 4; ++i) {
        if (!project(xs[i], ys[i], z, p[i])) return;
    }
    // uv holds u0, v0, u1, v1. The corners top-left, top-right, bottom-right and bottom-left take
    // (u0,v0), (u1,v0), (u1,v1) and (u0,v1).
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from top-left to bottom-right.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    Vertex* out = reserve(texture, GL_TRIANGLES, 6);
    for (int k : kOrder) {
        *out++ = {p[k].x,  p[k].y, p[k].z, us[k],      vs[k],      tint.r,     tint.g,
                  tint.b, tint.a, clampUv[0], clampUv[1], clampUv[2], clampUv[3]};
    }
}

void GlBackend::imageQuad(unsigned texture, const RectI& cell, int texWidth, int texHeight, float x, float y,
                          float w, float h, bool rotated, float pivotX, float pivotY, float scaleX, float scaleY,
                          float angle, float z, const Tint& tint) {
    const auto tw = static_cast<float>(texWidth);
    const auto th = static_cast<float>(texHeight);
    // Example: a cell at x 16, width 16, in a 256-wide texture spans u 0.0625 to 0.125.
    const float uv[4] = {static_cast<float>(cell.x) / tw, static_cast<float>(cell.y) / th,
                         static_cast<float>(cell.x + cell.w) / tw, static_cast<float>(cell.y + cell.h) / th};
    // Moves the clamp half a texel inward. In the example above, u is kept within about 0.0645 to
    // 0.1230, the centres of the cell's first and last texel columns.
    const float clampUv[4] = {uv[0] + 0.5f / tw, uv[1] + 0.5f / th, uv[2] - 0.5f / tw, uv[3] - 0.5f / th};
    if (!rotated) {
        // Without rotation, scaling grows from the top-left corner at (x, y), and the pivot and
        // angle are ignored.
        const float xs[4] = {x, x + w * scaleX, x + w * scaleX, x};
        const float ys[4] = {y, y, y + h * scaleY, y + h * scaleY};
        quad(texture, xs, ys, z, uv, clampUv, tint);
        return;
    }
    // Pivot to the origin, scale, then rotate counter-clockwise as seen on the screen, whose Y
    // axis points down: a point to the right of the pivot turns upwards for +90 degrees.
    const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    // With rotation, (x, y) is where the pivot lands. For angle 90, c = 0 and s = 1, so corner (w,
    // 0) with pivot 0 lands at (x, y - w·scaleX), straight above.
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const float lx[4] = {0, w, w, 0};
    const float ly[4] = {0, 0, h, h};
    float xs[4];
    float ys[4];
    for (int i = 0; i < 4; ++i) {
        const float px = (lx[i] - pivotX) * scaleX;
        const float py = (ly[i] - pivotY) * scaleY;
        xs[i] = x + px * c + py * s;
        ys[i] = y - px * s + py * c;
    }
    quad(texture, xs, ys, z, uv, clampUv, tint);
}

// A new owner gets an entry only if its image is drawable. A cached texture is reused only when it
// is not dirty and has the same size and the same pixel storage address, so a reallocated pixel
// vector is re-uploaded even without textureChanged. An existing entry whose image has become
// undrawable is deleted.
unsigned GlBackend::textureFor(const void* owner, const RgbaImage& image) {
    if (!program_) return 0;
    auto it = textures_.find(owner);
    if (it == textures_.end()) {
        if (!drawableImage(image, maxTextureSize_)) return 0;
        it = textures_.emplace(owner, Texture{}).first;
        it->second.dirty = true;
    }
    Texture& texture = it->second;
    if (!texture.dirty && texture.width == image.width && texture.height == image.height &&
        texture.pixels == image.pixels.data()) {
        return texture.id;
    }
    if (!drawableImage(image, maxTextureSize_)) {
        forgetTexture(owner);
        return 0;
    }
    if (texture.id == 0) {
        GLuint id = 0;
        glGenTextures(1, &id);
        texture.id = id;
    }
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    texture.width = image.width;
    texture.height = image.height;
    texture.pixels = image.pixels.data();
    texture.dirty = false;
    // Each upload bumps the counter, so sameAsLastDrawn treats the frame as changed.
    ++textureUploads_;
    return texture.id;
}

// Marks both the own texture and the atlas slot. The upload happens lazily at that owner's next
// draw, and unknown owners are ignored.
void GlBackend::textureChanged(const void* owner) {
    auto it = textures_.find(owner);
    if (it != textures_.end()) it->second.dirty = true;
    auto slot = atlas_.find(owner);
    if (slot != atlas_.end()) slot->second.dirty = true;
}

// Emptying atlas_ makes the next listTexture of any sheet or font miss and rebuild the layout.
void GlBackend::releaseAtlas() {
    if (atlasId_ && program_) {
        GLuint id = atlasId_;
        glDeleteTextures(1, &id);
    }
    atlasId_ = 0;
    atlas_.clear();
    atlasWidth_ = atlasHeight_ = 0;
}

// Images that are not drawable are dropped first, and an empty list yields false with no atlas.
bool GlBackend::buildAtlas() {
    releaseAtlas();
    if (!surface_ || !program_) return false;
    struct Item {
        const void* owner;
        const RgbaImage* image;
    };
    std::vector<Item> items;
    auto& lists = const_cast<RenderSurface&>(*surface_);
    for (int i = 0; i < lists.SheetCount(); ++i) items.push_back({&lists.Sheet(i), &lists.Sheet(i).Image()});
    for (int i = 0; i < lists.FontCount(); ++i) items.push_back({&lists.Font(i), &lists.Font(i).Image()});
    std::erase_if(items, [this](const Item& it) { return !drawableImage(*it.image, maxTextureSize_); });
    if (items.empty()) return false;
    // Shelves, tallest images first; two texels of gap keep smooth sampling inside each image.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.image->height > b.image->height; });
    // The width is at least 2048, widened to the widest image plus its gap. A 3000-wide image
    // gives 3002, which still has to fit maxTextureSize_.
    int width = 2048;
    for (const Item& it : items) width = std::max(width, it.image->width + 2);
    if (width > maxTextureSize_) return false;
    // Shelf packing example at width 2048: three 1000-wide images go to x = 0 and x = 1002. The
    // third would reach 3006, so it starts a new shelf at x = 0, with y raised by the first
    // shelf's height.
    int x = 0, y = 0, shelf = 0;
    for (const Item& it : items) {
        if (x + it.image->width + 2 > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        atlas_[it.owner] = {x, y, it.image->width, it.image->height, it.image->pixels.data(), false};
        x += it.image->width + 2;
        // Because items are sorted tallest first, each shelf's height is its first image's height
        // plus two.
        shelf = std::max(shelf, it.image->height + 2);
    }
    const int height = y + shelf;
    if (height > maxTextureSize_) {
        atlas_.clear();
        return false;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    atlasId_ = id;
    atlasWidth_ = width;
    atlasHeight_ = height;
    glBindTexture(GL_TEXTURE_2D, atlasId_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A zero-filled first upload leaves the gaps and unused area as transparent black rather than
    // undefined.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    for (const Item& it : items) {
        const AtlasSlot& slot = atlas_[it.owner];
        glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, slot.w, slot.h, GL_RGBA, GL_UNSIGNED_BYTE,
                        it.image->pixels.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The whole atlas build counts as a single upload.
    ++textureUploads_;
    return true;
}

GlBackend::TextureRef GlBackend::listTexture(const void* owner, const RgbaImage& image) {
    // Once a build fails, atlasFailed_ stays set, and every sheet and font goes through textureFor
    // to its own texture instead.
    if (!atlasFailed_ && program_) {
        auto it = atlas_.find(owner);
        if (it == atlas_.end() || it->second.w != image.width || it->second.h != image.height) {
            // A sheet or font the atlas does not hold yet, or one whose size changed: lay it out anew.
            atlasFailed_ = !buildAtlas();
            it = atlas_.find(owner);
        }
        if (it != atlas_.end()) {
            AtlasSlot& slot = it->second;
            // Only this slot is rewritten, when it was marked changed or its pixel storage moved.
            if (slot.dirty || slot.pixels != image.pixels.data()) {
                glBindTexture(GL_TEXTURE_2D, atlasId_);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, slot.w, slot.h, GL_RGBA, GL_UNSIGNED_BYTE,
                                image.pixels.data());
                glBindTexture(GL_TEXTURE_2D, 0);
                slot.pixels = image.pixels.data();
                slot.dirty = false;
                ++textureUploads_;
            }
            // Callers add the offsets to their cell rectangle and divide by the atlas size.
            return {atlasId_, slot.x, slot.y, atlasWidth_, atlasHeight_};
        }
    }
    // The fallback has zero offsets and the image's own size, so cell coordinates apply unchanged.
    return {textureFor(owner, image), 0, 0, image.width, image.height};
}

void GlBackend::forgetTexture(const void* owner) {
    auto it = textures_.find(owner);
    if (it == textures_.end()) return;
    GLuint id = it->second.id;
    if (id && program_) glDeleteTextures(1, &id);
    textures_.erase(it);
}

void GlBackend::sprite(const SpriteSheet& sheet, const SpriteDraw& draw) {
    // Unknown patterns and empty cells draw nothing. A fully transparent tint is skipped only
    // while blending, because with blending off alpha does not change the result.
    if (!sheet.HasPattern(draw.pattern)) return;
    if (blending_ && draw.tint.a <= 0.0f) return;
    const RectI& cell = sheet.PatternRect(draw.pattern);
    if (cell.w <= 0 || cell.h <= 0) return;
    const TextureRef texture = listTexture(&sheet, sheet.Image());
    if (!texture.id) return;
    // Shifting the cell by the slot offset lets the same pattern rectangle address either the
    // atlas or an own texture.
    const RectI placed{cell.x + texture.offsetX, cell.y + texture.offsetY, cell.w, cell.h};
    imageQuad(texture.id, placed, texture.width, texture.height, draw.x, draw.y, static_cast<float>(cell.w),
              static_cast<float>(cell.h), draw.rotated, draw.pivotX, draw.pivotY, draw.scaleX, draw.scaleY,
              draw.angle, draw.z, draw.tint);
}

void GlBackend::text(const BitmapFont& font, const TextDraw& draw) {
    if (draw.text.empty()) return;
    if (blending_ && draw.tint.a <= 0.0f) return;
    const RgbaImage& image = font.Image();
    const TextureRef texture = listTexture(&font, image);
    if (!texture.id) return;
    const auto& glyphs = font.Glyphs();
    float pen = draw.x;
    for (char ch : draw.text) {
        const auto c = static_cast<unsigned char>(ch);
        const Glyph& glyph = glyphs[c];
        if (glyph.cell.w > 0 && glyph.cell.h > 0) {
            const RectI placed{glyph.cell.x + texture.offsetX, glyph.cell.y + texture.offsetY, glyph.cell.w,
                               glyph.cell.h};
            imageQuad(texture.id, placed, texture.width, texture.height, pen, draw.y,
                      static_cast<float>(glyph.cell.w) * font.Size, static_cast<float>(glyph.cell.h) * font.Size,
                      false, 0, 0, 1, 1, 0, draw.z, draw.tint);
        }
        pen += font.Advance(c);
    }
}

// Pictures always use their own texture, never the atlas, and are drawn with a default-constructed
// tint.
void GlBackend::picture(const Picture& picture, const PictureDraw& draw) {
    if (picture.Empty()) {
        forgetTexture(&picture);  // a cleared picture gives its texture back
        return;
    }
    const RgbaImage& image = picture.Image();
    const unsigned texture = textureFor(&picture, image);
    if (!texture) return;
    const RectI whole{0, 0, image.width, image.height};
    const auto w = static_cast<float>(image.width);
    const auto h = static_cast<float>(image.height);
    const Tint opaque{};
    if (draw.rotated) {
        imageQuad(texture, whole, image.width, image.height, draw.x, draw.y, w, h, true, draw.pivotX, draw.pivotY,
                  draw.scaleX, draw.scaleY, draw.angle, draw.z, opaque);
    } else {
        // Without rotation, a single scale applies to both axes from the top-left corner.
        imageQuad(texture, whole, image.width, image.height, draw.x, draw.y, w, h, false, 0, 0, draw.scale,
                  draw.scale, 0, draw.z, opaque);
    }
}

// Every vertex samples uv 0.5 within a 0.5 clamp, that is, the single white texel, so the colour
// comes from the vertices alone. The top colour is interpolated down to the bottom colour.
void GlBackend::gradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) {
    if (!program_) return;
    const float xs[4] = {rect.left, rect.right, rect.right, rect.left};
    const float ys[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
    Point p[4];
    for (int i = 0; i < 4; ++i) {
        // Drawn at z = 0, which in camera view lies at distance 15.
        if (!project(xs[i], ys[i], 0.0f, p[i])) return;
    }
    const Tint top = tintFromRgb(topRgb);
    const Tint bottom = tintFromRgb(bottomRgb);
    const Tint* colours[4] = {&top, &top, &bottom, &bottom};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    Vertex* out = reserve(whiteTexture_, GL_TRIANGLES, 6);
    for (int k : kOrder) {
        const Tint& t = *colours[k];
        *out++ = {p[k].x, p[k].y, p[k].z, 0.5f, 0.5f, t.r, t.g, t.b, t.a, 0.5f, 0.5f, 0.5f, 0.5f};
    }
}

// Each line adds two GL_LINES vertices, sampling the white texel like gradients do.
void GlBackend::line(int x1, int y1, int x2, int y2, std::uint32_t argb) {
    if (!program_) return;
    // Through the pixel centres, so that a line lights the pixels its end points name.
    Point a;
    Point b;
    if (!project(static_cast<float>(x1) + 0.5f, static_cast<float>(y1) + 0.5f, 0.0f, a) ||
        !project(static_cast<float>(x2) + 0.5f, static_cast<float>(y2) + 0.5f, 0.0f, b)) {
        return;
    }
    // Alpha comes from the top byte: 0x80FF0000 gives alpha 128/255 ≈ 0.502 in red.
    const float alpha = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
    const Tint colour = tintFromRgb(argb & 0xFFFFFF);
    Vertex* out = reserve(whiteTexture_, GL_LINES, 2);
    out[0] = {a.x, a.y, a.z, 0.5f, 0.5f, colour.r, colour.g, colour.b, alpha, 0.5f, 0.5f, 0.5f, 0.5f};
    out[1] = {b.x, b.y, b.z, 0.5f, 0.5f, colour.r, colour.g, colour.b, alpha, 0.5f, 0.5f, 0.5f, 0.5f};
}

}  // namespace rz
