#pragma once

#include <string>

#include "render/render_types.h"

namespace rz {

class RenderSurface;

// A picture (`TC3DImage`): the background picture and the player pictures.
class Picture {
public:
    explicit Picture(RenderSurface* surface = nullptr) : surface_(surface) {}

    float Scale = 1;
    float OffsetX = 0;
    float OffsetY = 0;
    int Tag = 0;  // the player number whose picture this holds

    bool Empty() const { return image_.empty(); }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }

    // Loads a still picture (PNG, JPEG, BMP); false when the file does not exist or is not a
    // picture, leaving the old content.
    bool LoadFromFile(const std::string& fileName);
    // Fuchsia (0xFF00FF) pixels become transparent.
    void LoadFromBitmap(const RgbaImage& bitmap);
    void Clear();
    void Draw(float x, float y);
    void DrawRotated(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY, float angle);

    const RgbaImage& Image() const { return image_; }
    RenderSurface* surface() const { return surface_; }
    void setSurface(RenderSurface* surface) { surface_ = surface; }

private:
    RenderSurface* surface_;
    RgbaImage image_;
};

// Decodes a PNG, JPEG or BMP file or stream; false when it is not a picture. Implemented with
// the platform's image readers.
bool decodePicture(const std::string& fileName, RgbaImage& out);
bool decodePictureBytes(const std::string& bytes, RgbaImage& out);

}  // namespace rz
