// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/results/ResultsWindow.h"

#include "core/data/DataFile.h"
#include "core/scoring/Explain.h"
#include "core/scoring/Scoring.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "gui/kit/SSCommand.h"
#include "gui/windows/why/WhyWindow.h"

#include <algorithm>
#include <numeric>
#include <QAction>
#include <QCollator>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QTimer>

namespace tessaline {

// Lists the job titles of the survey's evaluation and leads from a title to its job information or
// to the reasons for it. ShowResults opens the window modally; its first show queues
// FillResultsList, which lists pending results if need be and adds the titles in collated order.
// Each entry carries the one-based number of its result row, and opening a job or explaining it
// goes by that number, never by the place in the list. Zero stands for no entry.
std::vector<int> CollatedOrder(std::span<const JobTextFields> rows) {
    QLocale locale;
    // The C locale has no collation of its own, only code point order, which puts accented
    // capitals after Z.
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each title's key is made once, so the sort compares ready keys instead of collating the
    // strings at each comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const JobTextFields& row : rows) {
        keys.push_back(collator.sortKey(QString::fromStdString(row.Title)));
    }
    std::vector<int> order(rows.size());
    // The numbers start at 1 to match the result rows, hence the a - 1 in the comparison. Rows
    // "Nurse", "actor", "Baker" give the order 2, 3, 1.
    std::iota(order.begin(), order.end(), 1);
    // The sort is stable, so titles that compare equal, such as two differing just in case, keep
    // their row order.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a - 1)].compare(
                   keys[static_cast<std::size_t>(b - 1)]) < 0;
    });
    return order;
}

ResultsWindow::ResultsWindow(Survey& survey, WindowServices& services,
                             const JobInformationOpener& openJob, QWidget* parent)
    : QDialog(parent), survey_(survey), services_(services), openJob_(openJob) {
    // The controls must exist before the connections below can use them.
    c_.Build(*this);
    connect(c_.Cmd_Instructions, &QAbstractButton::clicked, this,
            [this] { services_.help.ShowHelpTopic(440); });
    // A double-click, or Return on the chosen title, opens its job information.
    connect(c_.Lst_Results, &QListWidget::itemActivated, this, [this] {
        const int item = SelectedItem();
        if (item > 0 && openJob_) {
            openJob_(this, item);
        }
    });
    // Why this job?: from the list's context menu, or its key anywhere in the window.
    why_ = new QAction(tr("&Why This Job?"), this);
    why_->setObjectName("Mnu_RWhy");
    why_->setShortcut(WhyKey());
    why_->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works through the window, so the action has to belong to it and not just to the
    // menu made for each right click.
    addAction(why_);
    connect(why_, &QAction::triggered, this, &ResultsWindow::ShowWhy);
    c_.Lst_Results->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(c_.Lst_Results, &QWidget::customContextMenuRequested, this,
            &ResultsWindow::ShowListMenu);
}

