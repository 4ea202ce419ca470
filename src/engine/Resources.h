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
    const std::filesystem::path& Root() const { return root_; }

    using SpriteMaker = std::function<std::shared_ptr<const Sprite>()>;
    using ClipMaker = std::function<std::shared_ptr<const AudioClip>()>;

    // A sprite or clip is registered made, or with the function that makes it on first use,
    // so that a start draws only what the first screen shows.
    void AddSprite(std::string path, std::shared_ptr<const Sprite> sprite);
    void AddSprite(std::string path, SpriteMaker make);
    std::shared_ptr<const Sprite> GetSprite(std::string_view path) const;
    bool HasSprite(std::string_view path) const { return sprites_.find(path) != sprites_.end(); }
    std::vector<std::string> SpritePaths() const;

    void AddClip(std::string path, std::shared_ptr<const AudioClip> clip);
    void AddClip(std::string path, ClipMaker make);
    std::shared_ptr<const AudioClip> GetClip(std::string_view path) const;
    bool HasClip(std::string_view path) const { return clips_.find(path) != clips_.end(); }
    std::vector<std::string> ClipPaths() const;

    void AddTemplate(std::string path, TemplateBuilder builder);
    const TemplateBuilder* GetTemplate(std::string_view path) const;
    bool HasTemplate(std::string_view path) const { return GetTemplate(path) != nullptr; }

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
        std::shared_ptr<const T> Get() const;
    };
    std::map<std::string, Lazy<Sprite>, std::less<>> sprites_;
    std::map<std::string, Lazy<AudioClip>, std::less<>> clips_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
};

}  // namespace engine
