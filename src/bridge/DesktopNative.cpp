/*
 * Answers the game's named native calls on a desktop with dialogs, log lines, stored settings and
 * links. Call compares the method name branch by branch and checks the arguments it needs before
 * using them. Its true means that the request was taken up, not that the player has answered:
 * answers leave later, from the dialog buttons, through DeliverAnswer. An unknown name or a wrong
 * argument ends in Fail, which logs the call and gives the false that Call returns.
 */
#include "bridge/DesktopNative.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Engine.h"

namespace orchard::bridge {

namespace {

// Typed argument access: the desktop side is as strict as the Android side about signatures.
bool Int(const NativeArgs& args, std::size_t i, int& out) {
    // The type is tested before std::get, which would throw on the other alternative. When the
    // result is false, `out` keeps its old value.
    if (i >= args.size() || !std::holds_alternative<int>(args[i])) return false;
    out = std::get<int>(args[i]);
    return true;
}

bool TextArg(const NativeArgs& args, std::size_t i, std::string& out) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i])) return false;
    out = std::get<std::string>(args[i]);
    return true;
}

}  // namespace

NativeTexts& NativeTextsOf(engine::Engine& engine) { return engine.Shared<NativeTexts>(); }

std::string DesktopNative::Say(std::string_view key, const TextValues& values) const {
    const NativeTexts& texts = NativeTextsOf(engine_);
    // The lookup is fetched anew for each text, so one that is set after this object was built
    // still takes effect.
    return texts.say ? texts.say(key, values) : std::string(key);
}

DesktopNative::DesktopNative(engine::Engine& engine, std::string channel)
    : engine_(engine), channel_(std::move(channel)), dialogs_(engine) {}

bool DesktopNative::Fail(std::string_view method, const NativeArgs& args, const std::string& why) {
    // The result is always false, so Call can log and return in one statement; CallText and
    // CallBool ignore it and return nullopt.
    engine_.log().Warning("native call " + Describe(method, args) + " failed: " + why);
    return false;
}

void DesktopNative::Pay(int amount) {
    // Answers carry only text, so the amount is turned into a string once and serves the notice,
    // the log and the answer: 6 becomes "6". The button callbacks wait inside dialogs_, a member
    // of this object, which is why they can hold `this`.
    const std::string price = std::to_string(amount);
    // The sandbox speaks the player's language, as the game's own notices do.
    dialogs_.Show(Say("notice.sandbox_title"), Say("notice.sandbox_text", {{"price", price}}),
                  {{Say("notice.confirm"),
                    [this, amount, price] {
                        engine_.log().Info("sandbox payment of " + price + " confirmed");
                        // The 888 payment comes from play; the store's packs go to the store page.
                        if (amount == 888 && DeliverAnswer(engine_, "Playground", "AddTimeBought", price)) return;
                        // Reached for every amount other than 888, and for 888 as well when
                        // nothing took the first message.
                        DeliverAnswer(engine_, "StorePage", "UpdateCoin", price);
                    }},
                   {Say("notice.cancel"), [this, price] { engine_.log().Info("sandbox payment of " + price + " cancelled"); }}});
}

void DesktopNative::Open(std::string_view method, const std::string& url) {
    if (url.empty()) {
        engine_.log().Info("native " + std::string(method) + ": no web page is configured, nothing opens");
        return;
    }
    engine_.log().Info("native " + std::string(method) + " opens " + url);
    engine_.platform().OpenURL(url);
}

