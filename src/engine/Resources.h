#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Engine;
class DiskCache;
class GlyphSource;
struct Sprite;
struct AudioClip;

// Everything the game loads by path: texts from the assets folder ("Maps/Easy1" is
// assets/Maps/Easy1.txt), and sprites, audio clips and templates registered by the code that
// makes them. A path that is absolute or climbs out of the assets folder finds nothing.
class Resources {
public:
    using TemplateBuilder = std::function<GameObject&(Engine&, GameObject* parent)>;

    explicit Resources(std::filesystem::path assetsRoot = DefaultRoot());

    std::optional<std::string> Text(std::string_view path) const;
    // A file of the assets folder by its own name ("texts/en.po").
    std::optional<std::string> File(std::string_view path) const;
    const std::filesystem::path& Root() const { return root_; }

    using SpriteMaker = std::function<std::shared_ptr<const Sprite>()>;
    using ClipMaker = std::function<std::shared_ptr<const AudioClip>()>;

    // A sprite or clip is registered made, or with the function that makes it on first use,
    // so that a start draws only what the first screen shows. Given a key as well, what was
    // made is kept in the disk cache (when there is one) and read back on later runs instead of
    // being made again. The key names everything the result depends on besides its path and
    // the program: the art's version, the pixel size, the fonts.
    void AddSprite(std::string path, std::shared_ptr<const Sprite> sprite);
    void AddSprite(std::string path, SpriteMaker make);
    void AddSprite(std::string path, std::string key, SpriteMaker make);
    std::shared_ptr<const Sprite> GetSprite(std::string_view path) const;
    bool HasSprite(std::string_view path) const { return sprites_.find(path) != sprites_.end(); }
    std::vector<std::string> SpritePaths() const;

    void AddClip(std::string path, std::shared_ptr<const AudioClip> clip);
    void AddClip(std::string path, ClipMaker make);
    void AddClip(std::string path, std::string key, ClipMaker make);
    std::shared_ptr<const AudioClip> GetClip(std::string_view path) const;
    bool HasClip(std::string_view path) const { return clips_.find(path) != clips_.end(); }
    std::vector<std::string> ClipPaths() const;

    void AddTemplate(std::string path, TemplateBuilder builder);
    const TemplateBuilder* GetTemplate(std::string_view path) const;
    bool HasTemplate(std::string_view path) const { return GetTemplate(path) != nullptr; }

    // Where made sprites and clips are kept between runs; none unless set.
    void SetDiskCache(std::shared_ptr<DiskCache> cache) { cache_ = std::move(cache); }
    const std::shared_ptr<DiskCache>& diskCache() const { return cache_; }
    // Colour glyphs for pictures, from fonts the front end opened; null when there are none.
    void SetGlyphs(const GlyphSource* glyphs) { glyphs_ = glyphs; }
    const GlyphSource* glyphs() const { return glyphs_; }

    // How many sprites and clips were made by their makers, and how many read from the disk cache.
    struct MakeCounts {
        int made = 0;
        int read = 0;
    };
    const MakeCounts& counts() const { return counts_; }

    // $ORCHARD_ASSETS, else assets/ beside or above the executable, else the source tree's.
    static std::filesystem::path DefaultRoot();
    // What DefaultRoot finds beside the program `exe`: <exe>/../share/orchard once installed,
    // else the nearest assets/ above it (a build folder); empty when there is neither.
    static std::filesystem::path AssetsBeside(const std::filesystem::path& exe);
    static bool IsSafeRelativePath(std::string_view path);

private:
    std::filesystem::path root_;
    template <class T>
    struct Lazy {
        mutable std::shared_ptr<const T> made;
        mutable std::function<std::shared_ptr<const T>()> make;
        std::string key;  // empty: not kept on disk
    };
    template <class T>
    std::shared_ptr<const T> Get(const std::map<std::string, Lazy<T>, std::less<>>& map, std::string_view path) const;

    std::map<std::string, Lazy<Sprite>, std::less<>> sprites_;
    std::map<std::string, Lazy<AudioClip>, std::less<>> clips_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::shared_ptr<DiskCache> cache_;
    const GlyphSource* glyphs_ = nullptr;
    mutable MakeCounts counts_;
};

}  // namespace engine
