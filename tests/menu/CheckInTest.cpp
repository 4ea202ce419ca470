#include <memory>
#include <string>
#include <vector>

#include "menu/MenuFixture.h"
#include "store/RegisterPage.h"

using namespace menutest;
using orchard::store::RegisterPage;

namespace {

// The real check-in page over the real menu, on a wall clock the test sets.
class MenuCheckIn : public MenuFixture {
protected:
    void SetUp() override {
        Make({.wholeGame = true});
        SetClock();
    }
    void SetClock() { e().SetWallClock(std::make_unique<engine::FixedWallClock>(date)); }
    int Today() const { return static_cast<int>(engine::DaysSince2017(date)); }
    // A later day: the player comes back to the menu.
    void Later(int days) {
        date.day += days;
        SetClock();
        e().scenes().LoadNow("MainMenu");
        Frames(2);
    }
    void OpenCheckIn() {
        Tap("btnRegister");
        Wait(1.2);
    }
    void Home() {
        Tap("btnHomeReg");
        Wait(1.2);
    }
    bool PageLoaded() { return e().scenes().Get("RegisterPage") != nullptr; }
    std::vector<std::string> Offered() {
        std::vector<std::string> names;
        for (const char* name : RegisterPage::RegButtonNames)
            if (Active(name)) names.push_back(name);
        return names;
    }
    int Last() { return e().prefs().GetInt("LastRegisterDate", -1); }
    int First() { return e().prefs().GetInt("FirstRegisterDate", -1); }

    engine::LocalDateTime date{2025, 3, 10, 9, 30, 0};
};

}  // namespace

TEST_F(MenuCheckIn, DaysClimbTheLadderThroughTheMenuEachCreditedOnce) {
    OpenMenu();
    EXPECT_TRUE(Active("redDot"));

    // Day 1, the first ever; a double tap on its button credits it once.
    OpenCheckIn();
    ASSERT_TRUE(PageLoaded());
    EXPECT_FALSE(Active("redDot"));
    EXPECT_FALSE(Active("TapStart")) << "the menu stepped aside";
    ASSERT_EQ(Offered(), (std::vector<std::string>{"Register1Btn"}));
    const engine::Vec2 day1 = CentreOf("Register1Btn");
    TapAt(day1);
    TapAt(day1);
    EXPECT_EQ(config().MyCoin(), 300);
    EXPECT_EQ(Last(), Today());
    EXPECT_EQ(First(), Today());
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Checked in"}));
    Home();
    EXPECT_FALSE(PageLoaded()) << "the page went with its objects";
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);
    EXPECT_TRUE(Active("TapStart"));
    EXPECT_FALSE(Active("redDot"));

    // The same day: the menu's notice, no page, nothing credited.
    OpenCheckIn();
    EXPECT_FALSE(PageLoaded());
    EXPECT_EQ(Dialogs().back(), "Checked in today");
    EXPECT_EQ(config().MyCoin(), 300);
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);

    // The next day: day 2.
    Later(1);
    EXPECT_TRUE(Active("redDot"));
    OpenCheckIn();
    ASSERT_EQ(Offered(), (std::vector<std::string>{"Register2Btn"}));
    Tap("Register2Btn");
    EXPECT_EQ(config().MyCoin(), 300 + 368);
    EXPECT_EQ(Last(), Today());
    EXPECT_EQ(First(), Today() - 1) << "the streak goes on";
    Home();

    // A day missed: back to day 1, and the streak starts today.
    Later(2);
    OpenCheckIn();
    ASSERT_EQ(Offered(), (std::vector<std::string>{"Register1Btn"}));
    Tap("Register1Btn");
    EXPECT_EQ(config().MyCoin(), 300 + 368 + 300);
    EXPECT_EQ(First(), Today());
    Key(engine::Key::Escape);  // the back key leaves the page as its button does
    Key(engine::Key::Escape);
    Wait(1.2);
    EXPECT_FALSE(PageLoaded());
    EXPECT_FALSE(e().platform().quitRequested()) << "one press went to the page, the second to nobody while it closed";
    EXPECT_EQ(e().prefs().GetInt("MyCoin"), 968) << "stored at once";
}

TEST_F(MenuCheckIn, TheRedDotComesBackWhenThePageIsLeftWithTodaysRewardUntaken) {
    OpenMenu();
    OpenCheckIn();
    EXPECT_FALSE(Active("redDot"));
    Home();
    EXPECT_TRUE(Active("redDot"));
    OpenCheckIn();
    Tap("Register1Btn");
    Home();
    EXPECT_FALSE(Active("redDot"));
    Later(1);
    EXPECT_TRUE(Active("redDot"));
}

// The menu takes the check-in page's rule for its dot; its own reading of the stored day agrees.
TEST_F(MenuCheckIn, TheMenusDotRuleAndTheCheckInsAgree) {
    OpenMenu();
    ASSERT_NE(Menu().CheckInDue, nullptr);
    const int today = Today();
    struct Case {
        const char* what;
        int last;  // -1: never
        bool due;
    } cases[] = {{"never", -1, true}, {"long ago", 3, true}, {"yesterday", today - 1, true}, {"today", today, false},
                 {"the last day lies ahead", today + 2, true}};
    for (const Case& c : cases) {
        if (c.last < 0) e().prefs().DeleteKey("LastRegisterDate");
        else e().prefs().SetInt("LastRegisterDate", c.last);
        EXPECT_EQ(RegisterPage::CheckInDue(e()), c.due) << c.what;
        EXPECT_EQ(MainMenu::StoredCheckInDue(e()), c.due) << c.what;
        e().scenes().LoadNow("MainMenu");
        Frames(2);
        EXPECT_EQ(Active("redDot"), c.due) << c.what;
    }
}
