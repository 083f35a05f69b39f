#include "render/bitmap_font.h"

#include <cmath>

#include "render/render_surface.h"

namespace rz {

namespace {

constexpr std::string_view kEllipsis = "...";

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

float BitmapFont::Measure(std::string_view text) const {
    float width = 0;
    for (char c : text) width += Advance(static_cast<unsigned char>(c));
    return width;
}

float BitmapFont::LineStep() const {
    // Computed in double so that e.g. 20 x 0.9 gives 18 and not 17.99...; the small margin
    // keeps exact products from falling just below a whole number.
    const double step = static_cast<double>(glyphs_[0].cell.h) * static_cast<double>(Size) * 0.9;
    return static_cast<float>(std::trunc(step + (step >= 0 ? 1e-9 : -1e-9)));
}

void BitmapFont::submit(std::string_view text, float x, float y, int align, float width) {
    if (text.empty() || !surface_) return;
    RenderBackend* backend = surface_->backend();
    if (!backend) return;
    TextDraw draw;
    draw.text = text;
    draw.x = x;
    draw.y = y;
    draw.z = ZAxis;
    draw.tint = tint_;
    draw.align = align;
    draw.width = width;
    backend->text(*this, draw);
}

float BitmapFont::TextOut(std::string_view text, int align, float x, float y) {
    const float width = Measure(text);
    switch (align) {
        case 1:
            submit(text, x - width, y, align, width);
            return width;
        case 2:
            submit(text, x - width / 2, y, align, width);
            return width / 2;
        default:
            submit(text, x, y, align, width);
            return width;
    }
}

bool BitmapFont::TextOutClipped(std::string_view text, bool ellipsis, float x, float y, float maxWidth) {
    // Keep glyphs while the advance stays within maxWidth.
    float advance = 0;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        const float a = Advance(static_cast<unsigned char>(text[kept]));
        if (advance + a > maxWidth) break;
        advance += a;
    }
    submit(text.substr(0, kept), x, y, 0, advance);
    const bool cut = kept < text.size();
    if (cut && ellipsis) submit(kEllipsis, x + advance, y, 0, Measure(kEllipsis));
    return cut;
}

void BitmapFont::TextRect(const RectF& rect, float indent, std::string_view text) {
    const float width = rect.right - rect.left;
    const float step = LineStep();
    float y = rect.top;
    bool first = true;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        // Walk the line until the advance reaches the width, remembering the last blank
        // before that character.
        float advance = 0;
        std::size_t lastBlank = std::string_view::npos;
        std::size_t i = pos;
        bool full = false;
        for (; i < n && !isLineBreak(text[i]); ++i) {
            advance += Advance(static_cast<unsigned char>(text[i]));
            if (advance >= width) {
                full = true;
                break;
            }
            if (text[i] == ' ') lastBlank = i;
        }

        std::size_t end;   // one past the line's last character
        std::size_t next;  // where the next line starts
        if (full && lastBlank != std::string_view::npos) {
            end = lastBlank + 1;  // the blank stays at the end of the line
            next = end;
        } else {
            // No blank to break at (or the line fits): the line runs to the line break.
            end = i;
            while (end < n && !isLineBreak(text[end])) ++end;
            next = end;
            if (next < n) {
                // "\r\n" is one line break.
                next += (text[next] == '\r' && next + 1 < n && text[next + 1] == '\n') ? 2 : 1;
            }
        }

        const std::string_view line = text.substr(pos, end - pos);
        submit(line, rect.left + (first ? 0 : indent), y, 0, Measure(line));
        y += step;
        first = false;
        pos = next;
    }
}

void BitmapFont::SetTexture(RgbaImage image, const std::array<Glyph, 256>& glyphs) {
    const bool wellFormed = image.width >= 0 && image.height >= 0 &&
                            image.pixels.size() ==
                                static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    image_ = wellFormed ? std::move(image) : RgbaImage{};
    glyphs_ = glyphs;
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
}

}  // namespace rz
