#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct Sprite;
struct AudioClip;
class Log;

// Where made pictures and sounds are kept: $ORCHARD_CACHE_DIR when set, else
// $XDG_CACHE_HOME/orchard (when absolute), else ~/.cache/orchard; empty when there is no home.
std::filesystem::path CacheFolder();

// Sprites and clips that code made, kept between runs: one file per resource path, holding the
// key it was made for (the program, the path, and what the maker says it depends on), the
// lengths and a checksum. An entry that is missing, damaged or made for another key reads as
// nothing, so the caller makes it again and stores it over the old one. Files are written
// whole under another name and renamed, so a reader never sees half of one; a folder that
// cannot be written simply keeps nothing.
//
// The folder is used only when this user owns it and no one else may write it (as ssh treats
// its folder): anyone who could plant an entry there could make the game draw it, since the key
// is public and the checksum no secret. Entries are read only when they are regular files, not
// links. Temporary files that writers which died left behind are removed when first used.
class DiskCache {
public:
    // `program` tells builds apart, so that a rebuilt game never shows what an older one drew.
    explicit DiskCache(std::filesystem::path folder, std::string program = ProgramIdentity());
    // The running executable's size and modification time.
    static std::string ProgramIdentity();

    std::shared_ptr<const Sprite> LoadSprite(std::string_view path, std::string_view key) const;
    std::shared_ptr<const AudioClip> LoadClip(std::string_view path, std::string_view key) const;
    void Store(std::string_view path, std::string_view key, const Sprite& sprite);
    void Store(std::string_view path, std::string_view key, const AudioClip& clip);

    const std::filesystem::path& folder() const { return folder_; }
    // Where the cache says, once, why it keeps nothing or ignores an entry; none when null.
    void SetLog(Log* log) { log_ = log; }
    // Whether the folder may be used (checked, and made when missing, on first use).
    bool Usable() const;
    // The file that holds the entry of `path`.
    std::filesystem::path FileFor(std::string_view path) const;

private:
    enum class Kind : std::uint32_t { Sprite = 1, Clip = 2 };
    using Buffer = std::unique_ptr<char[]>;
    std::string FullKey(std::string_view path, std::string_view key) const;
    bool Read(Kind kind, std::string_view path, std::string_view key, Buffer& data, std::string_view& payload) const;
    void Ignored(const std::filesystem::path& file, std::string_view why) const;
    void Write(Kind kind, std::string_view path, std::string_view key, const std::string& payload);

    std::filesystem::path folder_;
    std::string program_;
    bool writable_ = true;  // false once the folder could not be made or written
    unsigned written_ = 0;
    Log* log_ = nullptr;
    mutable int usable_ = -1;  // not yet checked, 0 or 1
    mutable bool toldEntry_ = false;
};

}  // namespace engine
