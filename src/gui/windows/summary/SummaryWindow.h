// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Summary window (form LikeBest_Frm): the activities behind well-scored jobs in a fixed set
// of rows scrolled over the summary lines, a tick box a row for at most five favourites, and
// Results.

#include "gui/services/WindowServices.h"
#include "gui/windows/summary/SummaryControls.h"

#include <QDialog>

class QKeyEvent;
class QWheelEvent;

namespace tessaline {

class Survey;

inline constexpr const char* NothingQualifiesText =
    QT_TRANSLATE_NOOP("Messages", "No activities have rated high enough to appear in the summary.");
inline constexpr const char* FiveAlreadyText = QT_TRANSLATE_NOOP(
    "Messages",
    "You have already selected 5 items.  Select Results or unselect an item before selecting a "
    "new one.");
inline constexpr const char* NothingSelectedText = QT_TRANSLATE_NOOP(
    "Messages",
    "No statements have been selected.  Please make your selections then press Results.");

class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    // The window with its controls; the command below fills and shows it.
    SummaryWindow(Survey& survey, WindowServices& services, const JobInformationOpener& openJob,
                  QWidget* parent);
    // The Summary command on the stored answers: scores them and shows the window over parent
    // until it is closed.
    static void ShowSummary(Survey& survey, WindowServices& services,
                            const JobInformationOpener& openJob, QWidget* parent);

    // The rows on screen and the first summary line they show.
    int SummaryRowCount() const { return rowCount_; }
    int SummaryTop() const { return top_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSummaryRows();
    bool BuildSummary();
    void SaveSummaryChecks();
    void ScrollSummary();
    void ShowLine(int row, int line);
    void OnCheck(int row, bool checked);
    void FocusRow(int row, bool moveOutline);
    // Page Up and Page Down; Up and Down move a row, paging at the first and last rows.
    bool PreviewKey(const QKeyEvent& key);
    void MoveRow(int row, int step);
    void WheelRows(QWheelEvent& wheel);
    void PressResults();

    Survey& survey_;
    WindowServices& services_;
    const JobInformationOpener& openJob_;
    ui::SummaryControls c_;
    int rowCount_ = 0;
    int top_ = 0;
    bool busy_ = false;
    int lastRow_ = 0;
    int lastScrollValue_ = 0;
    int wheelRest_ = 0; // eighths of a degree turned but not yet a whole notch
};

} // namespace tessaline
