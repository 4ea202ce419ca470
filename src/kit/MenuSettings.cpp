/*
 * Reads the optional settings file of the menu's extras into one shared object and builds the
 * address of the regional lookup. Loading hands the file's text to the parser, which goes line by
 * line and answers a bad line with a warning instead of stopping. Values gather in local objects
 * first; the shared one is written only after the parse has ended.
 */
#include "kit/MenuSettings.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace orchard {

namespace {

// Dropping '\r' lets files with Windows line ends parse the same. For "  x=1\r" the first kept
// index is 2 and the last is 4, which gives a length of 3.
std::string_view Trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The whole text has to be the number: "12" passes, "12x" stops early at the x, and "+5" or a
// value too large for an int fails. `out` may have been written even when the result is false.
bool ToInt(std::string_view text, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// A code a player can type: printable ASCII, no spaces.
bool TypableCode(std::string_view code) {
    return !code.empty() && code.size() <= 64 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c > ' ' && c < 127; });
}

constexpr int kMostCoins = 10'000'000;

// A web page to open: https, printable, no spaces.
bool WebPage(std::string_view url) {
    // Searching backwards from position 0 is a prefix test. The prefix has 8 characters, so a size
    // above 8 demands something after it.
    return url.rfind("https://", 0) == 0 && url.size() > 8 && url.size() <= 512 &&
           std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 127; });
}

}  // namespace

MenuSettings& MenuSettingsOf(engine::Engine& engine) { return engine.Shared<MenuSettings>(); }

// A refused value leaves the setting as it was, and a repeated name overrides the earlier one:
// gift-coins 50 followed by gift-coins 0 gives a warning and keeps 50.
MenuSettings ParseMenuSettings(std::string_view text, std::string_view source, engine::Log& log) {
    MenuSettings settings;
    GiftOffer offer;
    bool anyGift = false, coinsGiven = false;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    std::string raw;
    auto complain = [&](const std::string& what) { log.Warning(std::string(source) + ":" + std::to_string(lineNo) + ": " + what); };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The line, and the key and value cut from it, are views into `raw` and hold only until
        // the next getline.
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Splitting at the first '=' lets a value contain more of them, as the query of a page
        // address may.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            complain("expected NAME = VALUE; the line is skipped");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (key == "gift-code") {
            anyGift = true;
            if (TypableCode(value)) offer.code = value;
            else complain("gift-code must be 1 to 64 printable characters without spaces");
        } else if (key == "gift-start" || key == "gift-end") {
            anyGift = true;
            int n = 0;
            if (!ToInt(value, n)) complain(std::string(key) + " must be a whole number");
            else (key == "gift-start" ? offer.start : offer.end) = n;
        } else if (key == "gift-coins") {
            anyGift = true;
            int n = 0;
            if (!ToInt(value, n) || n < 1 || n > kMostCoins) complain("gift-coins must be a whole number from 1 to " + std::to_string(kMostCoins));
            else offer.coins = n, coinsGiven = true;
        } else if (key == "where-are-you") {
            // Building the address serves only as a test here; the value is stored as written,
            // without the path that the function adds.
            if (WhereAreYouUrl(value).empty()) complain("where-are-you must be a host name or an https:// address");
            else settings.whereAreYou = value;
        } else if (key == "rate-page" || key == "more-games-page" || key == "other-app-page") {
            if (!WebPage(value)) complain(std::string(key) + " must be an https:// address");
            else (key == "rate-page" ? settings.ratePage : key == "more-games-page" ? settings.moreGamesPage : settings.otherAppPage) = value;
        } else {
            complain("unknown setting \"" + std::string(key) + "\" (" + std::string(kExtrasSettingNames) + ")");
        }
    }
    // The start and end are optional and keep their defaults. Any gift line, even a refused one,
    // sets `anyGift`, so a half-written offer gets a warning while a file without gift lines stays
    // quiet.
    if (!offer.code.empty() && coinsGiven) settings.gift = offer;
    else if (anyGift) log.Warning(std::string(source) + ": a gift offer needs gift-code and gift-coins; no gift is offered");
    return settings;
}

void LoadMenuSettings(engine::Engine& engine, const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / MenuSettings::kFileName;
    // Only a small regular file: a FIFO would hang the start, a link to a device fill memory.
    const engine::SmallFile in = engine::ReadSmallFile(file, MenuSettings::kLargestFile);
    if (!in.text) {
        if (!in.why.empty()) engine.log().Warning(file.string() + " is ignored: " + in.why);
        return;  // no extras configured: no gift, no lookup
    }
    // Settings that the file leaves out come back with the defaults of a fresh object and
    // overwrite what the shared one held.
    MenuSettings& settings = MenuSettingsOf(engine);
    MenuSettings read = ParseMenuSettings(*in.text, file.string(), engine.log());
    settings.gift = std::move(read.gift);
    settings.whereAreYou = std::move(read.whereAreYou);
    settings.ratePage = std::move(read.ratePage);
    settings.moreGamesPage = std::move(read.moreGamesPage);
    settings.otherAppPage = std::move(read.otherAppPage);
    engine.log().Info(std::string("menu extras read from ") + file.string() + (settings.gift ? ": a gift offer" : ": no gift offer") +
                      (settings.whereAreYou.empty() ? "" : ", a regional lookup"));
}

std::string WhereAreYouUrl(std::string_view address) {
    constexpr std::string_view kPath = "/iplookup/iplookup.php?format=js";
    // A '?' or '#' would turn the path appended below into part of a query or fragment, and with
    // an '@' the text before it would be user info, not the host that is compared below.
    if (address.empty() || std::any_of(address.begin(), address.end(), [](char c) { return c <= ' ' || c >= 127 || c == '?' || c == '#' || c == '@'; }))
        return "";
    std::string_view scheme = "https";
    if (const auto sep = address.find("://"); sep != std::string_view::npos) {
        scheme = address.substr(0, sep);
        address = address.substr(sep + 3);
        if (scheme != "https" && scheme != "http") return "";
    }
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    // Cut off at a port or path for the checks below only: "localhost:8080" compares as
    // "localhost", while the result keeps the port.
    const std::string_view host = address.substr(0, address.find_first_of(":/"));
    if (host.empty()) return "";
    // Plain http only to this machine; anywhere else the lookup goes over TLS.
    if (scheme == "http" && host != "localhost" && host != "127.0.0.1") scheme = "https";
    return std::string(scheme) + "://" + std::string(address) + std::string(kPath);
}

}  // namespace orchard
