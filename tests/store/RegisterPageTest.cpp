/*
 * Checks the daily check-in, first as a calculation on plain day numbers, then through taps on the
 * open page. The page tests put the last and first collection days in the store, start the app
 * over it, and compare the buttons offered, coins, keys, notices and ticks. Days are whole
 * numbers, so a later day is reached either by storing older keys or by moving date and starting
 * again.
 */
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "store/OverlayFixture.h"
#include "store/RegisterPage.h"

using namespace storetest;
using orchard::store::RegisterPage;

namespace {

class CheckIn : public OverlayTest {
protected:
    // The check-in keys as a number of days before today (absent when not given).
    void Stored(int lastAgo, int firstAgo) {
        // Worked out from date and not with Today(), which needs a running engine: the tests call
        // Stored before they start one.
        const int today = engine::DaysSince2017(date);
        // Stored(1, 3) thus means collected yesterday, in a streak that began three days ago.
        store.SetInt("LastRegisterDate", today - lastAgo);
        store.SetInt("FirstRegisterDate", today - firstAgo);
    }
    // The day buttons that show (and so take presses).
    std::vector<std::string> Offered() {
        std::vector<std::string> names;
        // The result keeps the order of RegButtonNames. Tests compare the whole list, so a second
        // button on offer fails them too.
        for (const char* name : RegisterPage::RegButtonNames)
            if (Shown(name)) names.push_back(name);
        return names;
    }
    bool Ticked(int day) {
        engine::GameObject* cell = e().FindIncludingInactive("Register" + std::to_string(day));
        engine::GameObject* done = cell ? cell->Find("Done") : nullptr;
        // Reads the tick's own flag, so the answer does not depend on whether its parents are
        // active. A missing cell or tick counts as not ticked.
        return done && done->activeSelf();
    }
    std::vector<std::string> Notices() { return Calls("ShowDialogOne"); }
    // Has no effect on a running engine; the next Start builds its clock from the changed date.
    void Next(int days) { date.day += days; }
};

}  // namespace

TEST(CheckInLadder, OfferedDayByTheDaysSinceTheLastAndTheFirst) {
    constexpr int D = 3000;
    struct Case {
        const char* what;
        // Stored day numbers and the expected rung of the ladder, where 0 means nothing to
        // collect.
        int last, first, day;
    } cases[] = {
        {"first launch ever", 0, 0, 1},
        {"collected yesterday, streak began yesterday", D - 1, D - 1, 2},
        {"collected yesterday, streak began three days ago", D - 1, D - 3, 4},
        {"collected yesterday, day 7 reached yesterday", D - 1, D - 6, 7},
        {"collected yesterday, a week into the streak: it wraps", D - 1, D - 7, 1},
        {"collected yesterday, nine days in", D - 1, D - 9, 3},
        {"last collected three days ago", D - 3, D - 5, 1},
        {"already collected today", D, D - 2, 0},
        // A last day still to come was written by a clock set ahead: the ladder starts again.
        {"the last collection lies ahead", D + 2, D, 1},
        {"the last collection lies far ahead", INT_MAX, D, 1},
        {"the last day is the least int", INT_MIN, INT_MIN, 1},
        {"the streak began at the least int", D - 1, INT_MIN, static_cast<int>((std::int64_t{D} - INT_MIN) % 7 + 1)},
        {"the streak begins ahead", D - 1, D + 5, 1},
    };
    // After a collection yesterday the expected day is (today - first) % 7 + 1: a streak begun 6
    // days ago gives 7, one begun 7 days ago gives 1, and 9 days ago gives 3. A gap, or a stored
    // day ahead of today, gives 1. For a first day of INT_MIN the difference is 2147486648, too
    // large for a 32-bit int, so the table computes that value in 64 bits.
    for (const Case& c : cases) EXPECT_EQ(RegisterPage::OfferedDay(D, c.last, c.first), c.day) << c.what;
    // Any day against any stored day: never an overflow, always a day of the ladder or none.
    for (int today : {INT_MIN, -1, 0, 1, D, INT_MAX})
        for (int last : {INT_MIN, -1, 0, D, INT_MAX})
            for (int first : {INT_MIN, 0, D, INT_MAX}) {
                const int day = RegisterPage::OfferedDay(today, last, first);
                EXPECT_TRUE(day >= 0 && day <= 7) << today << ' ' << last << ' ' << first;
                // Zero comes exactly when the last day is today, whatever the first day holds.
                EXPECT_EQ(day == 0, today == last);
            }
}

