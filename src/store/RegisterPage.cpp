/*
 * Offers one reward of a seven-day ladder, credits it and goes back to the page below. Start
 * derives the offer from two stored day numbers, the last day collected and the first day of the
 * streak; Update runs presses through a table that leads to Collect or StartReturn. Collect works
 * the offer out again before it pays, then stores the day numbers from which the next offer
 * follows. Leaving waits for the panel's motion, tells the menu, and closes the page last, since
 * closing destroys it.
 */
#include "store/RegisterPage.h"

#include <cstdint>

#include "bridge/AdsManager.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "kit/Texts.h"
#include "kit/OverlayReturn.h"
#include "profile/Config.h"
#include "store/Overlay.h"

namespace orchard::store {

namespace {

// The ladder day (1 to 7) of a streak begun on `first`, on day `today`; days are counted wide,
// so no stored day overflows them.
int StreakDay(std::int64_t today, std::int64_t first) {
    const std::int64_t since = today - first;
    // Begun on day 100, a streak stands at 6 % 7 + 1 = 7 on day 106 and wraps to 1 on day 107. A
    // negative difference is caught first, because its remainder could be negative too.
    return since < 0 ? 1 : static_cast<int>(since % 7) + 1;
}

}  // namespace

int RegisterPage::OfferedDay(int today, int last, int first) {
    // With last 104 and first 100, day 105 continues the streak at ladder day 6. A player who
    // never collected has last 0, so a day number above 1 falls through to day 1.
    const std::int64_t since = std::int64_t{today} - last;
    if (since == 0) return 0;
    if (since == 1) return StreakDay(today, first);
    // A missed day starts the ladder again; so does a last day still to come, which only a
    // clock that was set ahead could have written.
    return 1;
}

bool RegisterPage::CheckInDue(engine::Engine& engine) {
    const engine::Prefs& store = engine.prefs();
    return OfferedDay(engine.DayNumber(), store.GetInt(kLastKey, 0), store.GetInt(kFirstKey, 0)) > 0;
}

engine::GameObject* RegisterPage::Day(int day) const {
    const engine::Scene* scene = gameObject().scene();
    return scene ? scene->Find("Register" + std::to_string(day), true) : nullptr;
}

void RegisterPage::MarkCollected(int throughDay) {
    // Marks past throughDay are switched off as well, so 0 clears the whole ladder.
    for (int day = 1; day <= static_cast<int>(regBonus.size()); ++day)
        if (engine::GameObject* cell = Day(day))
            if (engine::GameObject* done = cell->Find("Done")) done->SetActive(day <= throughDay);
}

void RegisterPage::Start() {
    Instance = this;
    if (Config& config = Config::Of(engine()); !config.IsLoaded()) config.LoadAll();  // as the store does
    engine::Prefs& store = prefs();
    if (!store.HasKey(kLastKey)) store.SetInt(kLastKey, 0);
    if (!store.HasKey(kFirstKey)) store.SetInt(kFirstKey, 0);
    const int today = engine().DayNumber();
    const int last = store.GetInt(kLastKey, 0), first = store.GetInt(kFirstKey, 0);
    offered_ = OfferedDay(today, last, first);
    if (offered_ > 0) {
        if (engine::GameObject* cell = Day(offered_); cell && !cell->children().empty()) cell->children().front()->SetActive(true);
        MarkCollected(offered_ - 1);
        return;
    }
    engine::Engine& e = engine();
    if (Success)
        if (auto* label = Success->GetComponent<engine::Label>()) {
            const std::string comeBack = Text(e, "checkin.come_back");
            label->text = comeBack;
        }
    if (last != today) return;
    // Today counts as collected here: first 100 and today 102 mark days 1 to 3.
    MarkCollected(today >= first ? StreakDay(today, first) : 0);
    AdsManager::ShowTile(e, 1, 100, Text(e, "checkin.done_today_title"), Text(e, "checkin.done_today_text"), Text(e, "notice.ok"));
}

RegisterPage::RegisterPage() : presses_(MakePresses()) {}

PressTable RegisterPage::MakePresses() {
    PressTable presses{HomePress(*this, "btnHomeReg", [this] { StartReturn(); })};
    for (std::size_t i = 0; i < RegButtonNames.size(); ++i)
        presses.Add({RegButtonNames[i], {}, [this, i] {
                         // Looked up at press time, since the table is built in the constructor;
                         // index 0 is ladder day 1.
                         if (engine::GameObject* button = PageObject(*this, RegButtonNames[i])) Collect(*button, static_cast<int>(i) + 1);
                     }});
    return presses;
}

void RegisterPage::Update() {
    HandlePresses(*this, returning_, [this] { StartReturn(); }, presses_);
}

void RegisterPage::Collect(engine::GameObject& button, int day) {
    // A day is credited once: only the day on offer, only while today's reward is not yet taken.
    engine::Engine& e = engine();
    // Read again because midnight may pass with the page open: ladder day 3, offered on day 105
    // (last 104, first 103), is no longer due on day 106, where the offer is 1, so the press is
    // refused.
    const int today = e.DayNumber();
    const int last = prefs().GetInt(kLastKey, 0);
    if (collected_ || day != offered_ || OfferedDay(today, last, prefs().GetInt(kFirstKey, 0)) != day) {
        log().Info("check-in: day " + std::to_string(day) + " is not on offer");
        return;
    }
    collected_ = true;
    if (auto* collider = button.GetComponent<engine::Collider2D>()) collider->enabled = false;  // a second press misses it

    ClickButton(button);
    e.Destroy(button, 0.5);
    if (Success) e.Destroy(*Success, 1.5);
    MarkCollected(day);

    const int bonus = regBonus[static_cast<std::size_t>(day - 1)];
    Config& config = Config::Of(e);
    {
        // The coins and the day taken persist together: a kill between them would pay twice.
        engine::PrefsBatch batch(prefs());
        config.Credit(bonus);
        prefs().SetInt(kLastKey, today);
        // `last` still holds the value from before the write. Unless it was yesterday, a new
        // streak begins today, and collecting tomorrow gives 1 % 7 + 1 = day 2.
        if (std::int64_t{today} - last != 1) prefs().SetInt(kFirstKey, today);
    }
    const std::string amount = std::to_string(bonus);
    AdsManager::ShowTile(e, 1, 100, Text(e, "checkin.collected_title"), Text(e, "checkin.collected_text", {{"coins", amount}}),
                         Text(e, "notice.ok"));
    log().Info("check-in: day " + std::to_string(day) + " collected, " + amount + " coins");
}

void RegisterPage::StartReturn() {
    if (returning_) return;
    returning_ = true;
    if (motion) motion->Leave(0.8);
    StartRoutine(Return());
}

engine::Routine RegisterPage::Return() {
    // Matches the time given to the motion in StartReturn, so the panel has dropped away before
    // the page closes.
    co_await engine::Seconds(0.8);
    if (OverlayReturn* menu = OverlayReturnOn(engine(), "bg")) menu->BackFromCheckIn();
    else log().Info("check-in: no menu below to return to");
    CloseOverlay(*this, {kRoots[0], kRoots[1], kRoots[2]});
}

}  // namespace orchard::store
