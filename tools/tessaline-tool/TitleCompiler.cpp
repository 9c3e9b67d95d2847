// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleCompiler.h"

#include "core/data/AnsiText.h"
#include "core/title/MarkupDepth.h"
#include "Text.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <md4c-html.h>
#include <md4c.h>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tessaline::tool {
namespace {

namespace fs = std::filesystem;

// The Collector's parse and the HTML rendering must use the same flags: heading lines from the one
// are matched by position with the headings of the other. MD_FLAG_NOHTML also turns raw HTML in a
// page into escaped text, so an "<h2>" in the output stems from a real heading.
constexpr unsigned MarkdownFlags = MD_DIALECT_COMMONMARK | MD_FLAG_NOHTML;
constexpr std::string_view TopicScheme = "topic:";

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

// Decodes the entity at the start of `s` ("&amp;", "&#233;", "&#xE9;"); returns its length, or 0
// when it is not one this decoder knows (it is then kept as written).
std::size_t DecodeEntity(std::string_view s, std::string& out) {
    const auto semi = s.find(';');
    // The lower limit turns away "&;", so the name is not empty and name[0] below can be read. The
    // upper limit keeps a stray "&" from pairing with a semicolon far along in the text.
    if (semi == std::string_view::npos || semi < 2 || semi > 10) {
        return 0;
    }
    const auto name = s.substr(1, semi - 1);
    static const std::pair<std::string_view, char> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [n, c] : named) {
        if (name == n) {
            out.push_back(c);
            return semi + 1;
        }
    }
    if (name[0] != '#' || name.size() < 2) {
        return 0;
    }
    // For "&#xE9;" the semicolon is at 5, the name is "#xE9" and the digits are "E9": 14 * 16 + 9
    // = 233. The function appends that character and returns 6, the length of the whole entity.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const auto digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) {
        return 0;
    }
    std::uint32_t cp = 0;
    for (const char ch : digits) {
        const auto c = static_cast<unsigned char>(ch);
        int v = -1;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        }
        if (v < 0) {
            return 0;
        }
        // The cap is one past the last Unicode code point. A value that reaches it stays there
        // through later digits, so it cannot wrap round to a valid character and is caught by the
        // check below.
        cp =
            std::min<std::uint32_t>(cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v), 0x110000);
    }
    // Zero, surrogate halves and values past the last code point have no valid UTF-8 form here, so
    // the replacement character takes their place.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
    }
    AppendUtf8(out, static_cast<char32_t>(cp));
    return semi + 1;
}

// Tags that stay inside a line of text; every other tag ends one.
bool IsInlineTag(std::string_view name) {
    // The names are in lower case and the lookup is exact; PlainTextOfHtml lowers the tag name
    // before asking.
    static const std::set<std::string_view> inlineTags = {
        "a", "b", "strong", "em", "i", "code", "span", "u", "del", "s", "mark", "sub", "sup"};
    return inlineTags.contains(name);
}

// The double quote is escaped as well because LinkList puts the result inside an href attribute,
// where a bare quote would end the value.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// One Markdown source, read whole, with the offsets of its lines for file:line reports.
struct SourceFile {
    fs::path path;
    std::string text; // LF line ends, no UTF-8 marker
    // Offsets into text, in ascending order, the first being 0 even for an empty file. A newline
    // at the very end opens no further line: "a\nb\n" has the starts 0 and 2.
    std::vector<std::size_t> lineStarts;

    int LineCount() const { return static_cast<int>(lineStarts.size()); }
    int LineAt(std::size_t offset) const {
        const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        return static_cast<int>(it - lineStarts.begin());
    }
    std::string_view Line(int n) const {
        if (n < 1 || n > LineCount()) {
            return {};
        }
        const auto start = lineStarts[static_cast<std::size_t>(n - 1)];
        const auto end = text.find('\n', start);
        return std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
    }
    std::string File() const { return path.string(); }
};

