// The profile as it loads from a store whose entries hold anything: random record texts and
// random numbers under the profile's keys. What loads must be well formed.

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Prefs.h"
#include "profile/Config.h"

using orchard::fuzzing::Check;

namespace {

constexpr std::string_view kIntKeys[] = {"AdStatus", "EnterFirstLevel", "Rated", "RateDate", "LastCoinDate",
                                         "AudioOn", "MusicOn", "MyStar", "MyCoin", "MyHint", "MyBomb",
                                         "MyRefresh", "MyAddTime", "CurrentMode", "CurrentLevel",
                                         "MaxLevelMode1", "MaxLevelMode2", "MaxLevelMode3"};

std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(at);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

std::string RecordText(const orchard::Config::Records& records) {
    std::string text;
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? ";" : "") + std::to_string(records[i]);
    return text;
}

}  // namespace

// Input: a bitmask byte of which int keys are present, then 4 bytes per present key, then the
// three record texts separated by NUL bytes (a missing one is no key).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orchard::fuzzing::Input in(data, size);
    engine::MemoryPrefs prefs;
    const std::uint8_t mask = in.Byte();
    for (std::size_t k = 0; k < std::size(kIntKeys); ++k) {
        if (!((mask >> (k % 8)) & 1)) continue;
        std::uint32_t raw = 0;
        for (int b = 0; b < 4; ++b) raw = raw << 8 | in.Byte();
        std::int32_t value;
        std::memcpy(&value, &raw, sizeof value);
        prefs.SetInt(kIntKeys[k], value);
    }
    const std::vector<std::string_view> texts = Split(in.Rest(), '\0');
    for (std::size_t m = 0; m < 3 && m < texts.size(); ++m)
        prefs.SetString("RecordMode" + std::to_string(m + 1), texts[m]);

    orchard::Config config;
    config.SetStore(&prefs);
    config.LoadAll();

    // Whatever happened, the derived values can be worked out.
    (void)config.StarMode();
    (void)config.ScoreMode();
    // One value that cannot be read never stops the load.
    Check(config.IsLoaded(), "the profile loads whatever it holds");

    // A finished load converted every old stock into coins and stored what it holds.
    Check(config.MyHint() == 0 && config.MyBomb() == 0 && config.MyRefresh() == 0 && config.MyAddTime() == 0,
          "old stocks are converted");
    Check(prefs.GetInt("MyCoin", INT_MIN) == config.MyCoin(), "the balance is stored as it loaded");
    Check(config.MyCoin() >= 0, "the balance is never below 0");
    for (int mode = 1; mode <= 3; ++mode) {
        const std::string key = "RecordMode" + std::to_string(mode);
        Check(prefs.HasKey(key), key + " is stored after a load");
        // What loaded is what a save writes back: save, load again, same records.
        config.SaveRecord(mode);
        const std::string saved = prefs.GetString(key);
        Check(saved == RecordText(*config.RecordsOf(mode)), key + " saves as loaded");
        Check(Split(saved, ';').size() == orchard::Config::kLevelsPerMode, key + " saves 100 values");
    }
    orchard::Config again;
    again.SetStore(&prefs);
    again.LoadAll();
    Check(again.IsLoaded(), "a saved profile loads again");
    for (int mode = 1; mode <= 3; ++mode)
        Check(*again.RecordsOf(mode) == *config.RecordsOf(mode), "records load as they were saved");
    Check(again.MyCoin() == config.MyCoin(), "the balance loads as it was saved");
    return 0;
}
