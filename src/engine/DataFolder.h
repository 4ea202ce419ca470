#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Where the game keeps its files: the --data-dir folder if one was given, else
// $XDG_DATA_HOME/orchard (when set to an absolute path), else ~/.local/share/orchard, else a
// folder of this user's under the temporary folder.
std::filesystem::path DataFolder(const std::optional<std::string>& dataDirFlag);

}  // namespace engine
