// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class of surveys as the report and print commands take it: the survey files named and those
// of the folders named, and the summary lines picked for each from a CSV file.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessaline::tool {

// The files named and the *.ITC files (the extension in any case) of the folders named, each
// folder's by name, each file once; a name that is no folder is taken as a survey file, readable
// or not. False after reporting a folder that cannot be listed.
bool CollectSurveys(const std::vector<std::string>& names, std::vector<std::string>& files);

// A picks file: one record per survey, its file and then the summary line numbers, in one field
// ("1,4,5") or one field each. A first record without numbers is a header. False after
// reporting a problem.
bool ReadPicks(const std::string& path, std::map<std::string, std::vector<int>>& picks);

// The picks of a survey: by its path as given, or else by its file name alone; the key used goes
// into `used`. Null when the file has none.
const std::vector<int>* PicksFor(const std::map<std::string, std::vector<int>>& picks,
                                 const std::string& file, std::set<std::string>& used);

} // namespace tessaline::tool
