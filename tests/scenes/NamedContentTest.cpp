#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

// The controllers and rules: every template and animation state they name by a literal.
const char* const kNamingFolders[] = {"link", "popstar", "blocks1010", "game2048", "shell", "store", "bridge"};

struct Named {
    std::set<std::string> templates;
    std::set<std::string> states;
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every literal "Prefabs/..." in the code.
void FindTemplates(const std::string& code, std::set<std::string>& out) {
    for (std::size_t at = code.find("\"Prefabs/"); at != std::string::npos; at = code.find("\"Prefabs/", at + 1)) {
        const std::size_t end = code.find('"', at + 1);
        if (end != std::string::npos) out.insert(code.substr(at + 1, end - at - 1));
    }
}

// The first literal argument of every call of a function that plays a state by name.
void FindStates(const std::string& code, std::set<std::string>& out) {
    for (const std::string call : {"Play(", "SetTrigger(", "PlayOnFruit(", "PlayState(", "PlayOn("}) {
        for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            if (at > 0 && IsNameChar(code[at - 1])) continue;
            const std::size_t open = code.find_first_of("\";)", at + call.size());
            if (open == std::string::npos || code[open] != '"') continue;
            const std::size_t close = code.find('"', open + 1);
            if (close != std::string::npos && close > open + 1) out.insert(code.substr(open + 1, close - open - 1));
        }
    }
}

Named NamesInTheCode() {
    const fs::path src = fs::path(ORCHARD_SOURCE_ASSETS).parent_path() / "src";
    Named named;
    for (const char* folder : kNamingFolders) {
        if (!fs::exists(src / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(src / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            FindTemplates(code, named.templates);
            FindStates(code, named.states);
        }
    }
    return named;
}

void CollectStates(engine::GameObject& root, std::set<std::string>& states) {
    root.ForEach([&](engine::GameObject& o) {
        for (const auto& c : o.components())
            if (auto* a = dynamic_cast<engine::Animator*>(c.get()))
                for (const auto& name : a->StateNames()) states.insert(name);
    });
}

}  // namespace

// A name the code plays or instantiates that no scene has is a fault the player would see as
// nothing happening; the engine reports it at run time, this finds it before.
TEST(NamedContent, EveryTemplateAndStateTheCodeNamesExistsInTheScenes) {
    engine::Engine e;
    orchard::RegisterGame(e);
    const Named named = NamesInTheCode();
    ASSERT_FALSE(named.templates.empty());
    ASSERT_FALSE(named.states.empty());

    std::set<std::string> states;
    for (const std::string& scene : e.scenes().Names()) {
        ASSERT_TRUE(e.scenes().LoadNow(scene)) << scene;
        for (const auto& s : e.scenes().scenes())
            for (const auto& root : s->roots()) CollectStates(*root, states);
    }
    for (const std::string& path : named.templates) {
        // A family named by a prefix and a number, as "Prefabs/FruitItem" + "07".
        std::vector<std::string> members{path};
        if (!e.resources().HasTemplate(path) && e.resources().HasTemplate(path + "01")) {
            members.clear();
            for (int i = 1; i <= 99; ++i) members.push_back(path + (i < 10 ? "0" : "") + std::to_string(i));
        }
        for (const std::string& member : members) {
            engine::GameObject* made = e.Instantiate(member);
            ASSERT_NE(made, nullptr) << "no template \"" << member << "\"";
            CollectStates(*made, states);
        }
    }
    for (const std::string& state : named.states) EXPECT_TRUE(states.count(state)) << "no animator has the state \"" << state << "\"";
}