TEST_F(CheckIn, TheRedDotShowsWhileTodaysRewardIsToBeCollected) {
    // No page is opened: CheckInDue needs only the engine. It has to read the key at each call,
    // since the cases change the store under one running engine.
    Start();
    const int today = Today();
    struct Case {
        const char* what;
        int last;  // -1: no key
        bool due;
    } cases[] = {{"never", -1, true}, {"yesterday", today - 1, true}, {"today", today, false}, {"the last day lies ahead", today + 1, true}};
    for (const Case& c : cases) {
        // -1 removes the key instead of being stored, so the case tests a key that is really
        // absent.
        if (c.last < 0) store.DeleteKey("LastRegisterDate");
        else store.SetInt("LastRegisterDate", c.last);
        EXPECT_EQ(RegisterPage::CheckInDue(e()), c.due) << c.what;
    }
}

TEST_F(CheckIn, FirstDayGivesDayOne300CoinsAndSetsBothKeysToToday) {
    StartWith("RegisterPage");
    // The fallback of -1 tells a missing key from a stored 0, so this proves that opening the page
    // wrote the zeros.
    EXPECT_EQ(store.GetInt("LastRegisterDate", -1), 0) << "the page writes the missing keys";
    EXPECT_EQ(store.GetInt("FirstRegisterDate", -1), 0);
    // Keys of 0 lie far before today, which counts as a gap, hence day 1.
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Register1Btn"}));

    Tap("Register1Btn");
    EXPECT_EQ(Coins(), 300);
    // Read from the store itself: the credit must be written there and not only held by the
    // profile.
    EXPECT_EQ(store.GetInt("MyCoin"), 300);
    EXPECT_EQ(store.GetInt("LastRegisterDate"), Today());
    EXPECT_EQ(store.GetInt("FirstRegisterDate"), Today());
    EXPECT_EQ(Notices(), (std::vector<std::string>{R"(ShowDialogOne(1, 100, "Checked in", "300 coins are in your account now.", "OK"))"}));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(Ticked(1));
    // The tick is there right after the tap. Half a second later the button has gone and the
    // success text shows; after one more second the text has gone too.
    Wait(0.5);
    EXPECT_FALSE(Shown("Register1Btn"));
    EXPECT_TRUE(Shown("Success"));
    Wait(1.0);
    EXPECT_FALSE(Shown("Success"));
    EXPECT_FALSE(RegisterPage::CheckInDue(e()));
}

