#pragma once

// Kills a process at one chosen write of its store: the store SIGKILLs its own process just
// before its Nth write (a set, a delete, or the commit of an outermost batch), so a test can
// stop a credit at every write it makes and look at what the disk kept.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"

namespace killtest {

class DyingPrefs : public engine::Prefs {
public:
    // `dieAt` 0: never; the count of writes made is then what writes() tells.
    DyingPrefs(std::unique_ptr<engine::Prefs> to, int dieAt) : to_(std::move(to)), dieAt_(dieAt) {}
    bool HasKey(std::string_view key) const override { return to_->HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return to_->GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override { return to_->GetString(key, fallback); }
    void SetInt(std::string_view key, int value) override {
        Step();
        to_->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Step();
        to_->SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Step();
        to_->DeleteKey(key);
    }
    void DeleteAll() override {
        Step();
        to_->DeleteAll();
    }
    void BeginBatch() override {
        ++depth_;
        to_->BeginBatch();
    }
    bool EndBatch() override {
        if (--depth_ == 0) Step();
        return to_->EndBatch();
    }
    bool Lasting() const override { return to_->Lasting(); }
    int writes() const { return writes_; }

private:
    void Step() {
        if (++writes_ == dieAt_) ::raise(SIGKILL);
    }
    std::unique_ptr<engine::Prefs> to_;
    int dieAt_;
    int writes_ = 0;
    int depth_ = 0;
};

// Runs `play` in a child on the store in `dir`, dying at write `dieAt` (0: never). Gives the
// child's count of writes when it lived, or -1 when it was killed.
inline int PlayDyingAt(const std::filesystem::path& dir, int dieAt, const std::function<void(std::unique_ptr<engine::Prefs>)>& play) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        static engine::Log log;
        auto dying = std::make_unique<DyingPrefs>(engine::SqlitePrefs::Open(dir, log), dieAt);
        DyingPrefs* counter = dying.get();
        play(std::move(dying));
        ::_exit(counter->writes() < 250 ? counter->writes() : 250);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended with status " << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

}  // namespace killtest
