#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/SoftwareDrawer.h"
#include "support/Process.h"

namespace fs = std::filesystem;

namespace {

// Starts inside out, so the first matching pixel sets all four sides; right stays -1 when nothing
// matched, which found() relies on.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int runsAcross = 0;  // separate stretches of the colour along the box's middle row
    bool found() const { return right >= 0; }
};

// Where a flat colour of the page is drawn in a screenshot (y from the top of the picture).
Box Find(const engine::Image& picture, std::uint32_t rgb) {
    Box box;
    // The shift drops the low byte, so colours are compared by their upper 24 bits.
    auto is = [&](int x, int y) { return (picture.At(x, y) >> 8) == rgb; };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (is(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    if (!box.found()) return box;
    const int middle = (box.top + box.bottom) / 2;
    // A run begins at a match whose left neighbour is no match. Testing x == box.left first also
    // keeps x - 1 from reaching -1.
    for (int x = box.left; x <= box.right; ++x)
        box.runsAcross += is(x, middle) && (x == box.left || !is(x - 1, middle));
    return box;
}

}  // namespace

// On every screen shape from 3:4 to 9:21 the whole board and both score boxes are on the
// screen, with a margin.
TEST(Game2048Layout, TheBoardAndBothScoreBoxesFitEveryScreen) {
    const fs::path dir = fs::temp_directory_path() / ("orchard-2048-layout-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* device : {"1080x2520", "tablet", "phone", "long", "full", "1200x1600"}) {
        SCOPED_TRACE(device);
        const fs::path shot = dir / (std::string(device) + ".png");
        const std::string command = testsupport::Quoted(ORCHARD_BINARY) + " --headless --seed 5 --lang en --frames 20" +
                                    " --scene Game2048/Scenes/Game2048 --device " + device + " --data-dir " +
                                    testsupport::Quoted((dir / device).string()) + " --screenshot " +
                                    testsupport::Quoted(shot.string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto picture = orchard::sdl::LoadPng(shot.string());
        ASSERT_TRUE(picture);
        const int margin = picture->width / 50;
        // The score boxes line up with the board's right edge, not past it.
        const Box board = Find(*picture, 0xb59b7cu), scores = Find(*picture, 0xbfa58au);
        EXPECT_LE(scores.right, board.right + 1);
        for (auto [colour, what, runs] : {std::tuple{0xb59b7cu, "board", 1}, std::tuple{0xbfa58au, "score boxes", 2}}) {
            const Box box = Find(*picture, colour);
            ASSERT_TRUE(box.found()) << what;
            EXPECT_GE(box.left, margin) << what;
            EXPECT_LE(box.right, picture->width - 1 - margin) << what;
            EXPECT_GE(box.top, margin) << what;
            EXPECT_LE(box.bottom, picture->height - 1 - margin) << what;
            EXPECT_EQ(box.runsAcross, runs) << what;
        }
    }
    fs::remove_all(dir);
}
