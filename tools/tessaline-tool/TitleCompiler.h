// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compiles Markdown topics into titles: the help (content/help) and the job information
// (content/jobs with the checklist's groups.tsv and jobs.tsv).
//
// Help sources: DIR/*.md except README.md and CONTEXTS.md, one topic each, id = file name:
//   line 1 "contexts: 240, 270" (nothing after the colon for none), line 2 empty, line 3 "# Title".
// Job sources: DIR/front/contents.md, DIR/front/group-<N>.md for each group, DIR/<topic>.md for
// each job of jobs.tsv; each starts with its "# Title" line. A job page has the seven sections of
// JobSections as "## " headings, in that order.

#include "ChecklistCompiler.h"
#include "core/title/JobSections.h"
#include "core/title/TitleEngine.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

inline constexpr std::string_view HelpTitleName = "Tessaline Help";
inline constexpr std::string_view JobTitleName = "Tessaline Job Information";

using tessaline::JobSection;
using tessaline::JobSections;

struct CompiledTitle {
    TitleKind kind = TitleKind::Help;
    std::string name;
    std::vector<TitleTopicSource> topics; // in browse order, the contents first
};

// Problems (with file and line) go to `problems`; the title is usable only when none were added.
CompiledTitle CompileHelpTitle(const std::filesystem::path& dir, std::vector<Problem>& problems);
CompiledTitle CompileJobTitle(const std::filesystem::path& pagesDir,
                              const std::filesystem::path& checklistDir,
                              std::vector<Problem>& problems);

// The plain text of a topic's HTML, as indexed for search: tags removed, entities decoded,
// one line per block.
std::string PlainTextOfHtml(std::string_view html);

// The anchor of a help topic's heading: lowercase ASCII letters and digits, runs of anything else
// as one hyphen ("Save & Print" -> "save-print").
std::string HeadingSlug(std::string_view heading);

} // namespace tessaline::tool
