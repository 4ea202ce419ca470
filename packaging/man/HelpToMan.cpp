// help-to-man: writes a manual page from a template and the --help text of the program it
// describes, so that the page shows the options and commands the program itself prints and
// never drifts from them.
//
//   help-to-man TEMPLATE OUTPUT VERSION PROGRAM
//
// The template is roff. "@VERSION@" becomes VERSION. Lines that are roff comments mark where the
// help goes: ".\" SYNOPSIS" takes the usage line of `PROGRAM --help`, ".\" HELP" the rest of it
// as sections (the first list as OPTIONS, a "Word: ..." line starts a section of that name), and
// ".\" COMMAND-HELP" one subsection per command that the help's "commands:" section lists, from
// `PROGRAM COMMAND --help`.
//
// The help is read as plain text: lines starting in the first column are prose; an indented
// block is a list of terms with their descriptions (aligned in a column, or on the lines below
// the term), a list of "- " items, or else kept as it stands.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::optional<std::string> Run(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::size_t Indent(const std::string& line) { return line.find_first_not_of(' '); }

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Plain text for roff: backslashes shown as such, option dashes as minus signs, and no line
// that roff could take for a request.
std::string Escape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '[' ||
                                text[i - 1] == '|' || text[i - 1] == '(')) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A term or usage line: options, commands and literal words in bold, placeholders (words in
// capitals, or any word in brackets) in italics, the punctuation between them plain.
std::string FormatTerm(const std::string& term) {
    std::string out;
    int brackets = 0;
    for (std::size_t i = 0; i < term.size();) {
        const char c = term[i];
        if (c == '[' || c == ']' || c == '|' || c == ' ' || c == ',' || c == '{' || c == '}') {
            brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
            out += c;
            ++i;
            continue;
        }
        std::size_t end = term.find_first_of("[]| ,{}", i);
        if (end == std::string::npos) end = term.size();
        const std::string word = term.substr(i, end - i);
        const bool placeholder = word[0] != '-' && (std::isupper(static_cast<unsigned char>(word[0])) || brackets > 0);
        out += (placeholder ? "\\fI" : "\\fB") + Escape(word) + "\\fR";
        i = end;
    }
    return out;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "Usage: ..." or "usage: ...": what follows.
bool Usage(const std::string& line, std::string& rest) {
    if (line.rfind("Usage:", 0) != 0 && line.rfind("usage:", 0) != 0) return false;
    rest = Trim(line.substr(6));
    return true;
}

// A heading starts a line with one to three words, the first capitalised or not, the others in
// lower case, and a colon: "Scripts: ...", "commands:", "Exit status: ...".
bool Heading(const std::string& line, std::string& name, std::string& rest) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (colon + 1 < line.size() && line[colon + 1] != ' ') return false;
    int words = 1;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == ' ' && i > 0 && line[i - 1] != ' ' && i + 1 < colon) {
            ++words;
        } else if (!(std::islower(c) || (i == 0 && std::isupper(c)))) {
            return false;
        }
    }
    if (words > 3) return false;
    name = line.substr(0, colon);
    rest = Trim(line.substr(colon + 1));
    return true;
}

struct Entry {
    std::string term;
    std::vector<std::string> text;
};

class Converter {
public:
    // `sub`: the help of one command, written as a subsection named `title`.
    Converter(std::ostream& out, bool sub, std::string title) : out_(out), sub_(sub), title_(std::move(title)) {}

    // The page's SYNOPSIS, from the usage line (top level only).
    const std::string& synopsis() const { return synopsis_; }

    void Convert(const std::vector<std::string>& lines) {
        if (sub_) out_ << ".SS " << title_ << "\n";
        for (std::size_t i = 0; i < lines.size();) {
            if (lines[i].empty()) {
                paragraph_ = false;
                ++i;
            } else if (Indent(lines[i]) == 0) {
                Prose(lines[i++]);
            } else {
                std::size_t end = i;
                while (end < lines.size() && !lines[end].empty() && Indent(lines[end]) > 0) ++end;
                Block({lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(end)});
                i = end;
            }
        }
    }

    // The first word of every term under the "commands" heading.
    const std::vector<std::string>& commands() const { return commands_; }

private:
    void Section(const std::string& name) {
        out_ << ".SH " << name << "\n";
        section_ = name;
        paragraph_ = true;
    }

    void Prose(const std::string& line) {
        std::string name, rest;
        if (Usage(line, rest)) {
            if (sub_) {
                out_ << ".PP\n" << FormatTerm(rest) << "\n";
            } else {
                usageSeen_ = true;
                synopsis_ = ".SH SYNOPSIS\n" + FormatTerm(rest) + "\n";
                section_ = "SYNOPSIS";
            }
            paragraph_ = false;
            return;
        }
        if (!usageSeen_ && !sub_) return;  // the tagline: the page's NAME says it
        if (Heading(line, name, rest)) {
            if (sub_) {
                out_ << ".PP\n\\fB" << Escape(name) << ":\\fR";
                if (!rest.empty()) out_ << " " << Escape(rest);
                out_ << "\n";
                paragraph_ = true;
            } else {
                Section(Upper(name));
                if (!rest.empty()) out_ << Escape(Capitalised(rest)) << "\n";
            }
            return;
        }
        if (!paragraph_) out_ << ".PP\n";
        paragraph_ = true;
        out_ << Escape(line) << "\n";
    }

