#pragma once

// Small helpers for tests that run the real programs.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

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

// A fresh, empty folder for the running test, named after `prefix`, the test and the test
// program's path, so that builds in other folders running the same test at once never share it.
inline std::filesystem::path ScratchDir(const std::string& prefix) {
    std::error_code ignored;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
    const auto dir = std::filesystem::temp_directory_path() /
                     (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                      std::to_string(std::hash<std::string>{}(program) % 1000000));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testsupport
