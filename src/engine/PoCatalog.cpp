/*
 * Turns the text of a .po file into a catalog, or into one error with its line. A one-shot Parser
 * cuts the text into lines and hands each to Line, which picks the action by the first character
 * or keyword and has ReadQuoted decode the string. Nothing in the format marks the end of an
 * entry, so Begin opens one and Finish closes it when a comment, a new msgctxt or msgid, or the
 * end of the text shows that it is over. The has... flags record which parts have been read and so
 * which keyword may come next. The first failure is kept and ends the loop in Run.
 */
#include "engine/PoCatalog.h"

#include <set>
#include <utility>

namespace engine {

// Matches the whole flag and its case: "Fuzzy" does not match "fuzzy".
bool PoEntry::HasFlag(std::string_view flag) const {
    for (const std::string& f : flags)
        if (f == flag) return true;
    return false;
}

std::string PoError::Message() const { return resource + ":" + std::to_string(line) + ": " + what; }

namespace {

// The carriage return is cut only at the back, which lets lines ending in "\r\n" parse like those
// ending in "\n".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A string in double quotes with C escapes, and nothing after it but blanks; the error says
// what went wrong.
bool ReadQuoted(std::string_view s, std::string& out, std::string& error) {
    // Decoded characters are appended to `out`, which is not cleared first and may hold part of
    // the string after a failure; callers pass a fresh string.
    s = Trim(s);
    if (s.empty() || s.front() != '"') {
        error = "a string in double quotes expected";
        return false;
    }
    std::size_t i = 1;
    for (;;) {
        if (i >= s.size()) {
            error = "the string has no closing quote";
            return false;
        }
        const char c = s[i++];
        if (c == '"') break;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string counts as
        // unclosed.
        if (i >= s.size()) {
            error = "the string has no closing quote";
            return false;
        }
        const char e = s[i++];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '"': case '\\': case '\'': case '?': out += e; break;
            default:
                error = std::string("unknown escape \\") + e;
                return false;
        }
    }
    // `i` stands just past the closing quote, at most at s.size(), where substr still gives an
    // empty view.
    if (!Trim(s.substr(i)).empty()) {
        error = "nothing expected after the closing quote";
        return false;
    }
    return true;
}

class Parser {
public:
    Parser(std::string_view text, std::string_view resource) : text_(text), resource_(resource) {}

    PoParse Run() {
        // A UTF-8 byte order mark would otherwise stick to the first keyword or '#' and make it
        // unknown.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
        while (!failed() && NextLine()) Line(Trim(line_));
        // No line follows the last entry to close it, so the end of the text does.
        if (!failed()) Finish(lineNumber_);
        PoParse result;
        if (failed()) {
            result.error = PoError{std::string(resource_), errorLine_, error_};
        } else {
            // Moved out only on success, so an error comes with an empty catalog, even when
            // entries before it were read.
            result.catalog = std::move(catalog_);
        }
        return result;
    }

private:
    // The string that a following line starting with a quote extends; None when there is nothing
    // to extend.
    enum class Field { None, Context, Id, IdPlural, Text, Plural };

    bool failed() const { return !error_.empty(); }
    void Fail(std::string what, int line = 0) {
        if (failed()) return;
        error_ = std::move(what);
        errorLine_ = line ? line : lineNumber_;
    }

