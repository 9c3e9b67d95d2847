// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checklist grid: as many rows as fit the panel, refilled from the answers as the scroll bar
// moves over the statements; three boxes a row that exclude one another; the highlight frame
// on the current box and the outline band on the current row; paging by keys; Auto Advance.

#include <QObject>

class QEvent;
class QKeyEvent;
class QWheelEvent;

#include "core/data/Answer.h"

namespace tessaline {

class ErrorReporter;
class Survey;

namespace ui {
struct MainWindowControls;
}

// Where the grid stands over the statements.
struct GridView {
    int VisibleRows = 0;
    int TopIndex = 0;   // statements above the first row
    int CurrentRow = 0; // 0-based
    int CurrentColumn = 0;
    bool GridBusy = false; // rows are being refilled: box changes are not answers
};

class ChecklistGrid : public QObject {
    Q_OBJECT
public:
    ChecklistGrid(ui::MainWindowControls& window, Survey& survey, ErrorReporter& reporter);

    GridView& View() { return view_; }
    const GridView& View() const { return view_; }

    // Creates rows 1, 2, ... until the panel is full, then closes the arrangement.
    void CreateGridRows();
    // Removes every row but row 0, for a new arrangement while starting up.
    void RemoveGridRows();
    void MoveHighlight(int row, int column);
    void StoreVisibleAnswers();
    // The scroll bar's change: stores the rows' answers and refills them.
    void ScrollGrid();
    void AutoAdvance(int row);

    // Shows an answer in a row's boxes.
    void ShowAnswer(int row, Answer answer);
    // Shows the statements from TopIndex on; rows past the last statement are hidden.
    bool FillCaptions();
    // The scroll range for the loaded statements.
    void SetScrollRange();
    // Puts the focus on a row's box of its answer: Dislike, else Unsure, else Like.
    void FocusAnsweredBox(int row);

    // The window's key preview; true when the key was used. Up and Down move a row, paging at
    // the first and last rows.
    bool PreviewKey(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WireRow(int row);
    void SetBox(int row, int column, bool checked);
    void NameRow(int row);
    void Restack();
    void SetRowTabOrder();
    void OnAnswerChanged(int row, int column, bool checked);
    bool FillRow(int row);
    void SetOutlineCaption();
    void MoveRow(int row, int column, int step);
    void WheelRows(QWheelEvent& wheel);

    ui::MainWindowControls& w_;
    Survey& survey_;
    GridView view_;
    ErrorReporter& reporter_;
    int lastValue_ = 0;
    int highestRow_ = 0;
    int wheelRest_ = 0; // eighths of a degree turned but not yet a whole notch
};

} // namespace tessaline
