#pragma once
// The application-wide state under its system names. Main owns the one instance and hands a
// reference to every window; tests build their own.

#include "core/data/DataModel.h"
#include "core/data/SurveyFile.h"
#include "core/scoring/Scoring.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessaline {

inline constexpr std::string_view ProductName = "Tessaline";

namespace PrintWhat {
inline constexpr int Results = 1;
inline constexpr int SurveyForm = 2;
} // namespace PrintWhat

struct AppState {
    std::string DefaultMessageTitle;
    std::string AppDirectoryPath; // with a trailing separator
    bool StartingUp = false;

    // The data file's header and activity table; the answers live in the activities.
    DataFileContents Data;

    int VisibleRows = 0;
    int TopIndex = 0;
    int CurrentRow = 0;
    int CurrentColumn = 0;
    bool GridBusy = false;

    bool DataChanged = false;
    std::string SurveyFileName;
    int ResultCount = 0;

    // Job numbers and text numbers of the loaded activities, so scoring needs no searches.
    ScoringIndex Scoring;
    std::vector<JobTally> JobTallies; // in the order the jobs are first met
    // Entries of the tally table built last: job tallies, then result tallies.
    int TallyCount = 0;
    std::vector<ActivityRecord> SummaryActivities;     // one per distinct contributing text
    std::vector<SummarySelectionRow> SummarySelection; // one row per summary activity
    int MarkedCount = 0;                               // the lines the summary offers
    std::vector<JobTally> ResultTallies;   // jobs of the ticked favourites, as first reached
    std::vector<JobTextFields> ResultRows; // the listed results; ResultCount of them in use
    bool ResultsPending = false;           // new result tallies wait to be listed
    bool SummaryOpen = false;

    PersonalDetails PersonalInfo;
    int PrintMode = 0;

    int ActivityCount() const { return Data.ActivityCount; }
    int SummaryCount() const { return static_cast<int>(SummaryActivities.size()); }
    std::span<ActivityRecord> Activities() { return Data.Activities; }
    std::span<const ActivityRecord> Activities() const { return Data.Activities; }
    // 1-based, as the activities are numbered.
    ActivityRecord& Activity(int i) { return Data.Activities.at(static_cast<std::size_t>(i - 1)); }
    const ActivityRecord& Activity(int i) const {
        return Data.Activities.at(static_cast<std::size_t>(i - 1));
    }
};

} // namespace tessaline