    bool NextLine() {
        // Greater than, not equal: "a\n" gives the line "a" and then an empty second one, after
        // which pos_ is 3, past the size of 2.
        if (pos_ > text_.size()) return false;
        const std::size_t end = text_.find('\n', pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line_ = text_.substr(pos_, stop - pos_);
        pos_ = stop + 1;
        ++lineNumber_;
        return true;
    }

    void Line(std::string_view s) {
        if (s.empty()) return;
        if (s.front() == '#') return Comment(s);
        if (s.front() == '"') return Continue(s);
        // A quote ends the keyword too, so msgid"x" reads like msgid "x".
        const std::size_t space = s.find_first_of(" \t\"");
        const std::string_view word = s.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : s.substr(space);
        std::string value;
        std::string why;
        // The string is read before the keyword is judged, so an unknown word without a string is
        // reported as lacking the string.
        if (!ReadQuoted(rest, value, why)) return Fail(why + " after " + std::string(word));
        if (word == "msgctxt") {
            // An entry that has its msgstr is complete and is closed here. One still open after
            // that has a msgctxt or msgid already, so a msgctxt now is out of place.
            if (inEntry_ && hasText_) Finish(lineNumber_);
            if (inEntry_) return Fail("msgctxt must come before msgid");
            Begin();
            entry_.context = std::move(value);
            hasContext_ = true;
            field_ = Field::Context;
        } else if (word == "msgid") {
            if (inEntry_ && hasText_) Finish(lineNumber_);
            // Finish may just have found a duplicate; stopping here keeps its error from being
            // followed by more work.
            if (failed()) return;
            if (inEntry_ && hasId_) return Fail("msgstr expected before the next msgid");
            if (!inEntry_) Begin();
            entry_.id = std::move(value);
            hasId_ = true;
            field_ = Field::Id;
        } else if (word == "msgid_plural") {
            if (!hasId_ || hasText_ || hasPlural_) return Fail("msgid_plural belongs just after msgid");
            entry_.idPlural = std::move(value);
            hasPlural_ = true;
            field_ = Field::IdPlural;
        } else if (word == "msgstr") {
            if (!hasId_) return Fail("msgid expected before msgstr");
            if (hasText_) return Fail("one msgstr per entry");
            if (hasPlural_) return Fail("an entry with msgid_plural takes msgstr[0], msgstr[1], ...");
            entry_.text = std::move(value);
            hasText_ = true;
            // The size check refuses empty brackets: "msgstr[]" has 8 characters. For
            // "msgstr[12]", 10 long, the digits are the 2 characters from position 7.
            field_ = Field::Text;
        } else if (word.substr(0, 7) == "msgstr[" && word.size() > 8 && word.back() == ']') {
            if (!hasPlural_) return Fail("msgstr[n] needs msgid_plural before it");
            const std::string_view digits = word.substr(7, word.size() - 8);
            std::size_t n = 0;
            for (const char c : digits) {
                // Checking n before it grows keeps it at 10009 or less, so a long row of digits
                // cannot overflow.
                if (c < '0' || c > '9' || n > 1000) return Fail("msgstr[n] needs a number in its brackets");
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            // Forms must come in order from 0 without gaps: after msgstr[0] only msgstr[1] is
            // accepted. The index can therefore be dropped and the position in `plurals` used
            // instead.
            if (n != entry_.plurals.size()) return Fail("msgstr[" + std::to_string(entry_.plurals.size()) + "] expected");
            entry_.plurals.push_back(std::move(value));
            hasText_ = true;
            field_ = Field::Plural;
        } else {
            Fail("msgctxt, msgid, msgid_plural, msgstr, a comment or a string expected, not \"" + std::string(word.substr(0, 20)) + "\"");
        }
    }

    void Comment(std::string_view s) {
        // A comment ends the entry before it; flags belong to the entry that follows.
        if (inEntry_ && hasText_) Finish(lineNumber_);
        if (failed()) return;
        if (inEntry_) return Fail("msgstr expected, not a comment, inside an entry");
        // Only "#," lines carry flags; other comments are skipped once they have closed the entry
        // before them.
        if (s.size() < 2 || s[1] != ',') return;
        std::string_view flags = s.substr(2);
        while (!flags.empty()) {
            const std::size_t comma = flags.find(',');
            const std::string_view flag = Trim(flags.substr(0, comma));
            // Flags of several "#," lines add up until Begin takes them. "#, fuzzy, , c-format"
            // gives two, as the blank one is dropped.
            if (!flag.empty()) pendingFlags_.emplace_back(flag);
            if (comma == std::string_view::npos) break;
            flags.remove_prefix(comma + 1);
        }
    }

    void Continue(std::string_view s) {
        std::string value;
        std::string why;
        if (!ReadQuoted(s, value, why)) return Fail(why);
        // The pieces are joined with nothing between them; a line break in the result needs a
        // written \n.
        switch (field_) {
            case Field::None: return Fail("a string continues nothing: msgid or msgstr expected before it");
            case Field::Context: entry_.context += value; break;
            case Field::Id: entry_.id += value; break;
            case Field::IdPlural: entry_.idPlural += value; break;
            case Field::Text: entry_.text += value; break;
            case Field::Plural: entry_.plurals.back() += value; break;
        }
    }

    void Begin() {
        entry_ = PoEntry{};
        entry_.line = lineNumber_;
        entry_.flags = std::move(pendingFlags_);
        // A moved-from vector has no promised content, so it is cleared lest flags leak into the
        // next entry.
        pendingFlags_.clear();
        inEntry_ = true;
        hasId_ = hasText_ = hasPlural_ = hasContext_ = false;
    }

    // Closes the entry being read, if any; `line` is where the parse stands.
    void Finish(int line) {
        // Reset even when no entry is open, so a string after a comment is refused instead of
        // being added to a closed entry.
        field_ = Field::None;
        if (!inEntry_) return;
        inEntry_ = false;
        if (!hasId_) return Fail("msgid expected after msgctxt", line);
        if (!hasText_) return Fail(hasPlural_ ? "msgstr[0] expected" : "msgstr expected", line);
        if (hasPlural_) entry_.text = entry_.plurals.front();
        // Tests whether a msgctxt was read, not whether it is empty: an entry with msgctxt "" and
        // msgid "" is an ordinary one, not the header.
        if (entry_.id.empty() && !hasContext_) {
            if (sawHeader_) return Fail("a second header entry (msgid \"\")", entry_.line);
            sawHeader_ = true;
            catalog_.header = std::move(entry_.text);
            return;
        }
        // The same msgid may recur under another context. A missing msgctxt and an empty one give
        // the same key and so clash. The error points to the start of the repeated entry, not to
        // the line that closed it.
        if (!seen_.emplace(entry_.context, entry_.id).second)
            return Fail("msgid \"" + entry_.id.substr(0, 60) + "\" appears twice", entry_.line);
        catalog_.entries.push_back(std::move(entry_));
    }

    std::string_view text_;
    std::string_view resource_;
    std::size_t pos_ = 0;
    std::string_view line_;
    int lineNumber_ = 0;
    std::string error_;
    int errorLine_ = 0;

    PoCatalog catalog_;
    PoEntry entry_;
    std::vector<std::string> pendingFlags_;
    std::set<std::pair<std::string, std::string>> seen_;
    Field field_ = Field::None;
    bool inEntry_ = false, hasId_ = false, hasText_ = false, hasPlural_ = false, hasContext_ = false;
    bool sawHeader_ = false;
};

}  // namespace

// Both views need to live only for this call, as the result holds its own strings.
PoParse ParsePo(std::string_view text, std::string_view resource) { return Parser(text, resource).Run(); }

}  // namespace engine
