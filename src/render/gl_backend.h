#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QOpenGLFunctions>

#include "render/render_backend.h"

class QOpenGLShaderProgram;

namespace rz {

class RenderSurface;

// The OpenGL back end of the main screen (OpenGL 2.1 / ES 2 style shaders, so that Mesa's
// software rasteriser runs it too).
//
// Every vertex is computed on the CPU in normalised device coordinates, so a change of view
// needs no new draw call; draws that share texture, primitive and blending go into one batch,
// and the whole frame's vertices are uploaded once at endFrame. Textures are made once per
// sheet, font or picture, on its first draw, and again only after textureChanged (or when its
// pixels were replaced behind our back); a steady-state frame uploads no texture and, once the
// vertex and batch storage have grown to the frame's size, allocates nothing.
//
// All calls need the OpenGL context current (the main surface window makes it so).
class GlBackend final : public RenderBackend, protected QOpenGLFunctions {
public:
    explicit GlBackend(const RenderSurface* surface = nullptr);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Supplies ViewWidth and ViewHeight (800 x 600 without a surface).
    void setSurface(const RenderSurface* surface) { surface_ = surface; }

    // Creates the shader, the vertex buffer and the white texture of untextured draws. False
    // when the context cannot run the shader.
    bool initializeGL();
    // Deletes every OpenGL object; the context must be current.
    void releaseGL();
    bool isInitialized() const { return program_ != nullptr; }

    void beginFrame() override;
    void endFrame() override;
    void setView(ViewMode mode) override;
    void setBlending(bool on) override;
    void gradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) override;
    void sprite(const SpriteSheet& sheet, const SpriteDraw& draw) override;
    void text(const BitmapFont& font, const TextDraw& draw) override;
    void picture(const Picture& picture, const PictureDraw& draw) override;
    void line(int x1, int y1, int x2, int y2, std::uint32_t argb) override;
    void textureChanged(const void* owner) override;

    // Drops the texture of an owner that is about to be destroyed.
    void forgetTexture(const void* owner);

    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    // With `on`, endFrame draws nothing when the frame equals the last one drawn; the caller
    // then keeps the picture on screen (no swap). Off by default.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // True when the last endFrame skipped an unchanged frame.
    bool frameSkipped() const { return frameSkipped_; }
    // The next frame is drawn whatever it holds (the window was exposed or resized).
    void invalidateLastFrame() { lastValid_ = false; }
    // Textures uploaded since the back end was initialised.
    long textureUploads() const { return textureUploads_; }
    ViewMode view() const { return view_; }
    bool blending() const { return blending_; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float clampU0, clampV0, clampU1, clampV1;  // texel centres at the cell's edges
    };
    struct Batch {
        unsigned texture;
        unsigned mode;  // GL_TRIANGLES or GL_LINES
        bool blend;
        int first;
        int count;
    };
    struct Texture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
        const std::uint8_t* pixels = nullptr;  // the image's storage when uploaded
        bool dirty = false;
    };
    // A point of the screen (X, Y) at depth Z in device coordinates for the current view.
    struct Point {
        float x, y, z;
    };

    bool sameAsLastDrawn() const;
    void rememberDrawn();
    // Clears colour and depth with the frame's fixed state.
    void clearTarget();

    // The texture of an image owner, uploaded if needed; 0 when the image cannot be drawn.
    unsigned textureFor(const void* owner, const RgbaImage& image);

    // The surface's sprite sheets and fonts share one atlas texture, so that a frame that
    // interleaves boxes, badges and texts still goes out in a handful of draw calls.
    struct AtlasSlot {
        int x = 0, y = 0, w = 0, h = 0;
        const std::uint8_t* pixels = nullptr;
        bool dirty = false;
    };
    struct TextureRef {
        unsigned id = 0;
        int offsetX = 0, offsetY = 0;
        int width = 0, height = 0;  // of the texture the cell coordinates are scaled by
    };
    // The texture (atlas or own) for a sheet or font; id 0 when it cannot be drawn.
    TextureRef listTexture(const void* owner, const RgbaImage& image);
    // Lays out and uploads the atlas from the surface's lists; false when they do not fit.
    bool buildAtlas();
    void releaseAtlas();
    bool project(float x, float y, float z, Point& out) const;
    // Starts or continues the batch for the next `count` vertices.
    Vertex* reserve(unsigned texture, unsigned mode, int count);
    // A textured quad; corners in screen units (top-left, top-right, bottom-right, bottom-left).
    void quad(unsigned texture, const float (&xs)[4], const float (&ys)[4], float z, const float (&uv)[4],
              const float (&clampUv)[4], const Tint& tint);
    void imageQuad(unsigned texture, const RectI& cell, int texWidth, int texHeight, float x, float y, float w, float h,
                   bool rotated, float pivotX, float pivotY, float scaleX, float scaleY, float angle, float z,
                   const Tint& tint);
    float viewWidth() const;
    float viewHeight() const;

    const RenderSurface* surface_;
    QOpenGLShaderProgram* program_ = nullptr;
    unsigned vertexBuffer_ = 0;
    std::size_t vertexBufferBytes_ = 0;
    unsigned whiteTexture_ = 0;
    int maxTextureSize_ = 0;
    int attrPos_ = -1, attrUv_ = -1, attrColor_ = -1, attrClamp_ = -1;

    ViewMode view_ = ViewMode::ScreenDeep;
    bool blending_ = true;
    std::vector<Vertex> vertices_;
    int vertexCount_ = 0;
    std::vector<Batch> batches_;
    int drawCallsLastFrame_ = 0;
    long textureUploads_ = 0;
    // The last frame drawn, for recognising a frame that changes nothing.
    std::vector<Vertex> lastVertices_;
    int lastVertexCount_ = 0;
    std::vector<Batch> lastBatches_;
    bool lastValid_ = false;
    long uploadsAtFrameStart_ = 0;
    bool skipUnchanged_ = false;
    bool frameSkipped_ = false;
    std::unordered_map<const void*, Texture> textures_;
    unsigned atlasId_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    bool atlasFailed_ = false;
    std::unordered_map<const void*, AtlasSlot> atlas_;
};

}  // namespace rz
