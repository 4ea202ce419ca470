#include "menu/PrivacyPage.h"

#include "engine/Engine.h"
#include "profile/Config.h"
#include "kit/MenuSettings.h"
#include "kit/SoundEffect.h"

namespace orchard {

PrivacyFacts& PrivacyFactsOf(engine::Engine& engine) { return engine.Shared<PrivacyFacts>(); }

std::string PrivacyPage::Statement(engine::Engine& engine, bool chinese) {
    const PrivacyFacts& facts = PrivacyFactsOf(engine);
    const std::string& lookup = MenuSettingsOf(engine).whereAreYou;
    auto folder = [](const std::string& path) { return path.empty() ? std::string("-") : path; };
    if (chinese) {
        return "果园只在这台电脑上保存数据：\n"
               "金币、关卡与星星、声音开关、评分状态、\n"
               "存档以及窗口的大小和位置，\n"
               "都在数据文件夹的 prefs.sqlite3 里：\n" +
               folder(facts.dataFolder) +
               "\n\n游戏画出的图片和声音缓存在：\n" + folder(facts.cacheFolder) +
               "\n\n分享的截图存到图片文件夹，不会上传：\n" + folder(facts.picturesFolder) +
               "\n\n游戏不发送任何数据：没有广告、\n没有帐号、没有统计。\n" +
               (lookup.empty() ? std::string("未配置地区查询地址，\n所以游戏从不联网。")
                               : "extras.conf 配置了地区查询地址\n" + lookup + "，\n每次运行游戏只询问它一次。");
    }
    return "Orchard keeps its data on this computer only.\n"
           "Coins, levels and stars, the sound switches,\n"
           "the rating state, the saved games and the\n"
           "window's size and place are in prefs.sqlite3\n"
           "in the data folder:\n" +
           folder(facts.dataFolder) + "\n\nPictures and sounds it drew are cached in:\n" + folder(facts.cacheFolder) +
           "\n\nScreenshots you share are saved, not\nuploaded, in your Pictures folder:\n" + folder(facts.picturesFolder) +
           "\n\nThe game sends nothing: no adverts,\nno accounts, no tracking. " +
           (lookup.empty() ? std::string("No regional lookup\naddress is configured, so it never goes online.")
                           : "extras.conf names\na regional lookup at " + lookup + ",\nwhich it asks once a run.");
}

PrivacyPage::PrivacyPage()
    : presses_{{kCloseButton, {}, [this] {
                    SoundEffect::Instance(engine()).PlaySound(SoundEffect::Click, 0);
                    Close();
                }}} {}

void PrivacyPage::Update() {
    if (BackPressed()) Close();
    else if (auto tap = TapThisFrame()) presses_.Dispatch(tap->name);
}

// Without its roots the page's scene is dropped, and the menu takes the presses again.
void PrivacyPage::Close() {
    for (const char* name : {"PrivacyCamera", "PrivacyShade", kRootName})
        if (engine::GameObject* root = engine().FindIncludingInactive(name)) engine().Destroy(*root);
}

}  // namespace orchard
