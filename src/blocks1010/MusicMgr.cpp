/*
 * Loads the block game's clips by name and plays them through one shared audio source. Load has to
 * run before Play, which looks clips up in the map it fills.
 */
#include "blocks1010/MusicMgr.h"

#include "engine/Engine.h"
#include "profile/Config.h"

namespace orchard::blocks1010 {

// "Drag" and "effect_up" belong to the set but nothing plays them.
const char* const MusicMgr::kClipNames[8] = {"effect_click", "Drag", "Drop", "effect_elimination",
                                             "effect_item_2", "effect_level_win", "effect_up", kMusicClip};

void MusicMgr::Load() {
    for (const char* name : kClipNames) {
        auto clip = resources().GetClip(std::string(kAudioFolder) + name);
        if (!clip) log().Error("no sound \"" + std::string(kAudioFolder) + name + "\"");
        // A clip that failed to load is stored as null, which Play and musicPlaying treat like a
        // missing name.
        clips[name] = std::move(clip);
    }
}

void MusicMgr::Play(const std::string& name) {
    if (!musicAudio || !Config::Of(engine()).AudioOn()) return;
    auto it = clips.find(name);
    if (it == clips.end() || !it->second) {
        log().Error("the block game has no sound \"" + name + "\"");
        return;
    }
    musicAudio->Stop();
    // Set on every play because the source is shared; StopMusic reads this flag to tell music from
    // an effect, which it leaves playing.
    musicAudio->loop = name == kMusicClip;
    musicAudio->clip = it->second;
    musicAudio->Play();
}

void MusicMgr::StopMusic() {
    if (musicAudio && musicAudio->loop) musicAudio->Stop();
}

bool MusicMgr::musicPlaying() const {
    auto it = clips.find(kMusicClip);
    return musicAudio && it != clips.end() && it->second && musicAudio->clip == it->second && musicAudio->isPlaying();
}

}  // namespace orchard::blocks1010
