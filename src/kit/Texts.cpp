/*
 * Loads the gettext catalogs of the platform's language and of English, and answers a key from the
 * first, then the second, and last with the key itself. Texts::Of keeps one instance per engine,
 * which the free Text functions and LabelText go through. A changed platform language makes Of
 * replace that instance, so a reference returned by Get must not be held across a later call of
 * Of.
 */
#include "kit/Texts.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PoCatalog.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"

namespace orchard {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass as they are and LanguageCode
// rejects them.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The folder below the assets that holds one catalog per language.
std::string CatalogPath(std::string_view code) { return "texts/" + std::string(code) + ".po"; }

// Every service of an engine is one of a kind; this holder lets the catalogs be read anew when
// a test changes the platform's language on a running engine.
struct TextsSlot {
    std::unique_ptr<Texts> texts;
};

}  // namespace

Texts& Texts::Of(engine::Engine& engine) {
    auto& slot = engine.Shared<TextsSlot>();
    const std::string& language = engine.platform().language;
    // The raw platform string is compared, not the short code: a change from "zh_TW" to "zh-Hans"
    // loads again although both read zh.po.
    if (!slot.texts || slot.texts->platformLanguage() != language)
        slot.texts = std::make_unique<Texts>(engine.resources(), language, &engine.log());
    return *slot.texts;
}

std::string Texts::LanguageCode(std::string_view platformLanguage) {
    // Without this case the loop would collect seven letters from "Chinese" and the length test
    // would answer "en", as it does for "German".
    if (platformLanguage.rfind("Chinese", 0) == 0) return "zh";
    std::string code;
    for (const char c : platformLanguage) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        const char l = Lower(c);
        if (l < 'a' || l > 'z') return "en";
        code += l;
    }
    if (code.size() < 2 || code.size() > 3) return "en";
    return code;
}

Texts::Texts(const engine::Resources& resources, std::string_view platformLanguage, engine::Log* log)
    : platformLanguage_(platformLanguage), log_(log) {
    bool found = false;
    english_ = Load(resources, "en", found);
    if (!found && log_) log_->Error("The English texts (" + CatalogPath("en") + ") are missing");
    language_ = LanguageCode(platformLanguage);
    if (language_ == "en") return;
    // A file that exists but does not parse still counts as found: language_ keeps its code while
    // the texts come from English.
    texts_ = Load(resources, language_, found);
    if (!found) language_ = "en";
}

Texts::Catalog Texts::Load(const engine::Resources& resources, const std::string& code, bool& found) const {
    Catalog catalog;
    const std::string path = CatalogPath(code);
    const std::optional<std::string> file = resources.File(path);
    found = file.has_value();
    if (!file) return catalog;
    const engine::PoParse parse = engine::ParsePo(*file, path);
    if (parse.error) {
        // A broken catalog shows the English texts (or the keys), never stops the game.
        if (log_) log_->Error(parse.error->Message());
        return catalog;
    }
    for (const engine::PoEntry& entry : parse.catalog.entries) {
        // Leaving out empty and fuzzy entries is what lets Get fall through to English. Entries
        // with a context are skipped too, as a lookup carries nothing but the key.
        if (!entry.context.empty() || entry.text.empty() || entry.HasFlag("fuzzy")) continue;
        catalog.emplace(entry.id, entry.text);
    }
    return catalog;
}

bool Texts::Has(std::string_view key) const { return texts_.contains(key) || english_.contains(key); }

const std::string& Texts::Get(std::string_view key) {
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    if (auto it = english_.find(key); it != english_.end()) return it->second;
    // Elements of a std::set stay in place as it grows, so the returned reference outlives later
    // misses; the same set keeps the warning to one per key.
    auto [it, added] = missingLogged_.emplace(key);
    if (added && log_) log_->Warning("No text for the key \"" + std::string(key) + "\"");
    return *it;
}

std::string Texts::Format(std::string_view pattern, const TextArgs& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{x}}" gives "{x}" even when x has a
        // value.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                const auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
                // On no match only the '{' is copied and the scan goes on behind it: with b = 1,
                // "{a{b}" becomes "{a1".
                if (arg != args.end()) {
                    // The value is not scanned again, so braces inside it stay literal.
                    out += arg->second;
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string Text(engine::Engine& engine, std::string_view key) { return Texts::Of(engine).Get(key); }

std::string Text(engine::Engine& engine, std::string_view key, const TextArgs& args) {
    return Texts::Format(Texts::Of(engine).Get(key), args);
}

void LabelText::Start() {
    auto* label = gameObject().GetComponent<engine::Label>();
    // With `placed` unset the label is overwritten whatever it shows.
    if (!label || (placed && label->text != *placed)) return;
    label->text = Text(engine(), key, args);
}

}  // namespace orchard
