#include "engine/DataFolder.h"

#include <unistd.h>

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

}  // namespace engine
