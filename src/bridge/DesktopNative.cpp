#include "bridge/DesktopNative.h"

#include "engine/Engine.h"
#include "profile/Config.h"

namespace orchard::bridge {

namespace {

// Typed argument access: the desktop side is as strict as the Android side about signatures.
bool Int(const NativeArgs& args, std::size_t i, int& out) {
    if (i >= args.size() || !std::holds_alternative<int>(args[i])) return false;
    out = std::get<int>(args[i]);
    return true;
}

bool Text(const NativeArgs& args, std::size_t i, std::string& out) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i])) return false;
    out = std::get<std::string>(args[i]);
    return true;
}

}  // namespace

DesktopNative::DesktopNative(engine::Engine& engine, std::string channel)
    : engine_(engine), channel_(std::move(channel)), dialogs_(engine) {}

bool DesktopNative::Fail(std::string_view method, const NativeArgs& args, const std::string& why) {
    engine_.log().Warning("native call " + Describe(method, args) + " failed: " + why);
    return false;
}

void DesktopNative::Pay(int amount) {
    const std::string price = std::to_string(amount);
    // The sandbox speaks the player's language, as the game's own notices do.
    const bool zh = Config::Of(engine_).IsChinese();
    const std::string title = zh ? "模拟支付" : "Sandbox purchase";
    const std::string content = zh ? "这是模拟支付：不扣任何真钱，也不买任何东西。确认后按已支付 " + price + " 处理。"
                                   : "This is a sandbox: no real money is charged and nothing is bought. Confirm to act as if " +
                                         price + " were paid.";
    dialogs_.Show(title, content,
                  {{zh ? "确认" : "Confirm",
                    [this, amount, price] {
                        engine_.log().Info("sandbox payment of " + price + " confirmed");
                        // The 888 payment comes from play; the store's packs go to the store page.
                        if (amount == 888 && DeliverAnswer(engine_, "Playground", "AddTimeBought", price)) return;
                        DeliverAnswer(engine_, "StorePage", "UpdateCoin", price);
                    }},
                   {zh ? "取消" : "Cancel", [this, price] { engine_.log().Info("sandbox payment of " + price + " cancelled"); }}});
}

void DesktopNative::Open(std::string_view method, const std::string& url) {
    engine_.log().Info("native " + std::string(method) + " opens " + url);
    engine_.platform().OpenURL(url);
}

bool DesktopNative::Call(std::string_view m, const NativeArgs& args) {
    int a = 0, b = 0;
    std::string t1, t2, t3, t4;
    if (m == "AddBannerAds" || m == "DestroyBanner" || m == "InitIntAds" || m == "ShowInt") {
        // The desktop has no adverts: nothing stands in for them, not even an empty strip.
        engine_.log().Info("advert: " + Describe(m, args));
        return true;
    }
    if (m == "ShowDialogOne") {
        if (!Int(args, 0, a) || !Int(args, 1, b) || !Text(args, 2, t1) || !Text(args, 3, t2) || !Text(args, 4, t3))
            return Fail(m, args, "expected (int type, int sky, title, content, button)");
        const int type = a, sky = b;
        dialogs_.Show(t1, t2, {{t3, [this, type, sky] {
                                    if (type != 2) return;
                                    if (sky == 1) DeliverAnswer(engine_, "Playground", "OpenContinue", "");
                                    if (sky == 2) DeliverAnswer(engine_, "MainMenu", "SetTileEnd", "");
                                }}});
        return true;
    }
    if (m == "ShowDialogTwo") {
        if (!Int(args, 0, a) || !Text(args, 1, t1) || !Text(args, 2, t2) || !Text(args, 3, t3) || !Text(args, 4, t4))
            return Fail(m, args, "expected (int type, title, content, OK, NO)");
        const int type = a;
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
    if (m == "GoRate" || m == "GoMoreGame") {
        const std::string& id = engine_.platform().appIdentifier;
        Open(m, m == "GoRate" ? "market://details?id=" + id : "market://search?q=pub:" + id);
        return true;
    }
    if (m == "startActivity") {
        // The market intent: action, data, package, flags; the data is the link to open.
        if (!Text(args, 1, t1)) return Fail(m, args, "expected (action, data, package, flags)");
        Open(m, t1);
        return true;
    }
    if (m == "DoShare" || m == "GoPrivacy" || m == "signIn" || m == "DoLogin" || m == "loginVivoAccount") {
        engine_.log().Info("native " + Describe(m, args) + " (nothing to open on the desktop)");
        if (m == "signIn" || m == "DoLogin" || m == "loginVivoAccount") engine_.prefs().SetInt(kLoginKey, 1);
        return true;
    }
    return Fail(m, args, "the desktop side has no such method");
}

std::optional<std::string> DesktopNative::CallText(std::string_view m, const NativeArgs& args) {
    if (m == "GetChannel") {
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
        const bool in = !engine_.prefs().HasKey(kLoginKey) || engine_.prefs().GetInt(kLoginKey) != 0;
        return in;
    }
    Fail(m, args, "the desktop side has no such method with a bool result");
    return std::nullopt;
}

}  // namespace orchard::bridge
