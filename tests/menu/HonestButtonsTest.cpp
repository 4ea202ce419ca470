#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/DesktopNative.h"
#include "engine/Collider2D.h"
#include "engine/DiskCache.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "frontend/App.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"
#include "menu/LevelElement.h"
#include "menu/PrivacyPage.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

// The game as the desktop runs it (its own native side, dialogs and pages), headless, over a
// data folder of the test's own.
struct Game {
    std::unique_ptr<engine::Engine> engine;
    orchard::HeadlessFrontEnd front{1.0 / 60};
    std::unique_ptr<orchard::ScriptRunner> runner;

    Game(const fs::path& data, const std::string& channel, const std::string& language = "en") {
        orchard::AppOptions options;
        options.seed = 11;
        options.dataDir = data.string();
        options.channel = channel;
        options.language = language;
        engine = orchard::MakeGameEngine(options);
        engine->scenes().LoadNow("MainMenu");
        runner = std::make_unique<orchard::ScriptRunner>(*engine, front, "test");
    }
    void Run(const std::string& script) {
        const auto parsed = orchard::ParseScript(script, "test");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        ASSERT_NE(runner->Run(parsed.commands), orchard::ScriptRunner::Outcome::Failed) << runner->error();
    }
};

// What a player sees: the scenes, every visible picture and text, the links opened.
std::string Shown(engine::Engine& e) {
    std::ostringstream out;
    for (const auto& scene : e.scenes().scenes()) out << "scene " << scene->name() << "\n";
    e.ForEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* r = o.GetComponent<engine::SpriteRenderer>(); r && r->enabled && r->sprite && r->color.a > 0)
            out << o.name() << "=" << r->sprite->name << "\n";
        if (auto* l = o.GetComponent<engine::Label>(); l && l->enabled && !l->text.empty()) out << o.name() << ":" << l->text << "\n";
    });
    out << "links opened: " << e.platform().openedUrls().size() << "\n";
    return out.str();
}

bool Visible(const engine::GameObject& o) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>(); r && r->enabled && r->sprite && r->color.a > 0) return true;
    for (const auto& child : o.children())
        if (child->activeSelf() && Visible(*child)) return true;
    return false;
}

// Every button a press can reach and a player can see, by name: on the screen, drawn, and
// the topmost thing at its centre (not under a panel's shade).
std::vector<std::string> Buttons(engine::Engine& e) {
    std::set<std::string> names;
    const engine::Vec2 screen = e.platform().screenSize;
    const float halfWidth = 10 * screen.x / screen.y;
    e.ForEachObject([&](engine::GameObject& o) {
        auto* c = o.GetComponent<engine::Collider2D>();
        if (!c || !c->enabled || !o.activeInHierarchy() || !e.PressesReach(o.scene()) || !Visible(o)) return;
        const engine::Vec2 at = c->WorldCenter();
        if (std::abs(at.x) > halfWidth || std::abs(at.y) > 10) return;
        if (e.OverlapPoint(at, e.TopOverlay()) != c) return;
        // A locked level shows its lock; its tap does nothing by the chooser's rule.
        if (auto* level = o.GetComponent<orchard::LevelElement>(); level && level->locked) return;
        names.insert(o.name());
    });
    return {names.begin(), names.end()};
}

// Colliders that are no button, and why.
bool NoButton(const std::string& name) {
    const auto ends = [&](const std::string& tail) { return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0; };
    return ends("Shade")                // a panel's shade takes the taps that miss its buttons
           || name == "logo2en"          // the sign; ten taps in a visit open the first 40 levels
           || name == "levelText"        // play's level label; ten taps bring the rating prompt
           || name.rfind("Fruit", 0) == 0 || name.rfind("fruit", 0) == 0;  // play's board
}

struct Place {
    const char* what;
    const char* channel;
    const char* extras;  // extras.conf
    std::string setup;   // a script that comes to the place
};

