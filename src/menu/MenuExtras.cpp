#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "bridge/AdsManager.h"
#include "bridge/NativeBridge.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"
#include "engine/Renderers.h"
#include "profile/Config.h"
#include "kit/CodeField.h"
#include "menu/MainMenu.h"
#include "kit/MenuSettings.h"
#include "kit/Texts.h"

// The small features beside the games that the menu's buttons start.
namespace orchard {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

std::string MainMenu::GiftKey() const { return "Gift" + GiftCode + "_" + std::to_string(GiftStartDate); }

engine::Routine MainMenu::ShowBonus() {
    co_await engine::Seconds(0.5);
    LeaveFromMenu();
    // The field starts empty: a code typed earlier is not left lying about.
    if (engine::GameObject* code = engine().FindIncludingInactive("LabelCode"))
        if (auto* field = code->GetComponent<CodeField>()) field->Clear();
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
    // A code is a secret: the log says that one was tried, never what was typed.
    log().Debug("GET BONUS=== (" + std::to_string(typed.size()) + " characters)");
    const bool valid = !GiftCode.empty() && StartsWithIgnoringCase(typed, GiftCode);
    acceptedGift_.clear();
    engine::Engine& e = engine();
    if (valid && prefs().HasKey(GiftKey()))
        AdsManager::ShowTile(e, 1, 100, Text(e, "extras.gift_failed_title"), Text(e, "extras.gift_taken_text"), Text(e, "notice.ok"));
    else if (valid) {
        acceptedGift_ = GiftKey();
        AdsManager::ShowTile(e, 2, 2, Text(e, "extras.gift_done_title"), Text(e, "extras.gift_done_text", {{"coins", std::to_string(GiftCoins)}}),
                             Text(e, "notice.ok"));
    } else
        AdsManager::ShowTile(e, 1, 100, Text(e, "extras.gift_failed_title"), Text(e, "extras.gift_wrong_text"), Text(e, "notice.ok"));
    co_await engine::Seconds(0.5);
}

void MainMenu::SetTileEnd() {
    // Only the confirmation of a code just accepted credits, and only once per offer.
    const std::string key = GiftKey();
    const bool awaited = !acceptedGift_.empty() && acceptedGift_ == key;
    acceptedGift_.clear();
    if (!awaited || prefs().HasKey(key)) {
        log().Info("gift: a confirmation with no code accepted just before; nothing is credited");
        return;
    }
    {
        // The coins and the redeemed mark persist together: a kill between them would lose the gift.
        engine::PrefsBatch batch(prefs());
        Config::Of(engine()).Credit(GiftCoins);
        prefs().SetInt(key, 1);
    }
    log().Info("gift: " + std::to_string(GiftCoins) + " coins credited");
    StartRoutine(CloseBonus());
}

// Each note is the store's, once: taken off before it is told.
std::string MainMenu::TakeStoreNote(std::string_view key) {
    if (!prefs().HasKey(key)) return "";
    std::string note = prefs().GetString(key);
    prefs().DeleteKey(key);
    return note;
}

void MainMenu::TellAboutTheStore() {
    engine::Engine& e = engine();
    if (const std::string folder = TakeStoreNote(engine::SqlitePrefs::kHeldElsewhereKey); !folder.empty())
        AdsManager::ShowTile(e, 1, 100, Text(e, "notice.held_elsewhere_title"), Text(e, "notice.held_elsewhere_text", {{"folder", folder}}),
                             Text(e, "notice.ok"));
    if (const std::string where = TakeStoreNote(engine::SqlitePrefs::kMovedAsideKey); !where.empty())
        AdsManager::ShowTile(e, 1, 100, Text(e, "notice.moved_aside_title"), Text(e, "notice.moved_aside_text", {{"where", where}}),
                             Text(e, "notice.ok"));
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

engine::Routine MainMenu::GoEnVersion() {
    co_await engine::Seconds(0.5);
    engine().platform().OpenURL("market://details?id=com.Corvanta.Tumblegrove");
}

// The regional advert switch: adverts go off for players the lookup places in Guangdong. Its
// answer never turns them on: where the channel's rule (or an earlier answer) has switched them
// off, they stay off.
engine::Routine MainMenu::GetWhereAreYou() {
    const MenuSettings& settings = MenuSettingsOf(engine());
    if (settings.whereAreYou.empty()) {
        log().Info("regional lookup: no address is configured; adverts stay as they are");
        co_return;
    }
    const std::string url = WhereAreYouUrl(settings.whereAreYou);
    log().Info("regional lookup: " + url);
    if (!settings.webGet) {
        log().Warning("regional lookup: this build has no web client; adverts stay as they are");
        co_return;
    }
    auto answer = std::make_shared<std::optional<WebAnswer>>();
    settings.webGet(url, [answer](WebAnswer a) { *answer = std::move(a); });
    while (!*answer) co_await engine::NextFrame();
    const WebAnswer& got = **answer;
    if (!got.ok) {
        log().Warning("regional lookup failed: " + got.error);
        co_return;
    }
    log().Info("regional lookup answered: " + got.text);
    if (got.text.find(R"(\u5e7f\u4e1c)") != std::string::npos) {
        AdsManager::ShowAds = false;
        log().Info("AdsManager.ShowAds = false");
        co_return;
    }
    log().Info(std::string("AdsManager.ShowAds = ") + (AdsManager::ShowAds ? "true" : "false"));
    AdsManager::InitBanner(engine());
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
