// Level texts as the game, the level tool and the play controller read them: the parser, the
// check that refuses a level the board cannot play, and, for a sound level, the deal and the
// board's text.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Random.h"
#include "link/BoardText.h"
#include "link/LevelCheck.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "profile/Config.h"

using orchard::fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orchard::fuzzing::Input in(data, size);
    // First byte: the level searched (1 to 16, so that seeds find their blocks) and the screen.
    const std::uint8_t choice = in.Byte();
    const std::string text(in.Rest());

    orchard::Config config;
    switch (choice >> 6) {
        case 1: config.isPad = true; break;
        case 2: config.isLongScreen = true; break;
        case 3: config.isFullScreen = true; break;
        default: break;
    }
    orchard::LevelData level;
    level.CurrentLevel = 1 + (choice & 15);
    level.IsPad = config.isPad;
    const orchard::ParseResult parsed = level.ProcessGameDataFromString(text, config, "fuzz");
    Check(parsed.ok || !parsed.error.empty(), "a refused text says why");
    Check(parsed.ok || parsed.error.rfind("fuzz:", 0) == 0, "an error names the text: " + parsed.error);
    if (!parsed.ok || !parsed.blockFound) return 0;

    // What the parser promises whatever the text says.
    Check(level.XMax >= 0 && level.YMax >= 0, "grid sides are never negative");
    Check(level.XMax <= orchard::LevelData::kMaxGridSide && level.YMax <= orchard::LevelData::kMaxGridSide,
          "grid sides stay within the limit");
    const auto cells = static_cast<std::size_t>(level.XMax) * static_cast<std::size_t>(level.YMax);
    Check(level.MapType.size() == cells || level.MapType.empty(), "one cell code a cell");
    Check(!level.MapData || level.MapData->size() == level.MapType.size(), "one data entry a cell");
    Check(level.SequenceLength >= 0, "a sequence length is a count");
    Check(level.SequenceLength == 0 ||
              (level.Sequence && level.Sequence->size() >= static_cast<std::size_t>(level.SequenceLength)),
          "the sequence holds what it counts");

    // A level the check passes is dealt as the play controller and `orchard-levels board` deal it:
    // the board alone, from a seeded random source.
    if (!orchard::LevelProblems(level).empty()) return 0;
    engine::Random random(1 + (choice & 3));
    orchard::Map map(random, level);
    map.InitMap();
    map.InitSeg();
    map.InitFruits();
    const std::string board = orchard::BoardText(map);
    Check(board.find("waiting:") != std::string::npos, "the board text lists the waiting fruits");
    return 0;
}
