// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a person keeps with a title across runs: one note per topic and named bookmarks. Topic
// ids are kept in lower case, as the title matches them with case ignored. The text form is
// line based and escapes tabs, line breaks and backslashes, so any note survives the round trip.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

struct Bookmark {
    std::string Name;
    std::string TopicId;
};

class ViewerNotes {
public:
    std::string Annotation(std::string_view topicId) const;
    // An empty text removes the note.
    void SetAnnotation(std::string_view topicId, std::string_view text);
    // A name already defined is moved to the new topic (names compare with case ignored).
    void DefineBookmark(std::string_view name, std::string_view topicId);
    bool RemoveBookmark(std::string_view name);

    const std::vector<Bookmark>& Bookmarks() const { return bookmarks_; }
    const std::map<std::string, std::string>& Annotations() const { return annotations_; }
    bool empty() const { return bookmarks_.empty() && annotations_.empty(); }

private:
    std::map<std::string, std::string> annotations_;
    std::vector<Bookmark> bookmarks_;
};

std::string EncodeNotes(const ViewerNotes& notes);
// nullopt for text that is not a notes file of this form; nothing is half taken over.
std::optional<ViewerNotes> DecodeNotes(std::string_view text);

// Moves a damaged notes file out of the way under a name no earlier copy holds: path +
// ".damaged", then ".damaged-2", ".damaged-3", ...; an earlier copy is never replaced. Returns
// the new name, or nothing when the file could not be moved (it is then where it was).
std::optional<std::string> KeepNotesAside(const std::string& path);

} // namespace tessaline
