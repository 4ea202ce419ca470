#include "profile/Config.h"

#include "engine/Prefs.h"

namespace orchard {

Config& Config::SharedConfig() {
    static Config shared;
    return shared;
}

void Config::Persist(std::string_view key, int value) {
    if (store_) store_->SetInt(key, value);
}

void Config::SetCurrentMode(int value) {
    curretMode = value;
    Persist("CurrentMode", value);
}

void Config::SetCurrentLevel(int value) {
    currentLevel = value;
    Persist("CurrentLevel", value);
}

}  // namespace orchard
