#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

    void AddSprite(std::string path, std::shared_ptr<const Sprite> sprite);
    std::shared_ptr<const Sprite> GetSprite(std::string_view path) const;
    const std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Sprites() const { return sprites_; }

    void AddClip(std::string path, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> GetClip(std::string_view path) const;
    const std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Clips() const { return clips_; }

    void AddTemplate(std::string path, TemplateBuilder builder);
    const TemplateBuilder* GetTemplate(std::string_view path) const;
    bool HasTemplate(std::string_view path) const { return GetTemplate(path) != nullptr; }

    // $ORCHARD_ASSETS, else assets/ beside or above the executable, else the source tree's.
    static std::filesystem::path DefaultRoot();
    static bool IsSafeRelativePath(std::string_view path);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
};

}  // namespace engine