// Reports a file that cannot be read once, and bad UTF-8 once for each line that holds it. Either
// way nothing is returned, so the later steps work on valid text.
std::optional<SourceFile> ReadSource(const fs::path& path, std::vector<Problem>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path.string(), 0, "cannot be read"});
        return std::nullopt;
    }
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        problems.push_back({path.string(), 0, "cannot be read"});
        return std::nullopt;
    }
    SourceFile src;
    src.path = path;
    if (raw.starts_with(Utf8Marker)) {
        raw.erase(0, Utf8Marker.size());
    }
    src.text.reserve(raw.size());
    // A CR is dropped only in front of an LF; a lone one stays in the text. This must come before
    // the line starts are taken, since they are offsets into the cleaned text.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        src.text.push_back(raw[i]);
    }
    src.lineStarts.push_back(0);
    for (std::size_t i = 0; i < src.text.size(); ++i) {
        if (src.text[i] == '\n' && i + 1 < src.text.size()) {
            src.lineStarts.push_back(i + 1);
        }
    }
    bool valid = true;
    for (int n = 1; n <= src.LineCount(); ++n) {
        if (!IsValidUtf8(src.Line(n))) {
            problems.push_back({src.File(), n, "is not valid UTF-8 text"});
            valid = false;
        }
    }
    if (!valid) {
        return std::nullopt;
    }
    return src;
}

struct PageLink {
    std::string target; // the topic id after "topic:"
    int line = 0;
};

// What the HTML renderer does not tell: the source line of each "## " heading and of each topic
// link. md4c hands text out as pointers into the source, which give the lines.
class Collector {
public:
    // Keeps a reference, so the source must outlive the collector.
    explicit Collector(const SourceFile& src) : src_(src) {}

    // The body must be a view into the source's own text, not a copy: LineOf compares the pointers
    // md4c hands back with that buffer. The callbacks are plain C functions without captures, so
    // the collector travels through the user-data pointer.
    void Run(std::string_view body) {
        MD_PARSER parser{};
        parser.abi_version = 0;
        parser.flags = MarkdownFlags;
        parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
            auto* c = static_cast<Collector*>(self);
            c->EnterBlock(type, detail);
            return c->Deeper();
        };
        parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
            auto* c = static_cast<Collector*>(self);
            // A heading without text must stop waiting when it closes, or it would take the line
            // of the next text in the page.
            if (type == MD_BLOCK_H) {
                c->headingWaits_ = false;
            }
            // Balances the increment in Deeper; blocks and spans share the one counter, as both
            // add to the nesting.
            --c->depth_;
            return 0;
        };
        parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
            auto* c = static_cast<Collector*>(self);
            c->EnterSpan(type, detail);
            return c->Deeper();
        };
        parser.leave_span = [](MD_SPANTYPE, void*, void* self) {
            --static_cast<Collector*>(self)->depth_;
            return 0;
        };
        parser.text = [](MD_TEXTTYPE, const MD_CHAR* text, MD_SIZE, void* self) {
            static_cast<Collector*>(self)->Text(text);
            return 0;
        };
        // The result is not looked at: a stop for depth shows in tooDeepAt, which CompilePage
        // tests first.
        md_parse(body.data(), static_cast<MD_SIZE>(body.size()), &parser, this);
    }

    std::vector<int> headingLines; // level-2 headings, in order
    std::vector<PageLink> links;
    // The line where the blocks and spans first nest deeper than MaxMarkupDepth, or 0.
    int tooDeepAt = 0;

private:
    // Counts a level; past the cap the parse stops, so no deeper page reaches a title.
    int Deeper() {
        // A callback result other than 0 makes md4c abandon the parse. The line is that of the
        // last text seen, as a block or span carries no position of its own.
        if (++depth_ > MaxMarkupDepth) {
            tooDeepAt = lastLine_ > 0 ? lastLine_ : 1;
            return 1;
        }
        return 0;
    }
    std::optional<int> LineOf(const char* p) const {
        // Some texts (escaped link targets, replacement characters) live in md4c's own buffers.
        const char* begin = src_.text.data();
        // The pointer may belong to another buffer. The built-in < gives no dependable answer for
        // unrelated pointers, while std::less orders them all.
        const std::less<const char*> before;
        if (before(p, begin) || !before(p, begin + src_.text.size())) {
            return std::nullopt;
        }
        return src_.LineAt(static_cast<std::size_t>(p - begin));
    }
    void EnterBlock(MD_BLOCKTYPE type, void* detail) {
        if (type == MD_BLOCK_H && static_cast<MD_BLOCK_H_DETAIL*>(detail)->level == 2) {
            // The line of the last text is a provisional answer, since md4c gives no position on
            // entering a heading. The first text inside the heading corrects it through
            // headingWaits_.
            headingLines.push_back(lastLine_);
            headingWaits_ = true;
        }
    }
    void EnterSpan(MD_SPANTYPE type, void* detail) {
        if (type != MD_SPAN_A) {
            return;
        }
        const auto& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
        const std::string_view target(href.text, href.size);
        if (!StartsWithNoCase(target, TopicScheme)) {
            return;
        }
        // A target without escapes points into the source and gives the line at once. Otherwise
        // the last known line is stored and linkWaits_ lets the next text with a position replace
        // it.
        const auto line = LineOf(href.text);
        links.push_back({std::string(target.substr(TopicScheme.size())), line.value_or(lastLine_)});
        linkWaits_ = !line;
    }
    // Text from md4c's own buffers has no line and is passed over, leaving both waiting flags set
    // for the next piece that has one.
    void Text(const char* text) {
        const auto line = LineOf(text);
        if (!line) {
            return;
        }
        lastLine_ = *line;
        if (headingWaits_) {
            headingLines.back() = *line;
            headingWaits_ = false;
        }
        if (linkWaits_) {
            links.back().line = *line;
            linkWaits_ = false;
        }
    }

    const SourceFile& src_;
    int lastLine_ = 1;
    int depth_ = 0;
    bool headingWaits_ = false;
    bool linkWaits_ = false;
};

