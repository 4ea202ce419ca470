/*
 * Runs the menu's gift panel, sharing, store link, privacy and opinion buttons, mostly as routines
 * that wait half a second before acting. Redeeming a gift takes two steps: GetBonus checks the
 * typed code and only shows a message, while SetTileEnd records the gift, adds the coins and
 * closes the panel.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "bridge/AdsManager.h"
#include "bridge/NativeBridge.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "profile/Config.h"
#include "shell/MainMenu.h"

// The small features beside the games that the menu's buttons start.
namespace orchard {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // Must come first: std::equal walks the whole prefix and would read past the end of a shorter
    // text.
    if (text.size() < prefix.size()) return false;
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

engine::Routine MainMenu::ShowBonus() {
    co_await engine::Seconds(0.5);
    LeaveFromMenu();
    if (BonusPanel) BonusPanel->SetActive(true);
}

engine::Routine MainMenu::CloseBonus() {
    co_await engine::Seconds(0.5);
    if (!BonusPanel || !BonusPanel->activeSelf()) co_return;  // closed already (its button and the back key)
    BacktoMenu();
    BonusPanel->SetActive(false);
}

engine::Routine MainMenu::GetBonus() {
    std::string typed;
    if (engine::GameObject* code = engine().Find("LabelCode"))
        if (auto* label = code->GetComponent<engine::Label>()) typed = label->text;
    log().Debug("GET BONUS===" + typed);
    // An empty GiftCode would be a prefix of any text, so it is ruled out first. Only the
    // beginning has to match: with the code "ABC", both "abc" and "abcd" pass.
    const bool valid = !GiftCode.empty() && StartsWithIgnoringCase(typed, GiftCode);
    // The start date is part of the key, so the same code with a new date counts as a new gift.
    const std::string key = "Gift" + GiftCode + "_" + std::to_string(GiftStartDate);
    if (valid && prefs().HasKey(key))
        AdsManager::ShowTile(engine(), 1, 100, "领取失败", "您已领取过这个礼包，请勿重复领取!", "好的");
    else if (valid)
        AdsManager::ShowTile(engine(), 2, 2, "领取成功", std::to_string(GiftCoins) + "金币已经添加到您的账户中", "好的");
    else
        AdsManager::ShowTile(engine(), 1, 100, "领取失败", "请确认你的兑换码正确并且未过期", "好的");
    co_await engine::Seconds(0.5);
}

void MainMenu::SetTileEnd() {
    // Has to be built exactly like the key in GetBonus, or a collected gift would not be
    // recognised there.
    prefs().SetInt("Gift" + GiftCode + "_" + std::to_string(GiftStartDate), 1);
    Config& config = Config::Of(engine());
    config.SetMyCoin(config.MyCoin() + GiftCoins);
    StartRoutine(CloseBonus());
}

engine::Routine MainMenu::DoShare() {
    co_await engine::Seconds(0.5);
    bridge::Native(engine()).Call("DoShare", {1});
}

engine::Routine MainMenu::GoHexa() {
    co_await engine::Seconds(0.5);
    constexpr int kNewTask = 0x10000000;  // the activity flag of a new task
    bridge::Native(engine()).Call("startActivity", {std::string("android.intent.action.VIEW"),
                                                    std::string("market://details?id=com.corvanta.puzzle"),
                                                    std::string("com.android.vending"), kNewTask});
}

void MainMenu::ButtonPrivacyClicked() { bridge::Native(engine()).Call("GoPrivacy"); }

void MainMenu::ButtonOpinionClicked() {
    if (opinionPanel) opinionPanel->SetActive(true);
}

void MainMenu::ButtonCloseOpinion() {
    if (opinionPanel) opinionPanel->SetActive(false);
}

void MainMenu::ButtonGoGameMoreClicked() { bridge::Native(engine()).Call("GoMoreGame", {1}); }

}  // namespace orchard