// Sessions on following days: the ladder climbs, a gap starts it again, a week wraps it.
TEST_F(CheckIn, LaterDaysClimbTheLadderOrStartItAgain) {
    struct Case {
        const char* what;
        int lastAgo, firstAgo;
        int day;
        int firstAgoAfter;  // where the streak begins once collected (0: today)
    } cases[] = {
        {"the next day", 1, 1, 2, 1},
        {"the fourth day running", 1, 3, 4, 3},
        {"after a gap", 3, 5, 1, 0},
        {"a week on: it wraps, the streak goes on", 1, 7, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the coins and keys of the case before are wiped, and that
        // has to happen before Stored writes the new keys.
        store.DeleteAll();
        Stored(c.lastAgo, c.firstAgo);
        StartWith("RegisterPage");
        const std::string button = "Register" + std::to_string(c.day) + "Btn";
        EXPECT_EQ(Offered(), (std::vector<std::string>{button}));
        Tap(button);
        // Days count from 1 and the array from 0: day 4 pays regBonus[3].
        EXPECT_EQ(Coins(), RegisterPage::regBonus[static_cast<std::size_t>(c.day - 1)]);
        EXPECT_EQ(store.GetInt("LastRegisterDate"), Today());
        // A gap moves the first day to today. A wrap leaves it 7 days back, so the day after gives
        // 8 % 7 + 1 = 2 and the climb goes on.
        EXPECT_EQ(store.GetInt("FirstRegisterDate"), Today() - c.firstAgoAfter);
    }
}

TEST_F(CheckIn, TwoDaysRunningInTwoStartsOfTheApp) {
    StartWith("RegisterPage");
    Tap("Register1Btn");
    // The keys written by the first tap are now one day old, which gives 1 % 7 + 1 = 2 in the next
    // start.
    Next(1);
    StartWith("RegisterPage");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Register2Btn"}));
    Tap("Register2Btn");
    // The sum also shows that the first day's 300 coins came through the restart.
    EXPECT_EQ(Coins(), 300 + 368);
    EXPECT_EQ(store.GetInt("FirstRegisterDate"), Today() - 1);
}

TEST_F(CheckIn, TheSameDayShowsTheNoticeAndCreditsNothing) {
    // Collected today in a streak that began two days ago, so days 1 to 3 are taken.
    Stored(0, 2);
    StartWith("RegisterPage");
    EXPECT_TRUE(Offered().empty());
    // This notice comes from opening the page, before any tap.
    EXPECT_EQ(Notices(), (std::vector<std::string>{
                             R"(ShowDialogOne(1, 100, "Checked in today", "You have checked in today. Come back tomorrow!", "OK"))"}));
    EXPECT_EQ(Text("Success"), "Checked in today. Come back tomorrow!");
    // The three days of this run are ticked.
    for (int day = 1; day <= 7; ++day) EXPECT_EQ(Ticked(day), day <= 3) << day;
    // The cells are pressed by position, because no day button shows and Where would fail on an
    // object without a collider.
    for (int day = 1; day <= 7; ++day) TapAt(e().Find("Register" + std::to_string(day))->WorldPosition());
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CheckIn, ADoubleTapCreditsTheDayOnce) {
    StartWith("RegisterPage");
    // Taken once up front: the button goes away after use, and looking it up again could fail the
    // test.
    const engine::Vec2 at = Where("Register1Btn");
    // Three presses within six frames, well inside the time the button may still be showing.
    for (int i = 0; i < 3; ++i) {
        Press(at);
        Frames(1);
        Release();
        Frames(1);
    }
    Wait(1);
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(CheckIn, OnlyTheOfferedDayAndOnlyOnceTodayCredit) {
    // Makes day 2 today's offer.
    Stored(1, 1);
    StartWith("RegisterPage");
    // A button that is not today's, were it shown, credits nothing.
    e().FindIncludingInactive("Register3Btn")->SetActive(true);
    Frames(1);
    Tap("Register3Btn");
    EXPECT_EQ(Coins(), 0);
    // Today's reward taken meanwhile (another copy of the page): nothing more.
    store.SetInt("LastRegisterDate", Today());
    // Day 2 was on offer when the page opened. The tap pays nothing only if the last day is
    // checked again at that moment.
    Tap("Register2Btn");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(CheckIn, TheReturnStartsOnceTellsTheMenuAndGoes) {
    StartWith("RegisterPage");
    Receiver& menu = Told("bg");
    // The key stays down across the tap on the home button, so two ways of leaving overlap.
    e().input().KeyDown(engine::Key::Escape);
    Frames(30);
    Tap("btnHomeReg");
    e().input().KeyUp(engine::Key::Escape);
    // While the page is up, neither the held key nor the tap may reach the menu behind it.
    EXPECT_EQ(menu.backs, 0);
    EXPECT_EQ(menu.taps, 0);
    Wait(0.3);
    EXPECT_EQ(menu.messages, (std::vector<std::string>{"BackFromCheckIn()"}));
    Frames(1);
    EXPECT_FALSE(Loaded("RegisterPage")) << "its objects go at once";
    TapAt({0, 0});
    EXPECT_EQ(menu.taps, 1);
    // Time for a second return to report, had one been started.
    Wait(2);
    EXPECT_EQ(menu.messages.size(), 1u);
}

TEST_F(CheckIn, ChineseNotice) {
    StartWith("RegisterPage", {Below::Menu, "zh"});
    // Until a day is collected, this label holds the hint to tap the glowing day.
    EXPECT_EQ(Text("Success"), "点击发光的一天，领取今天的金币");
    Tap("Register1Btn");
    EXPECT_EQ(Notices(), (std::vector<std::string>{R"(ShowDialogOne(1, 100, "签到成功", "300金币已放入您的账户中", "好的"))"}));
}