// Job pages take fixed anchors by position and must have the prescribed sections; Help and Front
// pages take anchors from their headings.
enum class PageKind { Help, Front, Job };

struct CompiledPage {
    std::string title;
    int titleLine = 0;
    std::string html;
    std::vector<TopicSection> sections;
    std::vector<PageLink> links;
};

// The caller has checked that the line starts with "# ", the two characters skipped here.
std::string TitleOfLine(std::string_view line) {
    auto title = Trim(line.substr(2));
    // An ATX heading may close with a run of "#".
    const auto hashes = title.find_last_not_of('#');
    // The closing run counts only after a blank: "# Files ##" gives "Files", while "# C#" keeps
    // its sign and gives "C#".
    if (hashes != std::string_view::npos && hashes + 1 < title.size() &&
        (title[hashes] == ' ' || title[hashes] == '\t')) {
        title = Trim(title.substr(0, hashes));
    }
    return std::string(title);
}

// Checks the headings of a job page against the seven sections; adds a problem for each that is
// out of place or missing.
void CheckJobSections(const SourceFile& src, const std::vector<TopicSection>& found,
                      const std::vector<int>& lines, std::vector<Problem>& problems) {
    auto lineOf = [&](std::size_t i) { return i < lines.size() ? lines[i] : 0; };
    // Headings are compared by position, not searched for. If the third of the seven is left out,
    // the four after it are each reported as out of place and the seventh as missing.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i >= JobSections.size()) {
            problems.push_back(
                {src.File(), lineOf(i),
                 "\"## " + found[i].Heading +
                     "\": a job page has only the seven sections, ending with \"## " +
                     std::string(JobSections.back().heading) + "\""});
        } else if (found[i].Heading != JobSections[i].heading) {
            problems.push_back({src.File(), lineOf(i),
                                "\"## " + found[i].Heading + "\" where section " +
                                    std::to_string(i + 1) + " of a job page, \"## " +
                                    std::string(JobSections[i].heading) + "\", belongs"});
        }
    }
    if (found.size() < JobSections.size()) {
        std::string missing;
        for (std::size_t i = found.size(); i < JobSections.size(); ++i) {
            missing += (missing.empty() ? "\"## " : ", \"## ") +
                       std::string(JobSections[i].heading) + "\"";
        }
        problems.push_back(
            {src.File(), src.LineCount(), "the job page ends without its section(s) " + missing});
    }
}

