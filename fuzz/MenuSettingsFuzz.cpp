// The menu's extras file (extras.conf in the data folder, written by the player): whatever it
// says, an offered gift is one the menu can show and grant, the lookup's address is usable, and
// the log never shows the gift code.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "kit/MenuSettings.h"

using orchard::fuzzing::Check;

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Log log;
    const orchard::MenuSettings settings = orchard::ParseMenuSettings(text, "extras.conf", log);
    if (settings.gift) {
        const std::string& code = settings.gift->code;
        Check(!code.empty() && code.size() <= 64, "a gift code has 1 to 64 characters");
        for (char c : code) Check(c > ' ' && c < 127, "a gift code can be typed");
        Check(settings.gift->coins >= 1 && settings.gift->coins <= 10'000'000, "a gift grants coins within range");
        // A code that the text holds once, as its value, must not reach the log (short codes,
        // and those that quote the file's name or the settings' names, may be in a message by
        // chance).
        if (code.size() >= 16 && code.find("extras.conf") == std::string::npos &&
            orchard::kExtrasSettingNames.find(code) == std::string_view::npos && Count(text, code) == 1)
            for (const std::string& line : log.Lines())
                Check(line.find(code) == std::string::npos, "the log shows the gift code: " + line);
    }
    if (!settings.whereAreYou.empty())
        Check(!orchard::WhereAreYouUrl(settings.whereAreYou).empty(), "the lookup's address can be used");
    return 0;
}
