/*
 * Runs the built program as a child process, headless and driven by a script of taps and typing,
 * then judges it from outside by its exit status, its log with stderr appended, and the
 * preferences it leaves on disk. The data folder lives as long as one test, so a second Start sees
 * what the first one stored, which is how several days of play are told. Settings must be written
 * with Configure before the Start that is to read them.
 */
#include <gtest/gtest.h>

#include "support/Process.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/SqlitePrefs.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Quoted;
using testsupport::ReadAll;

// Must match the gift-code in the text given to Configure: it builds the name of the stored mark
// and is what the log is searched for.
constexpr const char* kCode = "ZQXPLUM";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The real program, headless, on a data folder of its own; the day is set through ORCHARD_TODAY.
class ExtrasProgram : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::ScratchDir("orchard-extras"); }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        int status;
        std::string log;
    };
    // Blocks until the program ends, so a script has to finish by itself, with quit or with a
    // failing step.
    Run Start(const std::string& script, const std::string& today = "2025-03-10") {
        std::ofstream(dir_ / "session.txt", std::ios::binary) << script;
        // The log of an earlier run goes first, so a fragment found afterwards can only come from
        // this run.
        fs::remove(dir_ / "log.txt");
        const std::string command = "ORCHARD_TODAY=" + today + " ORCHARD_CACHE_DIR=" + Quoted((dir_ / "cache").string()) + " " +
                                    Quoted(ORCHARD_BINARY) + " --headless --verbose --seed 4 --lang en --script " +
                                    Quoted((dir_ / "session.txt").string()) + " --data-dir " + Quoted((dir_ / "data").string()) +
                                    " --log " + Quoted((dir_ / "log.txt").string()) + " 2>" + Quoted((dir_ / "err.txt").string());
        const int raw = std::system(command.c_str());
        // A run that did not exit normally gives -1, which matches neither the 0 nor the 2 the
        // tests expect.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir_ / "log.txt") + ReadAll(dir_ / "err.txt")};
    }
    void Configure(const std::string& text) {
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "extras.conf", std::ios::binary) << text;
    }
    // Read from the database itself after the program has ended. A key that was never written
    // gives -1, which tells it from a stored 0.
    int Stored(const std::string& key) {
        engine::Log log;
        return engine::SqlitePrefs::Open(dir_ / "data", log)->GetInt(key, -1);
    }
    static int Day(int year, int month, int day) { return static_cast<int>(engine::DaysSince2017({year, month, day, 12, 0, 0})); }

    fs::path dir_;
};

bool Has(const std::string& log, const std::string& fragment) { return log.find(fragment) != std::string::npos; }

}  // namespace

TEST_F(ExtrasProgram, AGiftCodeTypedOnTheKeyboardIsCreditedOnceAndNeverReachesTheLog) {
    Configure("gift-code = ZQXPLUM\ngift-start = 20250301\ngift-end = 20250331\ngift-coins = 500\n");
    // The letter case differs from the configured code on purpose: zqxPLUM has to redeem ZQXPLUM.
    const std::string redeem = "tap btnBonus\nwait 0.7\ntype zqxPLUM\ntap btnGetBonus\nwait 0.6\ndialog OK\nwait 0.8\n";
    const Run run = Start("wait 0.8\n"
                          "tap btnBonus\nwait 0.7\ntype nope\ntap btnGetBonus\nwait 0.6\ndialog OK\n"  // wrong: refused
                          "key Escape\nwait 0.8\n" +
                          redeem + redeem +  // right, then again: already taken
                          "quit\n");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(Has(run.log, "menu extras read from")) << run.log;
    EXPECT_TRUE(Has(run.log, "GET BONUS===")) << run.log;
    EXPECT_TRUE(Has(run.log, "gift: 500 coins credited")) << run.log;
    EXPECT_EQ(Stored("MyCoin"), 500);
    // The mark is named by code and start, here GiftZQXPLUM_20250301.
    EXPECT_EQ(Stored(std::string("Gift") + kCode + "_20250301"), 1);
    // Both sides are lowered, so neither the configured spelling nor the one typed can hide in the
    // log.
    EXPECT_EQ(Lower(run.log).find(Lower(kCode)), std::string::npos) << run.log;
}

TEST_F(ExtrasProgram, WithoutAnOfferTheGiftButtonIsNotThere) {
    // No quit is needed: the tap on a button that is not there ends the run with status 2.
    Run run = Start("wait 0.8\ntap btnBonus\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.log, "no object is named \"btnBonus\"")) << run.log;

    // An offer that does not make sense is no offer; its line is named, its value is not.
    Configure("gift-code = ZQX PLUM\ngift-coins = 500\n");
    // The same data folder, now with an extras.conf whose code holds a space; the button has to be
    // missing as before.
    run = Start("wait 0.8\ntap btnBonus\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.log, "extras.conf:1: gift-code must be")) << run.log;
    EXPECT_EQ(Lower(run.log).find("zqx"), std::string::npos) << run.log;
}

TEST_F(ExtrasProgram, TheCheckInFromTheMenuOnTheDaysItIsPlayed) {
    const std::string collect = "wait 0.8\ntap btnRegister\nwait 1.2\ntap Register%Btn\ndialog OK\ntap btnHomeReg\nwait 1.2\nquit\n";
    // Puts the ladder's day into the one % of the script: on(2) taps Register2Btn.
    auto on = [&](int k) {
        std::string s = collect;
        s.replace(s.find('%'), 1, std::to_string(k));
        return s;
    };
    Run run = Start(on(1), "2025-03-10");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(Stored("MyCoin"), 300);
    EXPECT_EQ(Stored("LastRegisterDate"), Day(2025, 3, 10));
    EXPECT_EQ(Stored("FirstRegisterDate"), Day(2025, 3, 10));

    run = Start("wait 0.8\ntap btnRegister\nwait 1\ndialog OK\nquit\n", "2025-03-10");  // the same day: the notice
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(Stored("MyCoin"), 300);

    run = Start(on(2), "2025-03-11");
    ASSERT_EQ(run.status, 0) << run.log;
    // 300 for day 1 and 368 for day 2.
    EXPECT_EQ(Stored("MyCoin"), 668);

    // The last check-in was on the 11th, so the 12th and 13th are missed and day 1 is offered
    // again: 668 + 300 = 968.
    run = Start(on(1), "2025-03-14");  // two days missed
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(Stored("MyCoin"), 968);
    EXPECT_EQ(Stored("FirstRegisterDate"), Day(2025, 3, 14));
}