// Renders the page from its title line on and gives every "## " heading its anchor.
std::optional<CompiledPage> CompilePage(const SourceFile& src, int titleLine, PageKind kind,
                                        std::vector<Problem>& problems) {
    // For a help page with fewer than three lines this is empty, which leads to the title report
    // below. That return also protects the lineStarts lookup after it.
    const auto line = src.Line(titleLine);
    CompiledPage page;
    page.titleLine = titleLine;
    if (line.starts_with("# ")) {
        page.title = TitleOfLine(line);
    }
    if (page.title.empty()) {
        problems.push_back(
            {src.File(), titleLine,
             "expected the topic's title as \"# Title\" on line " + std::to_string(titleLine)});
        return std::nullopt;
    }
    // Starts at the title line, which leaves a help page's contexts line out of the HTML. It is a
    // view into the source text, so the Collector still reports lines of the whole file.
    const std::string_view body =
        std::string_view(src.text).substr(src.lineStarts[static_cast<std::size_t>(titleLine - 1)]);

    // Runs before the rendering, so a page nested too deeply is turned away before any HTML is
    // made from it.
    Collector collected(src);
    collected.Run(body);
    if (collected.tooDeepAt != 0) {
        problems.push_back({src.File(), collected.tooDeepAt,
                            "the Markdown nests lists, quotes and emphasis more than " +
                                std::to_string(MaxMarkupDepth) +
                                " levels deep; a page that deep would stall the viewer"});
        return std::nullopt;
    }
    page.links = std::move(collected.links);

    std::string rendered;
    // md_html delivers the page in pieces, which the callback joins; the output is complete only
    // once the call has returned.
    const int rc = md_html(
        body.data(), static_cast<MD_SIZE>(body.size()),
        [](const MD_CHAR* text, MD_SIZE size, void* out) {
            static_cast<std::string*>(out)->append(text, size);
        },
        &rendered, MarkdownFlags, 0);
    if (rc != 0) {
        problems.push_back({src.File(), 0, "the Markdown could not be converted to HTML"});
        return std::nullopt;
    }

    constexpr std::string_view open = "<h2>";
    constexpr std::string_view close = "</h2>";
    std::set<std::string> usedAnchors;
    std::size_t pos = 0;
    for (;;) {
        const auto at = rendered.find(open, pos);
        const auto end = at == std::string::npos ? at : rendered.find(close, at);
        // Without another complete heading the rest is copied and the loop ends; a page without
        // level-2 headings passes through unchanged.
        if (end == std::string::npos) {
            page.html += rendered.substr(pos);
            break;
        }
        const auto inner =
            std::string_view(rendered).substr(at + open.size(), end - at - open.size());
        // The heading is stored as plain text, with tags removed and entities decoded. A line
        // break inside it would give two lines, so the newline becomes a space.
        std::string heading = PlainTextOfHtml(inner);
        std::replace(heading.begin(), heading.end(), '\n', ' ');
        const std::size_t ordinal = page.sections.size();
        std::string anchor;
        if (kind == PageKind::Job) {
            // Anchors follow the position, whatever the heading says. The "section-8" form just
            // keeps the loop going past the list; CheckJobSections then rejects the page.
            anchor = ordinal < JobSections.size() ? std::string(JobSections[ordinal].anchor)
                                                  : "section-" + std::to_string(ordinal + 1);
        } else {
            const auto slug = HeadingSlug(heading);
            anchor = slug.empty() ? "section" : slug;
            // Repeated headings are numbered from 2: two called "Save" get "save" and "save-2".
            // The search goes on until the name is free, so a heading that itself reads "Save 2"
            // does not clash.
            for (int n = 2; usedAnchors.contains(anchor); ++n) {
                anchor = (slug.empty() ? "section" : slug) + "-" + std::to_string(n);
            }
        }
        usedAnchors.insert(anchor);
        // Copies up to and including the opening tag, then places the anchor inside the heading.
        // pos moves to just after the tag, so the heading's text goes out with the next piece and
        // nothing is copied twice.
        page.html += rendered.substr(pos, at + open.size() - pos);
        page.html += "<a name=\"" + anchor + "\"></a>";
        page.sections.push_back({anchor, heading});
        pos = at + open.size();
    }
    if (kind == PageKind::Job) {
        // The list already holds problems from other pages, so the count before and after shows
        // whether this page added its own.
        const auto before = problems.size();
        CheckJobSections(src, page.sections, collected.headingLines, problems);
        if (problems.size() != before) {
            return std::nullopt;
        }
    }
    return page;
}

// The first line that holds anything: where a job or front page has its title.
int FirstTextLine(const SourceFile& src) {
    for (int n = 1; n <= src.LineCount(); ++n) {
        if (!Trim(src.Line(n)).empty()) {
            return n;
        }
    }
    return 1;
}

