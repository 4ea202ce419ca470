#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace orchard {

// A gift offer: a code, the number that tells this offer from the next one with the same code,
// its end (kept, read by nothing) and the coins it grants.
struct GiftOffer {
    std::string code;
    int start = 0;
    int end = 0;
    int coins = 0;
};

// The answer of a plain web request: the text, or the transfer error.
struct WebAnswer {
    bool ok = false;
    std::string text;
    std::string error;
};

// What the player's own installation configures for the menu's extras (one per engine): the
// gift offer, if any, and the address of the regional advert lookup, if any. Both are read from
// the file "extras.conf" in the data folder; nothing in the game sets them.
struct MenuSettings {
    static constexpr std::string_view kFileName = "extras.conf";
    // A larger extras file is no file of settings: it is ignored.
    static constexpr std::size_t kLargestFile = 64 * 1024;

    std::optional<GiftOffer> gift;
    // Where the regional lookup asks; empty: it asks nothing and changes nothing.
    std::string whereAreYou;
    // The web pages that stand in for the phone store's: rating, the maker's other games and its
    // other app (https addresses). A button whose page is not configured is not shown.
    std::string ratePage, moreGamesPage, otherAppPage;
    // Sends a GET to the address and calls back with the answer, now or in a later frame. Empty
    // in a build without a web client: the lookup then fails as a transfer error does.
    std::function<void(const std::string& url, std::function<void(WebAnswer)> done)> webGet;
};

MenuSettings& MenuSettingsOf(engine::Engine& engine);

// The settings extras.conf knows, as the log lists them for a line it does not understand.
inline constexpr std::string_view kExtrasSettingNames =
    "gift-code, gift-start, gift-end, gift-coins, where-are-you, rate-page, more-games-page, other-app-page";

// Reads the settings text of `source` (a file name for the log). A line that is not understood
// is logged by its number and skipped; no value is ever written to the log, a code least of all.
MenuSettings ParseMenuSettings(std::string_view text, std::string_view source, engine::Log& log);
// Reads "extras.conf" from the data folder into the engine's settings; a missing file gives none.
void LoadMenuSettings(engine::Engine& engine, const std::filesystem::path& dataFolder);

// The lookup's full address for a configured one: https:// unless the address names plain http
// on this machine (a local stand-in); empty when the address cannot be used.
std::string WhereAreYouUrl(std::string_view address);

}  // namespace orchard