// Every button of the menu, its pages and extras and of fruit-link play: a tap changes what is
// shown (beside a twin of the game that was not tapped), or the button is not shown at all.
TEST(HonestButtons, EveryButtonShownChangesWhatIsShown) {
    const auto dir = testsupport::ScratchDir("orchard-honest");
    setenv("ORCHARD_CACHE_DIR", (dir / "cache").c_str(), 0);
    setenv("ORCHARD_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
    const std::string menu = "wait 1.5\n";
    const char* gift = "gift-code = SPRING\ngift-start = 1\ngift-coins = 500\n";
    const Place places[] = {
        {"the menu", "desktop", gift, menu},
        {"the menu of a store channel", "xiaomi", "", menu},
        {"the gift panel", "desktop", gift, menu + "tap btnBonus\nwait 1.5\n"},
        {"the feedback panel", "desktop", "", menu + "tap btnOpinion\nwait 0.5\n"},
        {"the privacy page", "desktop", "", menu + "tap btnPrivacy\nwait 0.5\n"},
        {"the mode page", "desktop", "", menu + "tap TapStart\nwait 1.5\n"},
        {"the help page", "desktop", "", menu + "tap btnHelp\nwait 1.5\n"},
        {"the level chooser", "desktop", "", menu + "tap TapStart\nwait 1.5\ntap EasyModeBanner\nwait 2\n"},
        {"play", "desktop", "", menu + "tap TapStart\nwait 1.5\ntap EasyModeBanner\nwait 2\ntap level1\nwait 2.5\n"},
        {"play paused", "desktop", "", menu + "tap TapStart\nwait 1.5\ntap EasyModeBanner\nwait 2\ntap level1\nwait 2.5\ntap btnPause\nwait 1.5\n"},
    };
    int checked = 0;
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        int n = 0;
        auto fresh = [&](const char* side) {
            const fs::path data = dir / (std::string(side) + std::to_string(n));
            fs::remove_all(data);
            fs::create_directories(data);
            std::ofstream(data / "extras.conf") << p.extras;
            return std::make_unique<Game>(data, p.channel);
        };
        auto probe = fresh("probe");
        probe->Run(p.setup);
        const std::vector<std::string> buttons = Buttons(*probe->engine);
        EXPECT_FALSE(buttons.empty());
        for (const std::string& button : buttons) {
            if (NoButton(button)) continue;
            SCOPED_TRACE(button);
            ++n;
            auto tapped = fresh("tapped"), twin = fresh("twin");
            tapped->Run(p.setup + "tap " + button + "\nwait 1.5\n");
            twin->Run(p.setup + "frames 2\nwait 1.5\n");
            EXPECT_NE(Shown(*tapped->engine), Shown(*twin->engine)) << "a tap on " << button << " shows nothing new";
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

// Where no web page is configured the buttons whose only action is a phone-store link are not
// there, whatever the channel, and play never asks for a rating; configured, they open it.
TEST(HonestButtons, StoreLinksShowOnlyWithAConfiguredPageAndOpenIt) {
    const auto dir = testsupport::ScratchDir("orchard-links");
    setenv("ORCHARD_CACHE_DIR", (dir / "cache").c_str(), 0);
    const std::string pages = "more-games-page = https://games.example.org/\nother-app-page = https://puzzle.example.org/\n"
                              "rate-page = https://rate.example.org/orchard\n";
    struct Case {
        const char* channel;
        const char* button;
        bool configured;
        const char* opens;
    };
    for (const Case& c : {Case{"oppo", "btnGameMore", false, ""}, Case{"gc", "hexaIcon", false, ""},
                          Case{"oppo", "btnGameMore", true, "https://games.example.org/"},
                          Case{"gc", "hexaIcon", true, "https://puzzle.example.org/"}}) {
        SCOPED_TRACE(std::string(c.button) + (c.configured ? " configured" : " not configured"));
        const fs::path data = dir / (std::string(c.button) + (c.configured ? "1" : "0"));
        fs::create_directories(data);
        std::ofstream(data / "extras.conf") << (c.configured ? pages : "");
        Game game(data, c.channel);
        game.Run("wait 1.5\n");
        const auto buttons = Buttons(*game.engine);
        const bool shown = std::find(buttons.begin(), buttons.end(), c.button) != buttons.end();
        EXPECT_EQ(shown, c.configured);
        if (!shown) continue;
        game.Run(std::string("tap ") + c.button + "\nwait 1\n");
        ASSERT_EQ(game.engine->platform().openedUrls().size(), 1u);
        EXPECT_EQ(game.engine->platform().openedUrls().front(), c.opens);
    }

    // Ten taps on play's level label ask for a rating only where a rating page is configured.
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "rating page" : "no rating page");
        const fs::path data = dir / (configured ? "rate1" : "rate0");
        fs::create_directories(data);
        std::ofstream(data / "extras.conf") << (configured ? pages : "");
        Game game(data, "desktop");
        std::string taps = "wait 1.5\ntap TapStart\nwait 1.5\ntap EasyModeBanner\nwait 2\ntap level1\nwait 2.5\n";
        for (int i = 0; i < 10; ++i) taps += "tap levelText\nframes 2\n";
        game.Run(taps + "wait 1\n");
        EXPECT_EQ(game.engine->Find("RateYes") != nullptr, configured);
        if (!configured) continue;
        game.Run("tap RateYes\nwait 1.5\n");
        ASSERT_EQ(game.engine->platform().openedUrls().size(), 1u);
        EXPECT_EQ(game.engine->platform().openedUrls().front(), "https://rate.example.org/orchard");
    }
}

// Sharing saves the screen as a picture in the Pictures folder and says where; the privacy page
// tells the truth about this installation in either language.
TEST(HonestButtons, SharingSavesAPictureAndThePrivacyPageTellsWhereDataLives) {
    const auto dir = testsupport::ScratchDir("orchard-share");
    setenv("ORCHARD_CACHE_DIR", (dir / "cache").c_str(), 0);
    setenv("ORCHARD_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
    {
        // A drawer is what makes pictures headless; the desktop program always has one.
        orchard::AppOptions options;
        options.dataDir = (dir / "data").string();
        options.language = "en";
        options.scene = "MainMenu";
        options.script = (dir / "share.script").string();
        std::ofstream(*options.script) << "wait 1.5\ntap btnShare\nwait 1\nquit\n";
        struct Drawer : orchard::FrameDrawer {
            bool SavePng(engine::Engine&, const std::string& file, std::string&) override {
                std::ofstream(file) << "png";
                return true;
            }
        };
        std::string dialog;
        const int code = orchard::RunApp(options, [&](engine::Engine&, const orchard::AppOptions&) -> std::unique_ptr<orchard::FrontEnd> {
            return std::make_unique<orchard::HeadlessFrontEnd>(1.0 / 60, std::make_unique<Drawer>());
        });
        EXPECT_EQ(code, 0);
        std::vector<fs::path> saved;
        for (const auto& entry : fs::directory_iterator(dir / "Pictures")) saved.push_back(entry.path());
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved.front().extension(), ".png");
        EXPECT_EQ(saved.front().filename().string().rfind("orchard-", 0), 0u);
    }
    {
        Game game(dir / "data", "desktop");
        game.Run("wait 1.5\ntap btnShare\nwait 1\n");
        // Without a drawer (this test's front end) nothing is saved, and the notice says so.
        auto* desktop = dynamic_cast<orchard::bridge::DesktopNative*>(&orchard::bridge::Native(*game.engine));
        ASSERT_NE(desktop, nullptr);
        ASSERT_TRUE(desktop->dialogs().open());
        EXPECT_EQ(desktop->dialogs().title(), "No screenshot");
    }

    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        for (bool lookup : {false, true}) {
            const fs::path data = dir / (std::string("privacy-") + language + (lookup ? "1" : "0"));
            fs::create_directories(data);
            std::ofstream(data / "extras.conf") << (lookup ? "where-are-you = geo.example.org\n" : "");
            Game game(data, "desktop", language);
            game.Run("wait 1.5\ntap btnPrivacy\nwait 0.5\n");
            engine::GameObject* text = game.engine->Find("PrivacyText");
            ASSERT_NE(text, nullptr);
            const std::string statement = text->GetComponent<engine::Label>()->text;
            EXPECT_NE(statement.find(data.string()), std::string::npos) << "names the data folder";
            EXPECT_NE(statement.find("prefs.sqlite3"), std::string::npos);
            EXPECT_NE(statement.find(engine::CacheFolder().string()), std::string::npos) << "and the cache";
            EXPECT_EQ(statement.find("geo.example.org") != std::string::npos, lookup) << statement;
            EXPECT_EQ(statement, orchard::PrivacyPage::Statement(*game.engine));
            EXPECT_NE(statement.find(std::string(language) == "zh" ? "数据文件夹" : "the data folder"), std::string::npos)
                << "in the player's language";
            game.Run("key Escape\nwait 0.5\n");
            EXPECT_EQ(game.engine->Find("PrivacyText"), nullptr) << "the back key closes the page";
            EXPECT_NE(game.engine->Find("bg"), nullptr) << "and the menu is there";
        }
    }
}

}  // namespace