// "contexts: 240, 270#section" on line 1, an empty line 2: each number, and the anchor of the
// section that describes what carries it (empty for the top of the topic).
std::optional<std::vector<std::pair<std::int32_t, std::string>>>
ReadContexts(const SourceFile& src, std::vector<Problem>& problems) {
    constexpr std::string_view key = "contexts:";
    const auto line = Trim(src.Line(1));
    if (!line.starts_with(key)) {
        problems.push_back({src.File(), 1,
                            "expected \"contexts:\" and the topic's help context numbers "
                            "(\"contexts: 240, 270\", or nothing after the colon)"});
        return std::nullopt;
    }
    // For "contexts: 240, 270#section" the result is (240, "") and (270, "section"). Bad items are
    // reported one by one and the loop goes on, so the writer sees them all at once; a single bad
    // one still makes the function return nothing.
    std::vector<std::pair<std::int32_t, std::string>> numbers;
    bool ok = true;
    const auto list = Trim(line.substr(key.size()));
    if (!list.empty()) {
        std::size_t start = 0;
        for (;;) {
            const auto comma = list.find(',', start);
            // A trailing or doubled comma leaves an empty item, which ParseContextNumber refuses,
            // so "240," is reported and not quietly accepted.
            const auto item =
                Trim(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
            const auto parts = SplitContextItem(item);
            if (const auto value = ParseContextNumber(parts.number)) {
                numbers.emplace_back(*value, std::string(parts.section));
            } else {
                problems.push_back({src.File(), 1,
                                    "context number \"" + std::string(parts.number) +
                                        "\" is not a positive whole number (up to 2147483647)"});
                ok = false;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    if (!Trim(src.Line(2)).empty()) {
        problems.push_back(
            {src.File(), 2, "expected an empty line after the contexts line, then the title"});
        ok = false;
    }
    if (!ok) {
        return std::nullopt;
    }
    return numbers;
}

// The Markdown files of a folder, in file-name order, without the writers' notes.
std::vector<fs::path> MarkdownFiles(const fs::path& dir, const std::set<std::string>& skip) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list and no exception.
    // CompileJobTitle relies on this when it lists the front folder, which it does not check
    // beforehand.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && entry.path().extension() == ".md" &&
            !skip.contains(name)) {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order. Sorting makes the help's topic order, and with
    // it the topic numbers, the same on every machine.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

bool CheckFolder(const fs::path& dir, std::vector<Problem>& problems) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        problems.push_back({dir.string(), 0, "is not a folder"});
        return false;
    }
    return true;
}

// Where each topic came from, for the checks that span the whole title.
struct TopicOrigin {
    // The place that names the topic: the page itself for help, a line of groups.tsv or jobs.tsv
    // for group and job topics. linkFile is the Markdown page, because the lines stored with the
    // links count there.
    std::string file;
    int line = 0; // the line that names the topic (0: the file as a whole)
    std::vector<PageLink> links;
    std::string linkFile;
};

std::string FormatPlace(const TopicOrigin& origin) {
    return origin.line > 0 ? origin.file + ":" + std::to_string(origin.line) : origin.file;
}

// Duplicate ids, and links to topics that are not in the title.
void CheckTopics(const std::vector<TitleTopicSource>& topics,
                 const std::vector<TopicOrigin>& origins, std::vector<Problem>& problems) {
    // Keyed by lower-case id, so ids that differ only in case clash and links match in any case.
    // `origins` must run parallel to `topics`, as one index is used for both.
    std::unordered_map<std::string, std::size_t> byId;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto [it, fresh] = byId.emplace(Lower(topics[i].Id), i);
        if (!fresh) {
            problems.push_back({origins[i].file, origins[i].line,
                                "topic id \"" + topics[i].Id + "\" is used twice (also by " +
                                    FormatPlace(origins[it->second]) + ")"});
        }
    }
    // A second pass, because a link may lead to a topic further on in the list.
    for (const auto& origin : origins) {
        for (const auto& link : origin.links) {
            if (!byId.contains(Lower(link.target))) {
                problems.push_back(
                    {origin.linkFile, link.line, "link to unknown topic \"" + link.target + "\""});
            }
        }
    }
}

std::string LinkList(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string html = "<ul>\n";
    for (const auto& [id, text] : items) {
        html += "<li><a href=\"topic:" + EscapeHtml(id) + "\">" + EscapeHtml(text) + "</a></li>\n";
    }
    return html + "</ul>\n";
}

// Takes the HTML and the sections out of the page, so callers copy the title and links first. The
// plain text is made after extraHtml is added and so includes the generated link list.
TitleTopicSource MakeTopic(std::string id, std::string title, int group, TopicKind kind,
                           CompiledPage&& page, std::string_view extraHtml = {}) {
    TitleTopicSource t;
    t.Id = std::move(id);
    t.Title = std::move(title);
    t.Group = group;
    t.Kind = kind;
    t.Html = std::move(page.html);
    t.Html += extraHtml;
    t.Text = PlainTextOfHtml(t.Html);
    t.Sections = std::move(page.sections);
    return t;
}

} // namespace

