// Files in the data and cache folders that are not what they seem: a FIFO, a link to a device,
// a file far too large, a cache folder others may write, temporaries of writers that died.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/DataFolder.h"
#include "engine/DiskCache.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace fs = std::filesystem;

namespace {

class UntrustedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orchard-untrusted-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Puts the kind of file `what` names at `file`.
    static void Plant(const std::string& what, const fs::path& file) {
        fs::remove(file);
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else if (what == "link to /dev/zero") {
            fs::create_symlink("/dev/zero", file);
        } else if (what == "oversized") {
            std::ofstream out(file, std::ios::binary);
            out.seekp(static_cast<std::streamoff>(300) << 20);
            out.put('x');
        }
    }
    static engine::Sprite Picture() {
        engine::Sprite sprite;
        sprite.name = "dot";
        sprite.image = std::make_shared<engine::Image>(2, 2, 0xff00ff00u);
        return sprite;
    }
    int Warnings(std::string_view fragment) const {
        int n = 0;
        for (const auto& line : log_.Lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    fs::path dir_;
    engine::Log log_;
};

}  // namespace

// Each kind is refused at once (a FIFO never blocks the open) with a reason; a regular small
// file is read whole.
TEST_F(UntrustedFiles, OnlySmallRegularFilesAreRead) {
    const fs::path file = dir_ / "extras.conf";
    for (const char* what : {"fifo", "link to /dev/zero", "oversized"}) {
        Plant(what, file);
        const engine::SmallFile got = engine::ReadSmallFile(file, 64 * 1024);
        EXPECT_FALSE(got.text) << what;
        EXPECT_FALSE(got.why.empty()) << what;
    }
    Plant("link to /dev/zero", file);
    EXPECT_EQ(engine::ReadSmallFile(file, 64 * 1024, false).why, "it is a link");
    fs::remove(file);
    EXPECT_FALSE(engine::ReadSmallFile(file, 10).text);
    EXPECT_TRUE(engine::ReadSmallFile(file, 10).why.empty()) << "no file is no fault";
    std::ofstream(file) << "gift-code = A\n";
    EXPECT_EQ(engine::ReadSmallFile(file, 64).text.value_or(""), "gift-code = A\n");
    EXPECT_FALSE(engine::ReadSmallFile(file, 5).text);
}

// A cache entry replaced by a FIFO, a link or a huge file reads as nothing (the picture is made
// again) with one log line; the next store puts a real entry back.
TEST_F(UntrustedFiles, ACacheEntryThatIsNoRegularFileIsMadeAgain) {
    engine::DiskCache cache(dir_ / "cache", "test program");
    cache.SetLog(&log_);
    cache.Store("art/dot", "k", Picture());
    ASSERT_NE(cache.LoadSprite("art/dot", "k"), nullptr);
    for (const char* what : {"fifo", "link to /dev/zero", "oversized"}) {
        Plant(what, cache.FileFor("art/dot"));
        EXPECT_EQ(cache.LoadSprite("art/dot", "k"), nullptr) << what;
        cache.Store("art/dot", "k", Picture());
        EXPECT_NE(cache.LoadSprite("art/dot", "k"), nullptr) << what;
    }
    EXPECT_EQ(Warnings("picture cache entry"), 1);
}

// A cache folder that others may write (or that another user owns) is not used: pictures are
// made in memory, the log says why, nothing is read from it or written to it.
TEST_F(UntrustedFiles, ACacheFolderOthersMayWriteIsNotUsed) {
    const fs::path shared = dir_ / "shared";
    {
        engine::DiskCache planter(shared, "test program");
        planter.Store("art/dot", "k", Picture());
    }
    ASSERT_TRUE(fs::exists(engine::DiskCache(shared, "test program").FileFor("art/dot")));
    for (fs::perms others : {fs::perms::group_write, fs::perms::others_write}) {
        fs::permissions(shared, fs::perms::owner_all | others, fs::perm_options::replace);
        engine::Log log;
        engine::DiskCache cache(shared, "test program");
        cache.SetLog(&log);
        EXPECT_EQ(cache.LoadSprite("art/dot", "k"), nullptr) << "a planted picture is never drawn";
        EXPECT_FALSE(cache.Usable());
        cache.Store("art/other", "k", Picture());
        EXPECT_FALSE(fs::exists(cache.FileFor("art/other")));
        EXPECT_TRUE(log.Contains("others may write it"));
    }
    fs::permissions(shared, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_NE(engine::DiskCache(shared, "test program").LoadSprite("art/dot", "k"), nullptr);
    // A missing folder is made for this user alone.
    engine::DiskCache fresh(dir_ / "new" / "cache", "test program");
    EXPECT_TRUE(fresh.Usable());
    EXPECT_EQ(fs::status(dir_ / "new" / "cache").permissions() & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);
}

// Temporaries whose writer is dead go when the cache is first used; a live writer's stay.
TEST_F(UntrustedFiles, DeadWritersTemporariesAreRemovedAtStart) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const fs::path folder = dir_ / "cache";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path stale = folder / (".art.dot-1234abcd.bin." + std::to_string(dead) + ".3.tmp");
    const fs::path live = folder / (".art.dot-1234abcd.bin." + std::to_string(::getpid()) + ".1.tmp");
    const fs::path other = folder / "notes.txt";
    for (const fs::path& f : {stale, live, other}) std::ofstream(f) << "x";
    engine::DiskCache cache(folder, "test program");
    EXPECT_EQ(cache.LoadSprite("art/dot", "k"), nullptr);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
}
