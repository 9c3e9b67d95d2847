// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/viewer/ViewerNotes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline {
namespace {

// Keeps notes and bookmarks in memory, turns them into text and back, and moves an unreadable file
// aside. Lookups and changes go through Lower, so ids and names match with case ignored.
// EncodeNotes writes this signature line, then one line per entry with three fields parted by
// tabs. DecodeNotes cuts lines and fields first and unescapes afterwards, which works because
// Escape leaves no raw tab or line break within a field. Entries are then replayed through
// SetAnnotation and DefineBookmark, so a loaded file obeys the same rules as live edits.
constexpr std::string_view Signature = "tessaline-viewer-notes 1";

// Only A to Z change. Other bytes pass untouched, so UTF-8 text stays intact, but accented
// capitals do not match their small forms.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

// The reverse of Escape, and strict: a backslash at the very end or before an unknown letter gives
// nullopt.
std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out.push_back(s[i]);
            continue;
        }
        // Steps onto the escaped character, so a pair is used up together: two backslashes and an
        // n give one backslash and an n, not a line break.
        if (++i == s.size()) {
            return std::nullopt;
        }
        switch (s[i]) {
        case '\\':
            out.push_back('\\');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Empty fields are kept, so n tabs always give n + 1 fields. The views point into the line and are
// valid only as long as its text.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return out;
        }
        start = tab + 1;
    }
}

} // namespace

std::string ViewerNotes::Annotation(std::string_view topicId) const {
    const auto it = annotations_.find(Lower(topicId));
    return it == annotations_.end() ? std::string() : it->second;
}

void ViewerNotes::SetAnnotation(std::string_view topicId, std::string_view text) {
    // Empty texts are never stored, so an empty result from Annotation always means there is no
    // note.
    if (text.empty()) {
        annotations_.erase(Lower(topicId));
    } else {
        annotations_[Lower(topicId)] = std::string(text);
    }
}

void ViewerNotes::DefineBookmark(std::string_view name, std::string_view topicId) {
    const std::string key = Lower(name);
    // A redefined bookmark keeps its place in the list but takes the new spelling of its name.
    // This scan is what keeps names unique.
    for (auto& b : bookmarks_) {
        if (Lower(b.Name) == key) {
            b.Name = std::string(name);
            b.TopicId = Lower(topicId);
            return;
        }
    }
    bookmarks_.push_back({std::string(name), Lower(topicId)});
}

bool ViewerNotes::RemoveBookmark(std::string_view name) {
    const std::string key = Lower(name);
    const auto it = std::find_if(bookmarks_.begin(), bookmarks_.end(),
                                 [&](const Bookmark& b) { return Lower(b.Name) == key; });
    if (it == bookmarks_.end()) {
        return false;
    }
    bookmarks_.erase(it);
    return true;
}

std::string EncodeNotes(const ViewerNotes& notes) {
    std::string out(Signature);
    out.push_back('\n');
    for (const auto& [topic, text] : notes.Annotations()) {
        out += "note\t" + Escape(topic) + "\t" + Escape(text) + "\n";
    }
    for (const auto& b : notes.Bookmarks()) {
        out += "mark\t" + Escape(b.Name) + "\t" + Escape(b.TopicId) + "\n";
    }
    return out;
}

std::optional<ViewerNotes> DecodeNotes(std::string_view text) {
    std::size_t pos = text.find('\n');
    // Without a line break the whole text is compared, so a bare signature decodes to empty notes
    // and the loop below is skipped.
    if (text.substr(0, pos) != Signature) {
        return std::nullopt;
    }
    ViewerNotes notes;
    // pos stands on the break that ended the previous line; a break at the very end of the text
    // starts no further line.
    while (pos != std::string_view::npos && pos + 1 < text.size()) {
        const std::size_t start = pos + 1;
        pos = text.find('\n', start);
        const std::string_view line =
            text.substr(start, pos == std::string_view::npos ? pos : pos - start);
        if (line.empty()) {
            continue;
        }
        const auto f = Fields(line);
        // Must come before f[1] and f[2] are read. An unescaped tab inside a note would also show
        // up here, as a fourth field.
        if (f.size() != 3) {
            return std::nullopt;
        }
        const auto a = Unescape(f[1]);
        const auto b = Unescape(f[2]);
        // An empty topic id or bookmark name is refused, while an empty second field passes; for a
        // note, that removes any earlier one for the topic.
        if (!a || !b || a->empty()) {
            return std::nullopt;
        }
        if (f[0] == "note") {
            notes.SetAnnotation(*a, *b);
        } else if (f[0] == "mark") {
            notes.DefineBookmark(*a, *b);
        } else {
            return std::nullopt;
        }
    }
    return notes;
}

std::optional<std::string> KeepNotesAside(const std::string& path) {
    constexpr int MostCopies = 10000;
    for (int n = 1; n <= MostCopies; ++n) {
        // The first copy has no number: n = 1 gives ".damaged", n = 2 gives ".damaged-2".
        const std::string aside = path + ".damaged" + (n > 1 ? "-" + std::to_string(n) : "");
        // A second name made first, so a copy already there is never replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // If the old name cannot be removed, the new one is taken back, so the file is left
            // under its original name alone.
            if (::unlink(path.c_str()) != 0) {
                ::unlink(aside.c_str());
                return std::nullopt;
            }
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // No hard links on this file system: a rename to a name that is free.
        struct stat st {};
        // lstat does not follow links, so even a symbolic link that points nowhere counts as a
        // taken name.
        if (::lstat(aside.c_str(), &st) == 0) {
            continue;
        }
        // errno is still the one from lstat. Only ENOENT shows the name is free; after any other
        // error no rename is tried.
        return errno == ENOENT && std::rename(path.c_str(), aside.c_str()) == 0
                   ? std::optional<std::string>(aside)
                   : std::nullopt;
    }
    return std::nullopt;
}

} // namespace tessaline
