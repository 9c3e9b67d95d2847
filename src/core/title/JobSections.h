// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections of every job page, in their order, with the anchor each heading carries. The
// title compiler writes them; the job-information window's section buttons jump to them.

#include <array>
#include <string_view>

namespace tessaline {

struct JobSection {
    std::string_view heading;
    std::string_view anchor;
};

inline constexpr std::array<JobSection, 7> JobSections = {{
    {"Nature of the Work", "nature"},
    {"Working Conditions", "conditions"},
    {"Employment", "employment"},
    {"Training and Qualifications", "training"},
    {"Job Outlook", "outlook"},
    {"Earnings", "earnings"},
    {"More Information", "moreinfo"},
}};

} // namespace tessaline