QKeySequence ResultsWindow::WhyKey() {
    return QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// Takes the current entry whether or not it is selected, unlike SelectedItem.
int ResultsWindow::HighlightedItem() const {
    const QListWidgetItem* item = c_.Lst_Results->currentItem();
    return item != nullptr ? item->data(ui::ResultItemRole).toInt() : 0;
}

void ResultsWindow::ShowWhy() {
    const int item = HighlightedItem();
    const Results& results = survey_.Evaluation();
    // The number is tested first, so RowJob is not asked about row 0. A row whose job is 0 has
    // nothing to explain.
    if (item < 1 || results.RowJob(item) == 0) {
        return;
    }
    const JobExplanation why =
        ExplainJob(survey_.Data(), results.JobTallies(), results.RowJob(item));
    WhyWindow::ShowWhy(results.Row(item), why, services_.help, this);
}

void ResultsWindow::ShowListMenu(const QPoint& at) {
    // A right click chooses the title under the pointer first, as a left click would.
    if (QListWidgetItem* under = c_.Lst_Results->itemAt(at)) {
        // HighlightedItem below reads the current entry. A click beside the titles leaves it as it
        // was, and the menu then serves that one.
        c_.Lst_Results->setCurrentItem(under);
    }
    const int item = HighlightedItem();
    QMenu menu(this);
    menu.setObjectName("Mnu_Results");
    QAction* info = menu.addAction(tr("Job &Information"));
    info->setEnabled(item > 0 && openJob_);
    menu.addAction(why_);
    why_->setEnabled(item > 0 && survey_.Evaluation().RowJob(item) != 0);
    // The position is relative to the list's viewport. The call waits for the menu to close and
    // returns null when nothing was chosen.
    const QAction* chosen = menu.exec(c_.Lst_Results->viewport()->mapToGlobal(at));
    // The action is shared with the shortcut, which would stay dead if it were left disabled.
    // ShowWhy makes its own check of the row.
    why_->setEnabled(true);
    // Job Information can be chosen only while enabled, so here the item is above 0 and openJob_
    // is not empty.
    if (chosen == info) {
        openJob_(this, item);
    }
}

void ResultsWindow::ShowResults(Survey& survey, WindowServices& services,
                                const JobInformationOpener& openJob, QWidget* parent) {
    ResultsWindow window(survey, services, openJob, parent);
    window.exec();
    if (parent != nullptr) {
        parent->update();
    }
}

void ResultsWindow::AddInListingOrder() {
    const Results& results = survey_.Evaluation();
    for (const int item : CollatedOrder(results.Rows())) {
        AddResult(QString::fromStdString(results.Row(item).Title), item);
    }
}

// Rows already listed are shown as they are. Pending results are first turned into rows with the
// job texts from the data file. With neither, the list stays empty. The busy state ends on each of
// these paths.
void ResultsWindow::FillResultsList() {
    Results& results = survey_.EditEvaluation();
    if (results.Any()) {
        AddInListingOrder();
    } else if (results.Pending()) {
        const std::string dataPath = services_.programFolder + std::string(DataFileName);
        results.ListPending(
            [&](std::int32_t jobRef) { return ReadJobText(services_.reporter, dataPath, jobRef); });
        survey_.ResultsChanged();
        // Asked again because listing the pending results may still yield no rows; the person is
        // then told and the window closes.
        if (results.Any()) {
            AddInListingOrder();
            c_.Lst_Results->setCurrentRow(0);
        } else {
            services_.messages.ShowMessage(
                NoResultsText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
            reject();
        }
    }
    services_.busy.SetBusy(false);
}

void ResultsWindow::AddResult(const QString& title, int itemNumber) {
    auto* item = new QListWidgetItem(title);
    // The place in the list follows the alphabet, so the row number travels with the entry: row 2,
    // if sorted first, is at place 0 and still carries 2.
    item->setData(ui::ResultItemRole, itemNumber);
    c_.Lst_Results->addItem(item);
    item->setToolTip(title);
}

int ResultsWindow::SelectedItem() const {
    const QListWidgetItem* item = c_.Lst_Results->currentItem();
    // An entry can be current without being selected; it then counts as none.
    return item != nullptr && item->isSelected() ? item->data(ui::ResultItemRole).toInt() : 0;
}

void ResultsWindow::FitColumns() {
    // Two cells must fit side by side or the second column would not be wholly visible. A viewport
    // of 601 pixels gives (601 - 2) / 2 = 299, and two of those take 598.
    const int column = (c_.Lst_Results->viewport()->width() - 2) / 2;
    c_.Lst_Results->setGridSize(QSize(column, c_.Lst_Results->fontMetrics().height() + 4));
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FitColumns();
}

void ResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show must not fill the list again, which would add each title twice. The filling is
    // queued so that the show event is over before the data file is read.
    if (!shown_) {
        shown_ = true;
        FitColumns();
        QTimer::singleShot(0, this, [this] { FillResultsList(); });
    }
}

} // namespace tessaline
