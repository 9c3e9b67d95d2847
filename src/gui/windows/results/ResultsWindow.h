// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Results window (form Results_Frm): the job titles of the five favourites, alphabetically
// in two columns, those of particularly high interest in capitals. The result rows are listed
// once per computation and shown again by View > Results while the answers stay.

#include "gui/services/WindowServices.h"
#include "gui/windows/results/ResultsControls.h"

#include <QDialog>
#include <QKeySequence>
#include <span>
#include <vector>

class QAction;

namespace tessaline {

class Survey;
struct JobTextFields;

// The rows' item numbers (from 1) in the order the list shows them: by title in the collation of
// the person's language, case ignored; titles that compare equal keep their order.
std::vector<int> CollatedOrder(std::span<const JobTextFields> rows);

inline constexpr const char* NoResultsText = QT_TRANSLATE_NOOP(
    "Messages",
    "No job titles in this position rated high enough to show as something you would like.");

class ResultsWindow : public QDialog {
    Q_OBJECT
public:
    // The window with its controls; the command below fills and shows it.
    ResultsWindow(Survey& survey, WindowServices& services, const JobInformationOpener& openJob,
                  QWidget* parent);
    // Shows the window modally over parent until it is closed.
    static void ShowResults(Survey& survey, WindowServices& services,
                            const JobInformationOpener& openJob, QWidget* parent);

    // The item number of the selected title; 0 for none.
    int SelectedItem() const;

    // The key of "Why this job?", which the Results help topic names.
    static QKeySequence WhyKey();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Runs once, the first time the window comes on screen.
    void FillResultsList();
    // Adds a title with its item number, keeping the list's order.
    void AddResult(const QString& title, int itemNumber);
    void AddInListingOrder();
    void FitColumns();
    // The highlighted title's item number, selected or not; 0 for none.
    int HighlightedItem() const;
    void ShowWhy();
    void ShowListMenu(const QPoint& at);

    Survey& survey_;
    WindowServices& services_;
    const JobInformationOpener& openJob_;
    ui::ResultsControls c_;
    QAction* why_ = nullptr;
    bool shown_ = false;
};

} // namespace tessaline