// Gathers text into `line` and moves it to `out` at each tag that is not inline. "<p>a
// <b>b</b></p><p>c</p>" gives "a b" and "c" on two lines; neighbouring block tags add no empty
// line, since endLine ignores an empty one.
std::string PlainTextOfHtml(std::string_view html) {
    std::string out;
    std::string line;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        if (!line.empty()) {
            if (!out.empty()) {
                out.push_back('\n');
            }
            out += line;
            line.clear();
        }
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const auto close = html.find('>', i);
            if (close == std::string_view::npos) {
                break; // a cut-off tag holds no text
            }
            auto name = html.substr(i + 1, close - i - 1);
            if (name.starts_with('/')) {
                name.remove_prefix(1);
            }
            // Cuts off attributes and a closing slash, so "a href=..." is looked up as "a" and
            // "br/" as "br". For a closing tag the leading slash is already gone.
            name = name.substr(0, name.find_first_of(" \t\n/"));
            if (!IsInlineTag(Lower(name))) {
                endLine();
            }
            i = close + 1;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A run of blanks becomes one space, and blanks at the start of a line are dropped;
            // endLine removes the one that may be left at its end.
            if (!line.empty() && line.back() != ' ') {
                line.push_back(' ');
            }
            ++i;
        } else if (c == '&') {
            const auto used = DecodeEntity(html.substr(i), line);
            // For an unknown entity only the "&" is taken. The characters after it go through the
            // loop as ordinary text, so the entity stays as written.
            if (used == 0) {
                line.push_back('&');
                ++i;
            } else {
                i += used;
            }
        } else {
            line.push_back(c);
            ++i;
        }
    }
    endLine();
    return out;
}

// "Save & Print" becomes "save-print": the blank adds a hyphen, and the "&" and second blank add
// no more. Bytes outside ASCII count as separators too, so a heading without ASCII letters or
// digits gives an empty slug, for which CompilePage uses "section".
std::string HeadingSlug(std::string_view heading) {
    std::string slug;
    for (const char ch : heading) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug.push_back(ch);
        } else if (c >= 'A' && c <= 'Z') {
            slug.push_back(static_cast<char>(c + 32));
        } else if (!slug.empty() && slug.back() != '-') {
            slug.push_back('-');
        }
    }
    if (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug;
}

// The title is fit to be written only if no problem was added. A page that fails still yields a
// topic, which lets the checks across the whole title run and report everything in one go.
CompiledTitle CompileHelpTitle(const fs::path& dir, std::vector<Problem>& problems) {
    CompiledTitle title;
    title.kind = TitleKind::Help;
    title.name = std::string(HelpTitleName);
    if (!CheckFolder(dir, problems)) {
        return title;
    }
    auto files = MarkdownFiles(dir, {"README.md", "CONTEXTS.md"});
    const auto contents = std::find_if(files.begin(), files.end(), [](const fs::path& p) {
        return Lower(p.stem().string()) == "contents";
    });
    if (contents == files.end()) {
        problems.push_back({dir.string(), 0, "has no contents.md, the help's contents topic"});
        return title;
    }
    // Moves the contents page to the front and keeps the others in order: a, contents, z becomes
    // contents, a, z. The loop below marks the first file as the contents topic.
    std::rotate(files.begin(), contents, contents + 1);

    std::vector<TopicOrigin> origins;
    // The first file to use each context number. It spans all pages, as a number may open just one
    // topic.
    std::map<std::int32_t, std::string> contextOwners;
    for (const auto& path : files) {
        const auto src = ReadSource(path, problems);
        std::optional<std::vector<std::pair<std::int32_t, std::string>>> contexts;
        std::optional<CompiledPage> page;
        if (src) {
            contexts = ReadContexts(*src, problems);
            page = CompilePage(*src, 3, PageKind::Help, problems);
        }
        TitleTopicSource topic;
        TopicOrigin origin{path.string(), 0, {}, path.string()};
        const auto id = path.stem().string();
        if (page) {
            origin.links = page->links;
            // Copied before the page is moved into MakeTopic, as the links are just above.
            const auto name = page->title;
            topic = MakeTopic(id, name, 0,
                              &path == &files.front() ? TopicKind::Contents : TopicKind::Help,
                              std::move(*page));
        } else {
            topic.Id = id; // still a link target, so its links elsewhere are not reported
        }
        if (contexts) {
            for (const auto& item : *contexts) {
                const std::int32_t number = item.first;
                const std::string& section = item.second;
                const auto [it, fresh] = contextOwners.emplace(number, path.filename().string());
                // If the page did not compile, its sections are unknown, so the section is not
                // checked; a report about it would only repeat that failure.
                const bool known =
                    section.empty() || !page ||
                    std::any_of(topic.Sections.begin(), topic.Sections.end(),
                                [&](const TopicSection& s) { return s.Anchor == section; });
                if (!fresh) {
                    problems.push_back({path.string(), 1,
                                        "context number " + std::to_string(number) +
                                            " is used twice (also in " + it->second + ")"});
                } else if (!known) {
                    std::string anchors;
                    for (const auto& s : topic.Sections) {
                        anchors += (anchors.empty() ? "" : ", ") + s.Anchor;
                    }
                    problems.push_back(
                        {path.string(), 1,
                         "context number " + std::to_string(number) + " names section \"" +
                             section +
                             "\", which the topic does not have (its sections: " + anchors + ")"});
                } else {
                    // Reached by a number that is new and whose section, if named, exists.
                    // ContextSections gets an entry only for a named section; the others open the
                    // top of the topic.
                    topic.Contexts.push_back(number);
                    if (!section.empty()) {
                        topic.ContextSections[number] = section;
                    }
                }
            }
        }
        title.topics.push_back(std::move(topic));
        origins.push_back(std::move(origin));
    }
    CheckTopics(title.topics, origins, problems);
    return title;
}

