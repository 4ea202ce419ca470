/*
 * Finds game data by path: texts are read from files under root_ at each call, while sprites,
 * clips and templates come from maps filled by the Add methods. A sprite or clip may be registered
 * as a maker only; Get then runs it on first request, or reads the result from the disk cache, and
 * remembers the outcome. Get is const and changes the entry through its mutable members.
 * DefaultRoot chooses the assets folder when the caller names none.
 */
#include "engine/Resources.h"

#include "engine/DiskCache.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

Resources::Resources(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

bool Resources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(path)};
    // Compares whole path parts, so "a..b" passes, while "a/../b" is refused though it would stay
    // inside the folder. Only the text is examined, not the disk.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Resources::Text(std::string_view path) const {
    // Checked before the suffix is added, because File would see ".txt" for an empty path and
    // "...txt" for "..", and accept both.
    if (!IsSafeRelativePath(path)) return std::nullopt;
    return File(std::string(path) + ".txt");
}

std::optional<std::string> Resources::File(std::string_view path) const {
    if (!IsSafeRelativePath(path)) return std::nullopt;
    // Binary mode leaves line endings as they are in the file. A file that cannot be opened gives
    // nullopt, an empty one an empty string.
    std::ifstream in(root_ / std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Paths come out sorted, as the map keeps them, and include entries not made yet.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// The unnamed last pointer is never read; its type lets the template Get pick between the sprite
// and the clip overload.
std::shared_ptr<const Sprite> Load(const DiskCache& cache, std::string_view path, std::string_view key, const Sprite*) {
    return cache.LoadSprite(path, key);
}
std::shared_ptr<const AudioClip> Load(const DiskCache& cache, std::string_view path, std::string_view key, const AudioClip*) {
    return cache.LoadClip(path, key);
}

}  // namespace

// Made once: from the disk cache when it holds this key, else by the maker (and then kept
// there); a maker that gave nothing is not asked again.
template <class T>
std::shared_ptr<const T> Resources::Get(const std::map<std::string, Lazy<T>, std::less<>>& map, std::string_view path) const {
    auto it = map.find(path);
    if (it == map.end()) return nullptr;
    const Lazy<T>& entry = it->second;
    // Without a maker the entry is settled: it was registered made, or the maker has run, in which
    // case null is the lasting answer.
    if (entry.made || !entry.make) return entry.made;
    const bool kept = cache_ && !entry.key.empty();
    // Null from the cache leads on to the maker below.
    if (kept) entry.made = Load(*cache_, path, entry.key, static_cast<const T*>(nullptr));
    if (entry.made) {
        ++counts_.read;
    } else {
        entry.made = entry.make();
        // Counts runs of makers, including those that gave nothing.
        ++counts_.made;
        if (kept && entry.made) cache_->Store(path, entry.key, *entry.made);
    }
    // Marks the entry as settled and frees whatever the maker had captured.
    entry.make = nullptr;
    return entry.made;
}

void Resources::AddSprite(std::string path, std::shared_ptr<const Sprite> sprite) {
    // Replaces the whole entry if the path was registered before; sprites already handed out live
    // on through their shared pointers.
    sprites_.insert_or_assign(std::move(path), Lazy<Sprite>{std::move(sprite), nullptr, {}});
}

void Resources::AddSprite(std::string path, SpriteMaker make) {
    sprites_.insert_or_assign(std::move(path), Lazy<Sprite>{nullptr, std::move(make), {}});
}

// An empty key acts like the overload without one: the sprite is not kept on disk.
void Resources::AddSprite(std::string path, std::string key, SpriteMaker make) {
    sprites_.insert_or_assign(std::move(path), Lazy<Sprite>{nullptr, std::move(make), std::move(key)});
}

std::shared_ptr<const Sprite> Resources::GetSprite(std::string_view path) const { return Get(sprites_, path); }

std::vector<std::string> Resources::SpritePaths() const { return Keys(sprites_); }

void Resources::AddClip(std::string path, std::shared_ptr<const AudioClip> clip) {
    clips_.insert_or_assign(std::move(path), Lazy<AudioClip>{std::move(clip), nullptr, {}});
}

void Resources::AddClip(std::string path, ClipMaker make) {
    clips_.insert_or_assign(std::move(path), Lazy<AudioClip>{nullptr, std::move(make), {}});
}

void Resources::AddClip(std::string path, std::string key, ClipMaker make) {
    clips_.insert_or_assign(std::move(path), Lazy<AudioClip>{nullptr, std::move(make), std::move(key)});
}

std::shared_ptr<const AudioClip> Resources::GetClip(std::string_view path) const { return Get(clips_, path); }

std::vector<std::string> Resources::ClipPaths() const { return Keys(clips_); }

void Resources::AddTemplate(std::string path, TemplateBuilder builder) {
    templates_.insert_or_assign(std::move(path), std::move(builder));
}

const Resources::TemplateBuilder* Resources::GetTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    // Points into the map: adding other paths leaves it valid, while registering the same path
    // again changes the builder it points to.
    return it == templates_.end() ? nullptr : &it->second;
}

std::filesystem::path Resources::DefaultRoot() {
    // An empty variable counts as unset; a non-empty one is taken without checking that the folder
    // exists.
    if (const char* env = std::getenv("ORCHARD_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Where this link cannot be read, `ec` is set instead of an exception thrown, and the path
    // fixed at build time is used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (auto beside = ec ? std::filesystem::path() : AssetsBeside(exe); !beside.empty()) return beside;
    return ORCHARD_SOURCE_ASSETS;
}

std::filesystem::path Resources::AssetsBeside(const std::filesystem::path& exe) {
    std::error_code ec;
    // For /usr/games/orchard this is /usr/games, so /usr/share/orchard is tried first. For
    // /src/build/orchard the loop tries /src/build/assets, then /src/assets, and stops before the
    // root. A folder counts only if it has Maps inside, and an error while looking counts as not
    // found.
    const auto dir = exe.parent_path();
    // Installed: <prefix>/games/orchard (or bin/) keeps its data in <prefix>/share/orchard.
    if (auto installed = dir.parent_path() / "share" / "orchard"; std::filesystem::is_directory(installed / "Maps", ec))
        return installed;
    // A build folder in the source tree: the nearest assets/ above it.
    for (auto up = dir; !up.empty() && up != up.root_path(); up = up.parent_path())
        if (std::filesystem::is_directory(up / "assets" / "Maps", ec)) return up / "assets";
    return {};
}

}  // namespace engine
