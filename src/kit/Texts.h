#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {
class Engine;
class Log;
class Resources;
}  // namespace engine

namespace orchard {

// Values for a text's named placeholders: Text(engine, "popstar.level", {{"level", "3"}}).
using TextArgs = std::vector<std::pair<std::string, std::string>>;

// The player-facing texts, one gettext catalog per language in assets/texts/ ("en.po",
// "zh.po", ...), by stable key ("area.name"). The language is the platform's ("zh_TW" and
// "zh-Hans" read zh.po); a language without a file reads English, and a key its catalog lacks
// or leaves empty reads the English text. A key no catalog has shows as itself, logged once.
class Texts {
public:
    // The engine's catalogs, read once on first use (again only if the platform's language changes).
    static Texts& Of(engine::Engine& engine);

    Texts(const engine::Resources& resources, std::string_view platformLanguage, engine::Log* log = nullptr);

    // The catalog's language code: "zh", "en", "fr"; "en" when there is no file for it.
    const std::string& language() const { return language_; }
    const std::string& platformLanguage() const { return platformLanguage_; }
    // The text for `key`, or the key itself (logged the first time) when no catalog has it.
    const std::string& Get(std::string_view key);
    bool Has(std::string_view key) const;

    // "zh_TW.UTF-8" -> "zh", "en-GB" -> "en", "Chinese" -> "zh", "" or "C" -> "en".
    static std::string LanguageCode(std::string_view platformLanguage);
    // Puts the values into "{name}" placeholders; "{{" and "}}" are braces; a placeholder
    // without a value stays as it is.
    static std::string Format(std::string_view pattern, const TextArgs& args);

private:
    using Catalog = std::map<std::string, std::string, std::less<>>;
    Catalog Load(const engine::Resources& resources, const std::string& code, bool& found) const;

    std::string platformLanguage_;
    std::string language_;
    Catalog texts_;    // the language's own, empty and fuzzy entries left out; none for English
    Catalog english_;  // the fallback
    engine::Log* log_;
    std::set<std::string, std::less<>> missingLogged_;
};

// The player's text for `key`, with its placeholders filled.
std::string Text(engine::Engine& engine, std::string_view key);
std::string Text(engine::Engine& engine, std::string_view key, const TextArgs& args);

// On a label's object: puts its key's text there when the object starts, in the language in
// use then (as LabelEn does for English). Made with the text already `placed` on the label (the
// scene kit does so), it leaves a label that a controller has written since alone.
class LabelText : public engine::Behaviour {
public:
    std::string key;
    TextArgs args;
    std::optional<std::string> placed;
    void Start() override;
};

}  // namespace orchard
