/*
 * Global new and delete are replaced by counting versions so a test can check that the recording
 * backend records a whole frame without heap allocations once earlier frames have warmed it up.
 * Other tests check that calls are recorded in order with their contents, that recorded texts stay
 * readable after the text store grows, and that the sheet index is -1 for a recorder with no
 * surface and for a sheet the surface does not list.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "render_fixtures.h"

// Counts allocations while a test asks for it. Replacing the global operators affects the
// whole test program, but they only count; they allocate exactly as the default ones do.
namespace {
std::atomic<bool> countingOn{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (countingOn.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, so a zero-byte request asks for one byte and does not throw.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Every form allocates with malloc and frees with free, so the sized and array forms can be freed
// by any of these deletes.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace rz {
namespace {

using Kind = RecordingBackend::Kind;

// Draws one frame that records each kind of call: a view, a gradient, blending, 200 sprites, 200
// texts, clipped text, wrapped text and a line.
void drawFrame(test::RecordedSurface& s, int frame) {
    s.recorder.beginFrame();
    s.surface.setView(ViewMode::ScreenDeep);
    s.surface.GradientRect({0, 0, 800, 600}, 0x102030, 0x405060);
    s.surface.setBlending(true);
    for (int i = 0; i < 200; ++i) {
        s.sheet->Draw(i % 3, static_cast<float>(i), static_cast<float>(frame));
        s.font->TextOut("ab ab", i % 3, static_cast<float>(i), 0);
    }
    s.font->TextOutClipped("aaaaaaaaaa", true, 0, 0, 35);
    // The expectations below show this breaks into "aa ", "aa ", "aa", and then "bb" after the \r.
    s.font->TextRect({0, 0, 30, 600}, 5, "aa aa aa\rbb");
    s.surface.DrawLine(0, 0, 10, 10, 0xFF00FF00);
    s.recorder.endFrame();
}

TEST(RecordingBackend, SteadyFramesAllocateNothing) {
    // The counter itself works.
    countingOn = true;
    // This probe confirms that counting really is on before the real measurement. exchange(0) then
    // resets the counter.
    auto probe = std::make_unique<int>(1);
    countingOn = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    test::RecordedSurface s;
    // Three warm-up frames let the recorder's buffers reach their steady size.
    for (int frame = 0; frame < 3; ++frame) drawFrame(s, frame);
    allocations = 0;
    countingOn = true;
    drawFrame(s, 3);
    countingOn = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(s.recorder.frames(), 5u);  // the fixture's own frame and four here
}

TEST(RecordingBackend, RecordsEveryKindInOrder) {
    test::RecordedSurface s;
    drawFrame(s, 0);
    const auto& calls = s.recorder.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::View);
    EXPECT_EQ(calls[0].view, ViewMode::ScreenDeep);
    EXPECT_EQ(calls[1].kind, Kind::Gradient);
    EXPECT_EQ(calls[1].color, 0x102030u);
    EXPECT_EQ(calls[1].color2, 0x405060u);
    EXPECT_FLOAT_EQ(calls[1].rect.right, 800);
    EXPECT_EQ(calls[2].kind, Kind::Blending);
    EXPECT_TRUE(calls[2].on);
    EXPECT_EQ(calls.back().kind, Kind::Line);
    EXPECT_EQ(calls.back().x2, 10);
    EXPECT_EQ(calls.back().color, 0xFF00FF00u);
    EXPECT_EQ(s.recorder.findText("ab ab").size(), 200u);
    // Pattern i % 3 == 1 for i from 0 to 199 is drawn for i = 1, 4, ... 199, which is 67 times.
    EXPECT_EQ(s.recorder.findSprites(0, 1).size(), 67u);
    // The clipped text is the sixth call from the end, before the four wrapped lines and the line.
    EXPECT_EQ(s.recorder.findText("..."), std::vector<const RecordingBackend::Call*>{&calls[calls.size() - 6]});
    const auto texts = s.recorder.texts();
    EXPECT_EQ(std::vector<std::string>(texts.end() - 5, texts.end()),
              (std::vector<std::string>{"...", "aa ", "aa ", "aa", "bb"}));
}

TEST(RecordingBackend, TextViewsStayValidWhenTheStoreGrows) {
    RenderSurface surface;
    RecordingBackend recorder(1);  // tiny reserve: the text store must move several times
    surface.setBackend(&recorder);
    recorder.setSurface(&surface);
    // The first font takes index 0, so the font that draws here is index 1.
    surface.AddFont();
    BitmapFont& font = surface.AddFont();
    font.SetTexture({}, test::testGlyphs());
    recorder.beginFrame();
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        std::string text = "text number " + std::to_string(i);
        font.TextOut(text, 0, 0, 0);
        expected.push_back(std::move(text));
    }
    ASSERT_EQ(recorder.calls().size(), 300u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each text read back from a call still matches after the store has moved several times.
        EXPECT_EQ(recorder.calls()[i].text.text, expected[i]);
        EXPECT_EQ(recorder.calls()[i].sheet, 1);  // index in the font list
    }
    EXPECT_EQ(recorder.texts(), expected);
    // A new frame clears both the calls and the texts.
    recorder.beginFrame();
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_TRUE(recorder.texts().empty());
}

TEST(RecordingBackend, SheetIndexUnknownWithoutSurfaceOrForForeignSheets) {
    test::RecordedSurface s;
    SpriteSheet foreign(&s.surface);  // draws through the surface but is not in its list
    foreign.DefinePattern(0, {0, 0, 1, 1});
    foreign.Draw(0, 0, 0);
    RecordingBackend unbound;
    // From here on, draws go to a recorder that was never given a surface, so it cannot find a
    // sheet index.
    s.surface.setBackend(&unbound);
    s.sheet->Draw(0, 0, 0);
    // s.recorder received only the foreign sheet's draw before the switch.
    ASSERT_EQ(s.recorder.calls().size(), 1u);
    EXPECT_EQ(s.recorder.calls()[0].sheet, -1);
    EXPECT_EQ(s.recorder.calls()[0].owner, &foreign);
    ASSERT_EQ(unbound.calls().size(), 1u);
    EXPECT_EQ(unbound.calls()[0].sheet, -1);
}

}  // namespace
}  // namespace rz
