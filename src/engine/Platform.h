#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Log;

// What the game asks of the device: its screen, language, identity, quitting and links.
// Front ends fill it in; headless it answers with the values it was given.
class Platform {
public:
    virtual ~Platform() = default;

    Vec2 screenSize{720, 1280};
    std::string language = "en";  // "zh", "zh_TW", "en_US", ...
    std::string appIdentifier = "org.orchard.game";
    std::string version = ORCHARD_VERSION;

    int screenWidth() const { return static_cast<int>(screenSize.x); }
    int screenHeight() const { return static_cast<int>(screenSize.y); }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Opens a link in the system's browser or store where there is one.
    virtual void OpenURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void SetLog(Log* log) { log_ = log; }

protected:
    Log* log_ = nullptr;

private:
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
