#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Which layers each layer's code may include, as the design's picture has them: arrows point
// down only, a game knows no other game, the kit knows no game, the menu (which opens the games)
// sits above them, and the desktop side knows no scene.
const std::map<std::string, std::set<std::string>>& Allowed() {
    static const std::set<std::string> base = {"engine", "profile", "bridge", "kit"};
    static const std::set<std::string> games = {"link", "game2048", "popstar", "blocks1010", "store"};
    static const std::map<std::string, std::set<std::string>> allowed = [] {
        std::map<std::string, std::set<std::string>> a;
        a["engine"] = {"engine"};
        a["profile"] = {"profile", "engine"};
        a["bridge"] = {"bridge", "profile", "engine"};
        a["kit"] = {"kit", "bridge", "profile", "engine"};
        for (const auto& game : games) {
            a[game] = base;
            a[game].insert(game);
        }
        a["menu"] = base;
        a["menu"].insert(games.begin(), games.end());
        a["menu"].insert("menu");
        a["scenes"] = a["menu"];
        a["scenes"].insert("scenes");
        a["frontend"] = a["scenes"];
        a["frontend"].insert("frontend");
        a["platform"] = {"platform", "frontend", "engine", "bridge", "profile"};
        return a;
    }();
    return allowed;
}

// "engine" for a line `#include "engine/Math.h"`; empty for any other line.
std::string IncludedLayer(const std::string& line) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return "";
    // Angle-bracket includes have no quote and names such as "Math.h" have no slash, so both give
    // an empty layer and go unchecked.
    const std::size_t open = line.find('"', hash);
    const std::size_t slash = open == std::string::npos ? open : line.find('/', open);
    return slash == std::string::npos ? "" : line.substr(open + 1, slash - open - 1);
}

}  // namespace

TEST(Layers, NoIncludePointsUpward) {
    const fs::path src = fs::path(ORCHARD_SOURCE_ASSETS).parent_path() / "src";
    std::vector<std::string> upward;
    int files = 0;
    for (const auto& [layer, may] : Allowed()) {
        // A layer without a folder is skipped silently, which is why the file count is checked at
        // the end.
        if (!fs::exists(src / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(src / layer)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            int lineNo = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                const std::string layerIncluded = IncludedLayer(line);
                // A folder name that the table doesn't list for this layer is reported too, even
                // if it is no layer at all.
                if (!layerIncluded.empty() && !may.count(layerIncluded))
                    upward.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(lineNo) + ": " + line);
            }
        }
    }
    // With a wrong source path the walk would find nothing to complain about and pass.
    EXPECT_GT(files, 50);
    for (const auto& line : upward) ADD_FAILURE() << line;
}

// Game code reaches its engine's services through the engine it was given, never through
// whichever engine happens to be current.
TEST(Layers, NoGameCodeLooksUpTheCurrentEngine) {
    const fs::path src = fs::path(ORCHARD_SOURCE_ASSETS).parent_path() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path relative = fs::relative(entry.path(), src);
        if (*relative.begin() == "engine") continue;
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            for (const char* lookup : {"Engine::Current(", "SharedConfig("})
                if (line.find(lookup) != std::string::npos) ADD_FAILURE() << relative.string() << ":" << lineNo << ": " << line;
        }
    }
}
