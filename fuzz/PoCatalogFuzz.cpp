// The text catalogs (assets/texts/*.po, written by translators): whatever a file says, the
// parse ends with entries or with an error on one of its lines, what it read survives being
// written out and read again, and every text can be formatted.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/PoCatalog.h"
#include "kit/Texts.h"

using orchard::fuzzing::Check;

namespace {

// Gives the text as one double-quoted string on a single line. A raw line break, quote or
// backslash would end or change the string when ParsePo reads it back, so these are escaped; bytes
// without a case here, UTF-8 included, pass through as they are.
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\v': out += "\\v"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// Lays the catalog out as PO text for the second parse: the header under an empty msgid, then each
// entry after a blank line.
std::string Write(const engine::PoCatalog& catalog) {
    std::string out = "msgid \"\"\nmsgstr " + Quoted(catalog.header) + "\n";
    for (const engine::PoEntry& e : catalog.entries) {
        out += "\n";
        if (!e.flags.empty()) {
            out += "#";
            // Each flag brings its own comma, so flags "a" and "b" give "#, a, b".
            for (const std::string& f : e.flags) out += ", " + f;
            out += "\n";
        }
        // An entry with an empty id and no context would read as a second header.
        if (!e.context.empty() || e.id.empty()) out += "msgctxt " + Quoted(e.context) + "\n";
        out += "msgid " + Quoted(e.id) + "\n";
        // Either plural field is enough for the plural form, so that a half-filled entry keeps
        // what it has and the comparison after the second parse can see it.
        if (e.idPlural.empty() && e.plurals.empty()) {
            out += "msgstr " + Quoted(e.text) + "\n";
        } else {
            out += "msgid_plural " + Quoted(e.idPlural) + "\n";
            for (std::size_t i = 0; i < e.plurals.size(); ++i)
                out += "msgstr[" + std::to_string(i) + "] " + Quoted(e.plurals[i]) + "\n";
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::PoParse parse = engine::ParsePo(text, "texts/xx.po");
    // Starts at 1 because the last line needs no line break: an empty text has one line, "a\nb"
    // has two.
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    if (parse.error) {
        Check(parse.error->line >= 1 && static_cast<std::size_t>(parse.error->line) <= lines, "an error names a line of the file");
        Check(parse.catalog.entries.empty(), "a refused file gives no entries");
        Check(parse.error->Message().rfind("texts/xx.po:", 0) == 0, "an error names the file");
        return 0;
    }
    for (const engine::PoEntry& e : parse.catalog.entries) {
        Check(e.line >= 1 && static_cast<std::size_t>(e.line) <= lines, "an entry starts on a line of the file");
        // The result is dropped; the call only has to cope with whatever the text holds.
        orchard::Texts::Format(e.text, {{"score", "1"}, {"level", "2"}});
    }
    const engine::PoParse again = engine::ParsePo(Write(parse.catalog), "again.po");
    // The message is built even when the check passes, so the error is read only if there is one.
    Check(!again.error, "what was read can be written and read again: " + (again.error ? again.error->Message() : ""));
    Check(again.catalog.header == parse.catalog.header, "the header survives");
    // Must come before the loop, which uses the same index in both lists; a failed Check aborts.
    Check(again.catalog.entries.size() == parse.catalog.entries.size(), "every entry survives");
    for (std::size_t i = 0; i < parse.catalog.entries.size(); ++i) {
        const engine::PoEntry& a = parse.catalog.entries[i];
        const engine::PoEntry& b = again.catalog.entries[i];
        // The line is left out of the comparison, since Write's layout can move an entry to
        // another line.
        Check(a.id == b.id && a.context == b.context && a.text == b.text && a.plurals == b.plurals && a.idPlural == b.idPlural &&
                  a.flags == b.flags,
              "entry " + std::to_string(i) + " survives");
    }
    return 0;
}