// Builds the topics in a fixed order: contents, the groups, then the jobs group by group, which
// sets their numbers. As with the help, failed pages leave bare topics and the result counts only
// if no problem was added.
CompiledTitle CompileJobTitle(const fs::path& pagesDir, const fs::path& checklistDir,
                              std::vector<Problem>& problems) {
    CompiledTitle title;
    title.kind = TitleKind::Jobs;
    title.name = std::string(JobTitleName);
    if (!CheckFolder(pagesDir, problems) || !CheckFolder(checklistDir, problems)) {
        return title;
    }
    // `groups` and `jobsOfGroup` below hold pointers into this list, so it must stay unchanged
    // once they are filled.
    Checklist list;
    {
        // The statements are no part of the title; build-data checks them.
        std::vector<Problem> loaded;
        list = LoadChecklist(checklistDir, loaded);
        const auto statements = (checklistDir / "activities.tsv").string();
        std::copy_if(loaded.begin(), loaded.end(), std::back_inserter(problems),
                     [&](const Problem& p) { return p.file != statements; });
    }
    const auto groupsPath = (checklistDir / "groups.tsv").string();
    const auto jobsPath = (checklistDir / "jobs.tsv").string();
    const fs::path frontDir = pagesDir / "front";

    std::vector<TopicOrigin> origins;
    // Both lists grow through this one place, which keeps them parallel as CheckTopics needs.
    auto add = [&](TitleTopicSource&& topic, TopicOrigin&& origin) {
        title.topics.push_back(std::move(topic));
        origins.push_back(std::move(origin));
    };
    // A page's own heading must agree with the name the lists show for it.
    auto checkName = [&](const CompiledPage& page, const fs::path& path, const std::string& name,
                         std::string_view where) {
        if (page.title != name) {
            problems.push_back({path.string(), page.titleLine,
                                "the title \"" + page.title + "\" differs from the name in " +
                                    std::string(where) + ", \"" + name + "\""});
        }
    };

    // Each group once, in groups.tsv order; a repeated number is reported and left out.
    std::set<int> groupNumbers;
    std::vector<const ChecklistGroup*> groups;
    // The first group with a number wins. Its jobs are collected by number, so jobs meant for the
    // repeated entry land there as well.
    for (const auto& g : list.groups) {
        if (!groupNumbers.insert(g.number).second) {
            problems.push_back({groupsPath, g.line,
                                "group number " + std::to_string(g.number) + " is used twice"});
        } else {
            groups.push_back(&g);
        }
    }
    std::map<int, std::vector<const ChecklistJob*>> jobsOfGroup;
    for (const auto& j : list.jobs) {
        if (!groupNumbers.contains(j.group)) {
            problems.push_back(
                {jobsPath, j.line, "group " + std::to_string(j.group) + " is not in groups.tsv"});
        }
        // A job of an unknown group is stored too, but the loops below go through `groups` and so
        // do not reach it; it gets a placeholder topic instead.
        jobsOfGroup[j.group].push_back(&j);
    }

    // A topic that could not be compiled keeps its id, so that links to it are not reported too.
    const fs::path contentsPath = frontDir / "contents.md";
    std::error_code ec;
    {
        TopicOrigin origin{contentsPath.string(), 0, {}, contentsPath.string()};
        TitleTopicSource topic;
        topic.Id = "contents";
        if (!fs::is_regular_file(contentsPath, ec)) {
            problems.push_back(
                {contentsPath.string(), 0, "is missing: the contents page of the job information"});
        } else if (const auto src = ReadSource(contentsPath, problems)) {
            if (auto page = CompilePage(*src, FirstTextLine(*src), PageKind::Front, problems)) {
                // The contents page ends with a generated list of links to the groups, in
                // groups.tsv order, so the writers do not keep one by hand.
                std::vector<std::pair<std::string, std::string>> items;
                for (const auto* g : groups) {
                    items.emplace_back("group-" + std::to_string(g->number), g->name);
                }
                origin.links = page->links;
                const auto name = page->title;
                topic = MakeTopic("contents", name, 0, TopicKind::Contents, std::move(*page),
                                  LinkList(items));
            }
        }
        add(std::move(topic), std::move(origin));
    }

    // Collects the file names that belong in the front folder; whatever else is found there is
    // reported at the end.
    std::set<std::string> frontPages = {"contents.md"};
    for (const auto* g : groups) {
        const auto id = "group-" + std::to_string(g->number);
        const fs::path path = frontDir / (id + ".md");
        frontPages.insert(id + ".md");
        // A repeated id is reported at the group's line in groups.tsv, a bad link at its line in
        // the front page.
        TopicOrigin origin{groupsPath, g->line, {}, path.string()};
        TitleTopicSource topic;
        topic.Id = id;
        if (!fs::is_regular_file(path, ec)) {
            problems.push_back(
                {groupsPath, g->line,
                 "group " + std::to_string(g->number) + " has no front page " + path.string()});
        } else if (const auto src = ReadSource(path, problems)) {
            if (auto page = CompilePage(*src, FirstTextLine(*src), PageKind::Front, problems)) {
                checkName(*page, path, g->name, "groups.tsv");
                std::vector<std::pair<std::string, std::string>> items;
                // A group without jobs gets an empty entry from the map here, and its page an
                // empty list.
                for (const auto* j : jobsOfGroup[g->number]) {
                    items.emplace_back(j->topic, j->title);
                }
                origin.links = page->links;
                // The title comes from groups.tsv, not from the page, so the group shows the same
                // name here as in the contents list; checkName has reported any difference.
                topic = MakeTopic(id, g->name, g->number, TopicKind::Group, std::move(*page),
                                  LinkList(items));
            }
        }
        add(std::move(topic), std::move(origin));
    }

    std::set<std::string> jobPages;
    for (const auto& j : list.jobs) {
        // Entered for every job, even one whose group is unknown, so that its page is not reported
        // as a stray as well.
        jobPages.insert(j.topic + ".md");
        if (!groupNumbers.contains(j.group)) {
            // Keeps the id known to CheckTopics, so links to this job are not reported on top of
            // its missing group, while a second use of the id still is.
            TitleTopicSource placeholder;
            placeholder.Id = j.topic;
            add(std::move(placeholder), TopicOrigin{jobsPath, j.line, {}, jobsPath});
        }
    }
    // Walks by group, not in jobs.tsv order, so the jobs of a group get consecutive topic numbers
    // and match the order of the links on the group's page.
    for (const auto* g : groups) {
        for (const auto* j : jobsOfGroup[g->number]) {
            const fs::path path = pagesDir / (j->topic + ".md");
            TopicOrigin origin{jobsPath, j->line, {}, path.string()};
            TitleTopicSource topic;
            topic.Id = j->topic;
            if (!fs::is_regular_file(path, ec)) {
                problems.push_back(
                    {jobsPath, j->line, "job \"" + j->topic + "\" has no page " + path.string()});
            } else if (const auto src = ReadSource(path, problems)) {
                if (auto page = CompilePage(*src, FirstTextLine(*src), PageKind::Job, problems)) {
                    checkName(*page, path, j->title, "jobs.tsv");
                    origin.links = page->links;
                    topic =
                        MakeTopic(j->topic, j->title, g->number, TopicKind::Job, std::move(*page));
                }
            }
            add(std::move(topic), std::move(origin));
        }
    }

    // The search in the other direction: pages that no job names. The listing does not go into
    // subfolders, so the front pages are not met here and have their own check below.
    for (const auto& path : MarkdownFiles(pagesDir, {"README.md"})) {
        if (!jobPages.contains(path.filename().string())) {
            problems.push_back({path.string(), 0, "not a job in jobs.tsv"});
        }
    }
    for (const auto& path : MarkdownFiles(frontDir, {"README.md"})) {
        if (!frontPages.contains(path.filename().string())) {
            problems.push_back(
                {path.string(), 0, "neither the contents page nor a group in groups.tsv"});
        }
    }
    // Comes last because a link may lead to any page, so every id, placeholders included, must be
    // in the list first.
    CheckTopics(title.topics, origins, problems);
    return title;
}

} // namespace tessaline::tool
