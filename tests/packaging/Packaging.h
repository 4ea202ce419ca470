#pragma once

// What the packaging tests share: the build folder the programs were made in, its settings,
// and a shell command's outcome.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"

namespace packaging {

namespace fs = std::filesystem;

constexpr const char* kAppId = "io.github.orchardgame.Orchard";

inline fs::path BuildDir() { return fs::path(ORCHARD_BINARY).parent_path(); }
inline fs::path SourceDir() { return fs::path(ORCHARD_SOURCE_ASSETS).parent_path(); }

// A setting of the build folder's CMake cache ("" when it has none).
inline std::string CacheValue(const std::string& name) {
    std::ifstream in(BuildDir() / "CMakeCache.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) != 0) continue;
        const auto equals = line.find('=');
        return equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return "";
}

// Runs `command` with /bin/sh, its output kept in `scratch`.
inline testsupport::ToolRun Shell(const std::string& command, const fs::path& scratch) {
    const fs::path out = scratch / "shell.out", err = scratch / "shell.err";
    const std::string line = command + " >" + testsupport::Quoted(out.string()) + " 2>" + testsupport::Quoted(err.string());
    testsupport::ToolRun run;
    const int raw = std::system(line.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testsupport::ReadAll(out);
    run.err = testsupport::ReadAll(err);
    return run;
}

inline bool HasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace packaging
