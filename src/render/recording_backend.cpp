/*
 * Records each draw call of a frame into reusable slots so tests can inspect what was drawn.
 * beginFrame resets the slot count and the shared text store. Every draw method then claims the
 * next slot through add and fills only the fields its kind uses. Text calls copy their characters
 * into one frame-wide string and keep an offset and length per slot, so each recorded TextDraw
 * views storage the recorder holds rather than the caller's buffer. The query methods scan only
 * the first count_ slots, so slots left over from a longer earlier frame are ignored.
 */
#include "render/recording_backend.h"

#include "render/render_surface.h"

namespace rz {

// Reserving up front keeps early frames from reallocating; the text store assumes about 16
// characters per call, e.g. 4096 calls reserve 65536 bytes.
RecordingBackend::RecordingBackend(std::size_t expectedCalls) {
    calls_.reserve(expectedCalls);
    textRanges_.reserve(expectedCalls);
    textStore_.reserve(expectedCalls * 16);
}

// Slots keep their old contents and only the count drops to zero, so the previous frame falls
// outside calls(); clearing the store keeps its capacity.
void RecordingBackend::beginFrame() {
    count_ = 0;
    textStore_.clear();
    ++frames_;
}

RecordingBackend::Call& RecordingBackend::add(Kind kind, const void* owner) {
    // Slots are reused: a recorded frame writes only what each kind of call carries.
    if (count_ == calls_.size()) {
        calls_.emplace_back();
        textRanges_.emplace_back(0, 0);
    }
    Call& call = calls_[count_];
    // A slot reused by another kind must not keep a stale text range from an earlier frame.
    textRanges_[count_] = {0, 0};
    ++count_;
    call.kind = kind;
    call.owner = owner;
    // Only sprite and text calls look up an index; every other kind keeps -1.
    call.sheet = -1;
    return call;
}

void RecordingBackend::setView(ViewMode mode) { add(Kind::View, nullptr).view = mode; }

void RecordingBackend::setBlending(bool on) { add(Kind::Blending, nullptr).on = on; }

void RecordingBackend::gradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) {
    Call& call = add(Kind::Gradient, nullptr);
    call.rect = rect;
    call.color = topRgb;
    call.color2 = bottomRgb;
}

void RecordingBackend::sprite(const SpriteSheet& sheet, const SpriteDraw& draw) {
    Call& call = add(Kind::Sprite, &sheet);
    // Without a surface, or for a sheet outside its list, the index stays -1.
    call.sheet = surface_ ? surface_->IndexOfSheet(&sheet) : -1;
    call.sprite = draw;
}

void RecordingBackend::text(const BitmapFont& font, const TextDraw& draw) {
    // The old buffer address is taken before appending so that a reallocation can be detected
    // afterwards.
    const char* oldData = textStore_.data();
    const std::size_t offset = textStore_.size();
    textStore_.append(draw.text);

    Call& call = add(Kind::Text, &font);
    call.sheet = surface_ ? surface_->IndexOfFont(&font) : -1;
    call.text = draw;
    // count_ - 1 is the slot add just claimed.
    textRanges_[count_ - 1] = {offset, draw.text.size()};
    // Appending may move the whole store and leave every earlier text view dangling; e.g. if the
    // third text overflows the capacity, the first two must be re-pointed too.
    if (textStore_.data() != oldData) {
        // The store grew and moved: point every text of the frame at the new storage.
        for (std::size_t i = 0; i < count_; ++i)
            if (calls_[i].kind == Kind::Text) calls_[i].text.text = view(i);
    } else {
        // Without a move, earlier views still point into live storage and only the new call needs
        // its view.
        call.text.text = view(count_ - 1);
    }
}

void RecordingBackend::picture(const Picture& picture, const PictureDraw& draw) {
    add(Kind::Picture, &picture).picture = draw;
}

void RecordingBackend::line(int x1, int y1, int x2, int y2, std::uint32_t argb) {
    Call& call = add(Kind::Line, nullptr);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.color = argb;
}

std::string_view RecordingBackend::view(std::size_t callIndex) const {
    const auto& [offset, length] = textRanges_[callIndex];
    return std::string_view(textStore_).substr(offset, length);
}

// Each text is copied into its own string, so the result outlives the next frame's reuse of the
// store.
std::vector<std::string> RecordingBackend::texts() const {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < count_; ++i)
        if (calls_[i].kind == Kind::Text) result.emplace_back(view(i));
    return result;
}

// The returned pointers refer to recorder slots, whose contents the next frame overwrites.
std::vector<const RecordingBackend::Call*> RecordingBackend::findText(std::string_view text) const {
    std::vector<const Call*> result;
    for (std::size_t i = 0; i < count_; ++i)
        if (calls_[i].kind == Kind::Text && view(i) == text) result.push_back(&calls_[i]);
    return result;
}

// Passing -1 as the sheet matches sprites whose sheet index was unknown.
std::vector<const RecordingBackend::Call*> RecordingBackend::findSprites(int sheet, int pattern) const {
    std::vector<const Call*> result;
    for (const Call& call : calls())
        if (call.kind == Kind::Sprite && call.sheet == sheet && call.sprite.pattern == pattern) result.push_back(&call);
    return result;
}

}  // namespace rz
