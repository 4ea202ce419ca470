#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its files: the --data-dir folder if one was given, else
// $XDG_DATA_HOME/orchard (when set to an absolute path), else ~/.local/share/orchard, else a
// folder of this user's under the temporary folder.
std::filesystem::path DataFolder(const std::optional<std::string>& dataDirFlag);

// A small file read whole only when it is what it seems: a regular file (opened without
// blocking, so a FIFO never hangs the reader; with `followLinks` false a link is refused too)
// of at most `limit` bytes. Otherwise nothing, and `why` says why (for the one log line).
struct SmallFile {
    std::optional<std::string> text;
    std::string why;  // empty when read, or when there is no file at all
};
SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t limit, bool followLinks = true);

// The one writer of a data folder: an advisory lock on a file in it, which the kernel releases
// when the holder dies, however it dies. A second copy of the game on the same folder finds it
// held and reads the saved progress without writing.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "orchard.lock";
    // Tries to take the lock of `folder` (made when missing).
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this process is the folder's writer, or when no lock can be had here at all
    // (a folder that cannot be written is read-only anyway).
    bool held() const { return held_; }
    // True when another live process holds the folder.
    bool takenByAnother() const { return takenByAnother_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool takenByAnother_ = false;
};

}  // namespace engine
