#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One entry of a gettext catalog. Plural forms are kept in order; `text` is the first of them
// when the entry has plurals.
struct PoEntry {
    std::string context;  // msgctxt, empty when none
    std::string id;       // msgid
    std::string idPlural; // msgid_plural, empty when none
    std::string text;     // msgstr, or msgstr[0]
    std::vector<std::string> plurals;
    std::vector<std::string> flags;  // from "#," lines: "fuzzy", "python-brace-format", ...
    int line = 0;                    // where the entry starts
    bool HasFlag(std::string_view flag) const;
};

struct PoError {
    std::string resource;
    int line = 0;
    std::string what;
    // "texts/en.po:12: a string in double quotes expected after msgid"
    std::string Message() const;
};

struct PoCatalog {
    std::vector<PoEntry> entries;  // in file order; the header entry (msgid "") is left out
    std::string header;            // the header entry's text, if any
};

struct PoParse {
    PoCatalog catalog;
    std::optional<PoError> error;  // set, and the catalog empty, when the text is not a catalog
};

// Reads a gettext .po file: comments and flags, msgctxt, msgid, msgid_plural, msgstr and
// msgstr[n], strings continued over several lines, the escapes \n \t \" \\ (and \r \a \b \f \v
// \? \'). Anything else stops the parse with the resource, the line and what was expected.
PoParse ParsePo(std::string_view text, std::string_view resource);

}  // namespace engine