// Sharing on the desktop: the screen as a picture in the player's Pictures folder, and a
// notice that says where it went.
void DesktopNative::Share() {
    // This reason is shown when there is no saver or no folder. Otherwise the saver is handed the
    // same string for a reason of its own.
    std::string why = "this program cannot save pictures";
    std::string file;
    if (saveScreenshot && !picturesFolder.empty()) {
        const engine::LocalDateTime t = engine_.wallClock().Now();
        char name[64];
        std::snprintf(name, sizeof name, "orchard-%04d%02d%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute, t.second);
        std::error_code ec;
        std::filesystem::create_directories(picturesFolder, ec);
        // The number of a later picture goes before the extension: taking four characters off the
        // name drops ".png", so x.png is followed by x-2.png, x-3.png and so on. The search ends
        // at x-99.png.
        file = (std::filesystem::path(picturesFolder) / name).string();
        // A second share within the same second keeps the first picture.
        for (int n = 2; std::filesystem::exists(file, ec) && n < 100; ++n)
            file = (std::filesystem::path(picturesFolder) / (std::string(name, std::strlen(name) - 4) + "-" + std::to_string(n) + ".png")).string();
        if (saveScreenshot(file, why)) {
            engine_.log().Info("screenshot saved to " + file);
            dialogs_.Show(Say("notice.screenshot_saved_title"), Say("notice.screenshot_saved_text", {{"file", file}}),
                          {{Say("notice.ok"), {}}});
            return;
        }
    }
    engine_.log().Warning("no screenshot saved: " + why);
    dialogs_.Show(Say("notice.screenshot_failed_title"), Say("notice.screenshot_failed_text", {{"why", why}}),
                  {{Say("notice.ok"), {}}});
}

bool DesktopNative::Call(std::string_view m, const NativeArgs& args) {
    // Scratch space for the argument readers. The dialog callbacks capture copies by value,
    // because these locals are gone by the time a button is pressed.
    int a = 0, b = 0;
    std::string t1, t2, t3, t4;
    if (m == "AddBannerAds" || m == "DestroyBanner" || m == "InitIntAds" || m == "ShowInt") {
        // The desktop has no adverts: nothing stands in for them, not even an empty strip.
        engine_.log().Info("advert: " + Describe(m, args));
        return true;
    }
    if (m == "ShowDialogOne") {
        if (!Int(args, 0, a) || !Int(args, 1, b) || !TextArg(args, 2, t1) || !TextArg(args, 3, t2) || !TextArg(args, 4, t3))
            return Fail(m, args, "expected (int type, int sky, title, content, button)");
        const int type = a, sky = b;
        // Only type 2 sends anything back, and `sky` picks the message: 1 gives OpenContinue, 2
        // gives SetTileEnd. With type 1, or any other `sky`, the button just closes the dialog.
        dialogs_.Show(t1, t2, {{t3, [this, type, sky] {
                                    if (type != 2) return;
                                    if (sky == 1) DeliverAnswer(engine_, "Playground", "OpenContinue", "");
                                    if (sky == 2) DeliverAnswer(engine_, "MainMenu", "SetTileEnd", "");
                                }}});
        return true;
    }
    if (m == "ShowDialogTwo") {
        if (!Int(args, 0, a) || !TextArg(args, 1, t1) || !TextArg(args, 2, t2) || !TextArg(args, 3, t3) || !TextArg(args, 4, t4))
            return Fail(m, args, "expected (int type, title, content, OK, NO)");
        const int type = a;
        // Only the first button of a type 1 notice leads on to the store. The second has an empty
        // callback, so it closes the dialog and sends nothing.
        dialogs_.Show(t1, t2, {{t3, [this, type] {
                                    if (type == 1) DeliverAnswer(engine_, "Playground", "GoStorePages", "");
                                }},
                               {t4, {}}});
        return true;
    }
    if (m == "doPay") {
        if (!Int(args, 0, a)) return Fail(m, args, "expected (int amount)");
        Pay(a);
        return true;
    }
    if (m == "DoExit") {
        engine_.log().Info("native DoExit");
        engine_.Quit();
        return true;
    }
    // A desktop opens no phone store: the configured web pages stand in for it.
    if (m == "GoRate" || m == "GoMoreGame") {
        // An empty address still counts as handled: Open logs that nothing opens, and the call
        // gives true.
        Open(m, m == "GoRate" ? pages_.rate : pages_.moreGames);
        return true;
    }
    if (m == "startActivity") {
        // The market intent: action, data, package, flags; the maker's other app.
        if (!TextArg(args, 1, t1)) return Fail(m, args, "expected (action, data, package, flags)");
        Open(m, pages_.otherApp);
        return true;
    }
    // The page is loaded only if the scene list knows it and it is not there already, so a
    // repeated request adds no second copy. The call gives true in either case.
    if (m == "GoPrivacy") {
        // The privacy statement is the game's own page.
        if (engine_.scenes().Has("PrivacyPage") && !engine_.scenes().Get("PrivacyPage")) engine_.scenes().LoadAdditive("PrivacyPage");
        return true;
    }
    if (m == "DoShare") {
        Share();
        return true;
    }
    if (m == "signIn" || m == "DoLogin" || m == "loginVivoAccount") {
        engine_.log().Info("native " + Describe(m, args) + " (nothing to open on the desktop)");
        // A login request succeeds at once by writing the key that CallBool reads, so no answer
        // message follows.
        if (m == "signIn" || m == "DoLogin" || m == "loginVivoAccount") engine_.prefs().SetInt(kLoginKey, 1);
        return true;
    }
    return Fail(m, args, "the desktop side has no such method");
}

std::optional<std::string> DesktopNative::CallText(std::string_view m, const NativeArgs& args) {
    if (m == "GetChannel") {
        // The failure is nullopt, which a caller can tell from an empty channel: that one is
        // returned as an ordinary text.
        if (channel_ == kFailingChannel) {
            Fail(m, args, "the channel query was set to fail");
            return std::nullopt;
        }
        return channel_;
    }
    Fail(m, args, "the desktop side has no such method with a text result");
    return std::nullopt;
}

std::optional<bool> DesktopNative::CallBool(std::string_view m, const NativeArgs& args) {
    if (m == "IsDoLogin" || m == "GetIsDoLogin" || m == "GetLoginFlag") {
        // HasKey is asked first so that a key never written counts as logged in, whatever GetInt
        // gives for it. Only a stored 0 means logged out.
        const bool in = !engine_.prefs().HasKey(kLoginKey) || engine_.prefs().GetInt(kLoginKey) != 0;
        return in;
    }
    Fail(m, args, "the desktop side has no such method with a bool result");
    return std::nullopt;
}

}  // namespace orchard::bridge
