#pragma once

// Small helpers for tests that run the real programs.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

// `text` as one word for the shell.
inline std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
