#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/MoveType.h"

namespace engine {
class Engine;
class Log;
class Resources;
}  // namespace engine

namespace orchard {

class Config;

// The value of a level block's "Mode" line. Nothing in play reads it.
enum class GameMode : std::int32_t { Normal = 0, easy = 1, Quick = 2, Midnight = 3 };

// The name of the value, or its number when the "Mode" line gave one without a name.
std::string GameModeName(GameMode mode);

struct ParseResult {
    bool ok = true;
    // "<resource>:<line>: expected ..." when the text was refused.
    std::string error;
    // False when no line opened the level's block, so the record kept its earlier grid.
    bool blockFound = false;
};

// The level of the current attempt, read from a level text. An engine has one record (Of());
// every load overwrites it and fields whose line a block lacks keep the values of the previous
// load.
struct LevelData {
    std::int32_t XMax = 0;
    std::int32_t YMax = 0;
    // Cell codes, index = column + row * XMax; 0 no cell, 1 a cell that gets a fruit or stake.
    std::vector<std::int32_t> MapType;
    // Second numbers of "code:data" cells; absent when the block has none.
    std::optional<std::vector<std::int32_t>> MapData;
    // The block's "SQ" numbers, last listed first.
    std::optional<std::vector<std::int32_t>> Sequence;
    std::int32_t SequenceLength = 0;
    orchard::MoveType MoveType = orchard::MoveType::None;
    // Centre of column 0 and row 0, and the cell pitch, in hundredths of a world unit.
    float XOffset = 0;
    float YOffset = 0;
    float FruitSize = 0;
    std::int32_t RepeatNumber = 4;
    std::int32_t AddNumber = 0;
    std::int32_t StakeNumber = 0;
    std::int32_t IceNumber = 0;
    std::int32_t HideNumber = 0;
    // Time limit, and the used times below which two and three stars are earned, in seconds.
    float Time1 = 0;
    float Time2 = 0;
    float Time3 = 0;
    std::int32_t CurrentLevel = 0;
    orchard::GameMode GameMode = orchard::GameMode::Normal;
    bool IsPad = false;

    static constexpr std::int32_t kMaxGridSide = 64;

    static LevelData& Of(engine::Engine& engine);

    // Parses the block "Level <CurrentLevel>" of `mapText` and works out the screen-dependent
    // fields from the profile's screen flags. `resourceName` names the text in error messages.
    // On an error the fields set by earlier lines keep their new values.
    ParseResult ProcessGameDataFromString(std::string_view mapText, const Config& config,
                                          std::string_view resourceName = "level text");

    // Reads level `currentLevel` of the profile's current mode from the level texts; a missing
    // text plays Easy level 1 instead. Errors also go to `log` when one is given.
    ParseResult LoadDataFromLocal(std::int32_t currentLevel, const engine::Resources& resources,
                                  const Config& config, float screenWidth, float screenHeight,
                                  engine::Log* log = nullptr);
};

// Tablet-shaped: height / width below 1.5.
bool IsPadScreen(float screenWidth, float screenHeight);

// "Maps/" or "MapsHD/" + mode word + text number, ten levels per text.
std::string LevelResourceName(std::int32_t level, const Config& config);

}  // namespace orchard
