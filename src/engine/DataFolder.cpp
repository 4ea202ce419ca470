#include "engine/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// A variable that names an absolute folder; relative ones would move with the working folder.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::filesystem::path DataFolder(const std::optional<std::string>& dataDirFlag) {
    if (dataDirFlag && !dataDirFlag->empty()) return std::filesystem::path(*dataDirFlag);
    if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *xdg / "orchard";
    if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / "orchard";
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec || temp.empty()) temp = "/tmp";
    // The temporary folder is shared; a name per user keeps players' settings apart.
    return temp / ("orchard-" + std::to_string(geteuid()));
}

SmallFile ReadSmallFile(const std::filesystem::path& file, std::size_t limit, bool followLinks) {
    SmallFile out;
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!followLinks) flags |= O_NOFOLLOW;
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP) out.why = "it is a link";
        else if (errno != ENOENT && errno != ENOTDIR) out.why = "it cannot be opened";
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.why = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
        out.why = "it is larger than " + std::to_string(limit) + " bytes";
    } else {
        // Read to the limit and one byte past it: a file that grew meanwhile is refused too.
        std::string text(limit + 1, '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got > limit) {
            out.why = "it is larger than " + std::to_string(limit) + " bytes";
        } else {
            text.resize(got);
            out.text = std::move(text);
        }
    }
    ::close(fd);
    return out;
}

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    fd_ = ::open((folder / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        // Nothing here can be written, so nothing here can be overwritten either.
        held_ = true;
        return;
    }
#if defined(__EMSCRIPTEN__)
    // One page is one copy of the game; the browser's storage has no second writer to fear.
    held_ = true;
#else
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
    } else if (errno == EWOULDBLOCK) {
        takenByAnother_ = true;
    } else {
        held_ = true;  // a file system without locks: as before, one trusts there is one copy
    }
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
