#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/tdata.h"
#include "render/recording_backend.h"

namespace rz::test {

namespace fs = std::filesystem;

// Two sheets with 64 patterns of 10 x 10 and four fonts whose glyphs are 8 wide and 16 high,
// so that every draw of the main screen has something to draw and text widths are easy.
inline void fillTestLists(RenderSurface& surface) {
    for (int s = 0; s < 2; ++s) {
        SpriteSheet& sheet = surface.AddSheet();
        sheet.Name = "sheet" + std::to_string(s);
        RgbaImage image{80, 80, std::vector<std::uint8_t>(80 * 80 * 4, 255)};
        std::vector<RectI> patterns;
        for (int p = 0; p < 64; ++p) patterns.push_back({(p % 8) * 10, (p / 8) * 10, 10, 10});
        sheet.SetTexture(std::move(image), std::move(patterns));
    }
    for (int f = 0; f < 4; ++f) {
        BitmapFont& font = surface.AddFont();
        font.Name = "font" + std::to_string(f);
        std::array<Glyph, 256> glyphs{};
        for (int c = 0; c < 256; ++c) glyphs[static_cast<std::size_t>(c)].cell = {0, 0, c == 0 || c >= 32 ? 8 : 0, 16};
        font.SetTexture(RgbaImage{8, 16, std::vector<std::uint8_t>(8 * 16 * 4, 255)}, glyphs);
        font.Size = 1;
        font.XSubtract = 0;
    }
}

// A Tdata in a fresh program folder with the real language files, drawing into a recorder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("rizazive-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "system/lan");
        for (const char* f : {"rizazive.de", "rizazive.en"})
            fs::copy_file(fs::path(RIZAZIVE_SOURCE_DIR) / "assets/lan" / f, folder / "system/lan" / f);
    }
    void TearDown() override {
        data.reset();
        fs::remove_all(folder);
    }

    Tdata& make(int machines = 1) {
        Tdata::Options options;
        options.programFolder = folder.string();
        options.clock = &clock;
        options.machines = [machines] {
            std::vector<MachineRecord> list;
            for (int i = 0; i < machines; ++i)
                list.push_back({"Ger\xE4t " + std::to_string(i + 1), 0x00FF0000u >> (8 * (i % 3)), 0xFFFFFF});
            return list;
        };
        data = std::make_unique<Tdata>(options);
        fillTestLists(data->surface);
        recorder.setSurface(&data->surface);
        data->surface.setBackend(&recorder);
        return *data;
    }

    // Composes `count` frames; the recorder holds the last one.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            recorder.beginFrame();
            data->ComposeFrame();
            recorder.endFrame();
        }
    }

    fs::path folder;
    ManualClock clock;
    RecordingBackend recorder;
    std::unique_ptr<Tdata> data;
};

}  // namespace rz::test