    void Block(const std::vector<std::string>& block) {
        if (!sub_ && usageSeen_ && section_ == "SYNOPSIS") Section("OPTIONS");
        std::vector<Entry> entries;
        if (Bullets(block, entries)) {
            for (const auto& e : entries) {
                out_ << ".IP \\(bu 2\n";
                for (const auto& t : e.text) out_ << Escape(t) << "\n";
            }
        } else if (Aligned(block, entries) || Stacked(block, entries)) {
            for (const auto& e : entries) {
                out_ << ".TP\n" << FormatTerm(e.term) << "\n";
                for (const auto& t : e.text) out_ << Escape(t) << "\n";
                if (Upper(section_) == "COMMANDS") commands_.push_back(e.term.substr(0, e.term.find(' ')));
            }
        } else {
            const std::size_t indent = MinIndent(block);
            out_ << ".PP\n.RS\n.nf\n";
            for (const auto& line : block) out_ << Escape(line.substr(indent)) << "\n";
            out_ << ".fi\n.RE\n";
        }
        paragraph_ = false;
    }

    static std::size_t MinIndent(const std::vector<std::string>& block) {
        std::size_t indent = std::string::npos;
        for (const auto& line : block) indent = std::min(indent, Indent(line));
        return indent;
    }

    // "- item" lines, each continued by lines indented further.
    static bool Bullets(const std::vector<std::string>& block, std::vector<Entry>& entries) {
        const std::size_t indent = MinIndent(block);
        entries.clear();
        for (const auto& line : block) {
            if (Indent(line) == indent) {
                if (line.compare(indent, 2, "- ") != 0) return false;
                entries.push_back({"", {Trim(line.substr(indent + 2))}});
            } else {
                if (entries.empty()) return false;
                entries.back().text.push_back(Trim(line));
            }
        }
        return true;
    }

    // Terms with their descriptions starting in one column, continued by lines that start
    // there too. A description with wide gaps inside is a table, not a list.
    static bool Aligned(const std::vector<std::string>& block, std::vector<Entry>& entries) {
        const std::size_t indent = MinIndent(block);
        std::size_t column = 0;
        for (const auto& line : block) {
            if (Indent(line) != indent) continue;
            const auto gap = line.find("  ", indent);
            if (gap != std::string::npos) {
                column = line.find_first_not_of(' ', gap);
                break;
            }
        }
        if (column == 0) return false;
        entries.clear();
        for (const auto& line : block) {
            if (Indent(line) >= column) {
                if (entries.empty()) return false;
                entries.back().text.push_back(Trim(line));
            } else if (Indent(line) == indent) {
                if (line.size() > column && line[column - 1] == ' ' && line[column] != ' ') {
                    entries.push_back({Trim(line.substr(0, column)), {Trim(line.substr(column))}});
                } else if (const auto gap = line.find("  ", indent); gap != std::string::npos) {
                    // A term too long for the column.
                    entries.push_back({Trim(line.substr(0, gap)), {Trim(line.substr(gap))}});
                } else {
                    entries.push_back({Trim(line), {}});
                }
                if (entries.back().text.size() == 1 && entries.back().text[0].find("   ") != std::string::npos)
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Each term on a line of its own, its description on the lines below, indented further.
    static bool Stacked(const std::vector<std::string>& block, std::vector<Entry>& entries) {
        const std::size_t indent = MinIndent(block);
        entries.clear();
        for (const auto& line : block) {
            if (Indent(line) == indent) {
                if (line.find("  ", indent) != std::string::npos) return false;
                entries.push_back({Trim(line), {}});
            } else {
                if (entries.empty()) return false;
                entries.back().text.push_back(Trim(line));
            }
        }
        for (const auto& e : entries)
            if (e.text.empty()) return false;
        return true;
    }

    std::ostream& out_;
    bool sub_;
    std::string title_;
    std::string section_;
    bool usageSeen_ = false;
    bool paragraph_ = false;
    std::string synopsis_;
    std::vector<std::string> commands_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: help-to-man TEMPLATE OUTPUT VERSION PROGRAM\n", stderr);
        return 2;
    }
    const std::string templateFile = argv[1], outputFile = argv[2], version = argv[3], program = argv[4];
    std::ifstream in(templateFile);
    if (!in) {
        std::fprintf(stderr, "help-to-man: cannot read %s\n", templateFile.c_str());
        return 1;
    }
    const std::string name = program.substr(program.find_last_of('/') + 1);
    auto help = [&](const std::string& command) {
        const std::string line = Quoted(program) + (command.empty() ? "" : " " + Quoted(command)) + " --help";
        auto text = Run(line);
        if (!text || text->empty()) {
            std::fprintf(stderr, "help-to-man: \"%s\" gave no help\n", line.c_str());
            std::exit(1);
        }
        return Lines(*text);
    };

    std::ostringstream page, body;
    Converter converter(body, false, "");
    converter.Convert(help(""));
    for (std::string line; std::getline(in, line);) {
        if (line == ".\\\" SYNOPSIS") {
            page << converter.synopsis();
        } else if (line == ".\\\" HELP") {
            page << body.str();
        } else if (line == ".\\\" COMMAND-HELP") {
            const auto& commands = converter.commands();
            if (commands.empty()) {
                std::fprintf(stderr, "help-to-man: %s --help lists no commands\n", name.c_str());
                return 1;
            }
            for (const auto& command : commands) Converter(page, true, Escape(command)).Convert(help(command));
        } else {
            for (std::size_t at; (at = line.find("@VERSION@")) != std::string::npos;) line.replace(at, 9, version);
            page << line << "\n";
        }
    }
    std::ofstream out(outputFile, std::ios::binary);
    out << page.str();
    if (!out) {
        std::fprintf(stderr, "help-to-man: cannot write %s\n", outputFile.c_str());
        return 1;
    }
    return 0;
}
