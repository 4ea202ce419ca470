#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

int PicturePages() {
    engine::Engine e;
    orchard::RegisterGame(e);
    constexpr int kPicturesPerPage = 20;
    return (static_cast<int>(e.resources().SpritePaths().size()) + kPicturesPerPage - 1) / kPicturesPerPage;
}

class GalleryScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orchard-gallery-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the Gallery with a script; `prefix` runs it under a virtual display.
    int Run(const std::string& prefix, const std::string& extra, const std::string& script) {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        // The X libraries keep allocations to the end of the process; leaks of ours show headless.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + prefix + " " + ORCHARD_BINARY + " --scene Gallery --data-dir " +
                                (dir_ / "data").string() + " " + extra + " --script " + file.string() + " >" +
                                (dir_ / "out.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    }

    static double Busy(const engine::Image& image, int cx, int cy, int half) {
        const std::uint32_t background = image.At(5, 640);
        int busy = 0, all = 0;
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x, ++all) busy += image.At(x, y) != background;
        return static_cast<double>(busy) / all;
    }

    fs::path dir_;
};

// Where the page's first picture and the sound-played line sit (64 pixels a unit on a phone).
constexpr int kFirstCellX = 360 - static_cast<int>(4.2 * 64), kFirstCellY = 640 - static_cast<int>(6.4 * 64);

TEST_F(GalleryScreenshot, RealWindowUnderXvfbShowsTheSameAsHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (!fs::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc") &&
        !fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "no label font installed";
    // The first page of sounds follows the pages of pictures, whose number grows with the game.
    std::string toSounds;
    for (int page = 0; page < PicturePages(); ++page) toSounds += "key Right\nframes 2\n";
    const std::string script = "frames 5\nscreenshot " + (dir_ / "first.png").string() + "\n" + toSounds +
                               "tap Audio/click\nframes 3\nscreenshot " + (dir_ / "sounds.png").string() + "\n";
    ASSERT_EQ(Run("xvfb-run -a -s '-screen 0 1280x1400x24'", "", script), 0) << std::ifstream(dir_ / "out.txt").rdbuf();
    fs::rename(dir_ / "first.png", dir_ / "window.png");
    fs::rename(dir_ / "sounds.png", dir_ / "window-sounds.png");
    ASSERT_EQ(Run("", "--headless", script), 0) << std::ifstream(dir_ / "out.txt").rdbuf();

    auto window = orchard::sdl::LoadPng((dir_ / "window.png").string());
    auto headless = orchard::sdl::LoadPng((dir_ / "first.png").string());
    auto sounds = orchard::sdl::LoadPng((dir_ / "window-sounds.png").string());
    ASSERT_TRUE(window && headless && sounds);
    ASSERT_EQ(window->width, 720);
    ASSERT_EQ(window->height, 1280);
    ASSERT_EQ(headless->width, 720);
    ASSERT_EQ(headless->height, 1280);

    // Every cell of the first page holds a picture, with its name below it.
    for (int i = 0; i < 20; ++i) {
        const int x = kFirstCellX + (i % 4) * static_cast<int>(2.8 * 64), y = kFirstCellY + (i / 4) * static_cast<int>(2.8 * 1.08 * 64);
        EXPECT_GT(Busy(*window, x, y, 40), 0.2) << "cell " << i;
        EXPECT_GT(Busy(*window, x, y + static_cast<int>(1.28 * 64), 8), 0.02) << "name of cell " << i;
    }
    // The title, and after the tap the line that names the sound played.
    EXPECT_GT(Busy(*window, 360, 640 - 9 * 64, 20), 0.1);
    EXPECT_LT(Busy(*window, 360, 640 + static_cast<int>(9.4 * 64), 12), 0.01);
    EXPECT_GT(Busy(*sounds, 360, 640 + static_cast<int>(9.4 * 64), 12), 0.05);

    // The window and the software drawing show the same picture.
    double diff = 0;
    for (std::size_t i = 0; i < window->pixels.size(); ++i)
        for (int shift = 8; shift < 32; shift += 8)
            diff += std::abs(static_cast<int>((window->pixels[i] >> shift) & 0xff) - static_cast<int>((headless->pixels[i] >> shift) & 0xff));
    EXPECT_LT(diff / (static_cast<double>(window->pixels.size()) * 3), 4.0);
}

}  // namespace
