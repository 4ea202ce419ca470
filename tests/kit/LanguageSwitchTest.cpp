/*
 * Runs one small scene for each device language and checks which text and picture end up on show.
 * Show builds a new engine for each case, with the language set before the engine starts, and
 * hands back what the title and logo display for the test to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "engine/Sprite.h"
#include "kit/LanguageSwitch.h"

namespace {

struct Shown {
    std::string label;
    std::string sprite;
};

// A scene with a Chinese label and picture carrying their English ones; the panel holding a
// second label is shown only later, as an end panel is.
Shown Show(const std::string& language) {
    engine::Engine::Options o;
    auto platform = std::make_unique<engine::Platform>();
    platform->language = language;
    // The engine takes over the platform, so the language has to be written before this move.
    o.platform = std::move(platform);
    engine::Engine e(std::move(o));
    auto picture = [](std::string name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = std::move(name);
        return std::shared_ptr<const engine::Sprite>(s);
    };
    e.scenes().Register("S", [&](engine::SceneBuilder& b) {
        b.Label(nullptr, "Title", {}, "开始", 1).AddComponent<orchard::LabelEn>().text = "Start";
        b.Sprite(nullptr, "Logo", {}, picture("LogoZh")).AddComponent<orchard::SpriteEn>().en = picture("LogoEn");
        auto& panel = b.Object("Panel");
        b.Label(&panel, "Again", {}, "再来", 1).AddComponent<orchard::LabelEn>().text = "Again";
        panel.SetActive(false);
    });
    e.scenes().LoadNow("S");
    e.Step(1.0 / 60);
    // The panel was inactive during the first step, so its label gets its start only in the step
    // after this. Find would not do here, which is why the lookup includes inactive objects.
    e.FindIncludingInactive("Panel")->SetActive(true);
    e.Step(1.0 / 60);
    const auto* again = e.Find("Again")->GetComponent<engine::Label>();
    // The late label is compared with the title instead of a fixed text, so Show need not know
    // which language should win: both must have switched, or neither.
    EXPECT_EQ(again->text, e.Find("Title")->GetComponent<engine::Label>()->text == "Start" ? "Again" : "再来");
    // The strings are copied out, because the engine and its objects are gone when Show returns.
    return {e.Find("Title")->GetComponent<engine::Label>()->text, e.Find("Logo")->GetComponent<engine::SpriteRenderer>()->sprite->name};
}

}  // namespace

TEST(LanguageSwitch, EnglishDevicesShowTheEnglishTextAndPictureChineseOnesKeepTheScenes) {
    struct Case {
        const char* language;
        const char* label;
        const char* sprite;
    };
    // The choice is Chinese or not, so French gets the English version. The Chinese codes cover a
    // bare code and both the underscore and the hyphen form.
    for (const Case& c : {Case{"en_GB", "Start", "LogoEn"}, Case{"fr", "Start", "LogoEn"}, Case{"zh", "开始", "LogoZh"},
                          Case{"zh_TW", "开始", "LogoZh"}, Case{"zh-Hans", "开始", "LogoZh"}}) {
        SCOPED_TRACE(c.language);
        const Shown shown = Show(c.language);
        EXPECT_EQ(shown.label, c.label);
        EXPECT_EQ(shown.sprite, c.sprite);
    }
}
