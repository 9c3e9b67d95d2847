// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/main/ChecklistGrid.h"

#include "core/survey/Survey.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/windows/main/MainWindowControls.h"

#include <algorithm>
#include <cstdlib>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

namespace tessaline {

using ui::SetTwipsGeometry;
using ui::SetTwipsHeight;
using ui::SetTwipsTop;
using ui::TwipsGeometry;

namespace {

// In twips. CreateGridRows puts the line under row r at RowPitch * (r + 1), so row 1 ends at 680
// and row 2 at 1020.
constexpr int RowPitch = 340;
// WireRow writes these two properties and the event filter reads them back to tell the widgets
// apart: an answer box has both, the statement label and Lbl_MouseTrap only the row.
constexpr const char* RowProperty = "gridRow";
constexpr const char* ColumnProperty = "gridColumn";

// A widget without the property gives 0, which is also a real row, so callers first check that one
// of the two properties is there.
int RowOf(const QObject* o) {
    return o->property(RowProperty).toInt();
}

// GridBusy is cleared however a refill ends, so that a refill given up after an error does not
// leave scrolling dead.
class BusyGrid {
public:
    // Guards must not be nested: the end of any one clears the flag outright and does not restore
    // its earlier value. That is why ScrollGrid, which holds one, fills its rows through FillRow
    // and not through FillCaptions.
    explicit BusyGrid(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGrid() { flag_ = false; }
    BusyGrid(const BusyGrid&) = delete;
    BusyGrid& operator=(const BusyGrid&) = delete;

private:
    bool& flag_;
};

// The column word comes marked for translation by the caller and is looked up here in the same
// context, giving for example "Like: " followed by the statement.
QString AccessibleAnswerName(const char* column, const QString& statement) {
    return QApplication::translate("ChecklistGrid", column) + ": " + statement;
}

} // namespace

// Row 0 is wired here, and CreateGridRows wires each row it adds. From then on the widgets' events
// come in through eventFilter and changes of the boxes through OnAnswerChanged.
ChecklistGrid::ChecklistGrid(ui::MainWindowControls& window, Survey& survey,
                             ErrorReporter& reporter)
    : w_(window), survey_(survey), reporter_(reporter) {
    WireRow(0);
    w_.Pnl_Highlight->installEventFilter(this);
    w_.Vsc_Scroll->installEventFilter(this);
    w_.Cmd_Summary->installEventFilter(this);
    w_.Cmd_Help->installEventFilter(this);
    // A wheel turned over any part of a row scrolls the statements.
    w_.Pnl_Controls->installEventFilter(this);
    w_.Pnl_OutLine->installEventFilter(this);
    // Wheel, keys and auto-advance only set the bar's value. This connection turns each change of
    // value into a move of the statements, so storing and refilling happen in one place.
    connect(w_.Vsc_Scroll, &QScrollBar::valueChanged, this, [this] { ScrollGrid(); });
}

// To be called once for a row: a second call would connect the boxes again and run OnAnswerChanged
// twice for each change.
void ChecklistGrid::WireRow(int row) {
    const std::size_t r = static_cast<std::size_t>(row);
    for (int column = ColumnLike; column <= ColumnDislike; ++column) {
        ui::kit::SSCheck* box = w_.Box(row, column);
        box->setProperty(RowProperty, row);
        box->setProperty(ColumnProperty, column);
        box->installEventFilter(this);
        // toggled also fires when code sets a box, so refilling a row runs the handler too;
        // GridBusy is what tells the two cases apart.
        connect(box, &QAbstractButton::toggled, this,
                [this, row, column](bool checked) { OnAnswerChanged(row, column, checked); });
    }
    for (QLabel* label : {w_.Lbl_Questions[r], w_.Lbl_MouseTrap[r]}) {
        label->setProperty(RowProperty, row);
        label->installEventFilter(this);
    }
}

// Adds rows below highestRow_ until another would not fit. At least one is added, as the room is
// tested after each row. Pnl_Controls' height is the room on entry and is cut down to the rows at
// the end, so it has to be set before the call. Rows must be made in order, because each is placed
// from the line of the row above.
void ChecklistGrid::CreateGridRows() {
    const int outlineHeight = TwipsGeometry(*w_.Pnl_OutLine).height();
    const int boxHeight = TwipsGeometry(*w_.Chk_Dislike[0]).height();
    int r = highestRow_;
    for (;;) {
        ++r;
        w_.AddRowControls();
        WireRow(r);
        const std::size_t i = static_cast<std::size_t>(r);
        const int previousLine = TwipsGeometry(*w_.Line1[i - 1]).y();
        // Centres the box in a band as high as the outline, starting 20 twips under the previous
        // line. With that line at 680, an outline of 340 and a box of 240, the top is 680 + 20 +
        // 50 = 750.
        const int top = previousLine + 20 + (outlineHeight - boxHeight) / 2;
        for (QWidget* control :
             {static_cast<QWidget*>(w_.Chk_Dislike[i]), static_cast<QWidget*>(w_.Chk_Unsure[i]),
              static_cast<QWidget*>(w_.Chk_Like[i]), static_cast<QWidget*>(w_.Lbl_Questions[i])}) {
            SetTwipsTop(*control, top);
        }
        // Taken from the row number and not from the line above, so rounding does not add up down
        // the grid.
        SetTwipsTop(*w_.Line1[i], RowPitch * (r + 1));
        SetTwipsTop(*w_.Lbl_MouseTrap[i], previousLine + 20);
        for (QWidget* control :
             {static_cast<QWidget*>(w_.Lbl_Questions[i]), static_cast<QWidget*>(w_.Chk_Like[i]),
              static_cast<QWidget*>(w_.Chk_Unsure[i]), static_cast<QWidget*>(w_.Chk_Dislike[i]),
              static_cast<QWidget*>(w_.Line1[i]), static_cast<QWidget*>(w_.Lbl_MouseTrap[i])}) {
            control->setVisible(true);
        }
        const QRect label = TwipsGeometry(*w_.Lbl_Questions[i]);
        // Stops when a further label with its margin would pass the panel's end. A label at 750
        // that is 240 high needs 750 + 480 + 240 = 1470, so in a panel 1400 high this row is the
        // last.
        if (label.y() + 2 * label.height() + 240 > TwipsGeometry(*w_.Pnl_Controls).height()) {
            break;
        }
    }
    highestRow_ = r;
    // highestRow_ is an index from 0, VisibleRows a count. SetRowTabOrder below goes by the count,
    // so it has to be set first.
    view_.VisibleRows = r + 1;

    // The panel ends just under the last whole row.
    const int panelHeight = TwipsGeometry(*w_.Line1[static_cast<std::size_t>(r)]).y() + 20;
    SetTwipsHeight(*w_.Pnl_Controls, panelHeight);
    SetTwipsHeight(*w_.Vsc_Scroll, panelHeight);
    SetRowTabOrder();
    w_.ArrangeButtons();
    // Qt stacks new widgets above their older siblings, so the order has to be set again once the
    // rows exist.
    Restack();
}

// Goes back to row 0 alone. Both numbers must agree with the controls left in w_, since
// CreateGridRows counts on from highestRow_. TopIndex and the current row and column are not reset
// here.
void ChecklistGrid::RemoveGridRows() {
    w_.RemoveRowControls();
    highestRow_ = 0;
    view_.VisibleRows = 1;
}

// Tab goes through the boxes of a row, then on to the next row, and after the last row to the two
// buttons. VisibleRows must be at least 1, or there would be no box to link Cmd_Summary to.
void ChecklistGrid::SetRowTabOrder() {
    QWidget* previous = nullptr;
    for (int row = 0; row < view_.VisibleRows; ++row) {
        for (int column = ColumnLike; column <= ColumnDislike; ++column) {
            QWidget* box = w_.Box(row, column);
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, box);
            }
            previous = box;
        }
    }
    QWidget::setTabOrder(previous, w_.Cmd_Summary);
    QWidget::setTabOrder(w_.Cmd_Summary, w_.Cmd_Help);
}

// The outline band lies behind the row; the highlight frame lies over the labels and under the
// boxes, so a click on its rim reaches it and the box is drawn inside it.
void ChecklistGrid::Restack() {
    // Each raise puts a widget on top of those raised before it, so the calls run from the lowest
    // layer to the highest.
    w_.Pnl_Highlight->raise();
    for (std::size_t r = 0; r < w_.Chk_Like.size(); ++r) {
        w_.Chk_Like[r]->raise();
        w_.Chk_Unsure[r]->raise();
        w_.Chk_Dislike[r]->raise();
    }
    w_.Vsc_Scroll->raise();
    w_.Pnl_OutLine->lower();
}

// Puts the frame round a box and, when the row changes, the outline band behind that row. A call
// for the present place, or for one outside the grid, does nothing, so callers may repeat a move
// that a focus event has already made.
void ChecklistGrid::MoveHighlight(int row, int column) {
    if (column == view_.CurrentColumn && row == view_.CurrentRow) {
        return;
    }
    if (row < 0 || row >= view_.VisibleRows || column < ColumnLike || column > ColumnDislike) {
        return;
    }
    ui::kit::SSCheck* box = w_.Box(row, column);
    const QRect b = TwipsGeometry(*box);
    const QRect h = TwipsGeometry(*w_.Pnl_Highlight);
    w_.Pnl_Highlight->hide();
    // The frame keeps its size and is centred on the box: a box 240 wide at 1000 and a frame 300
    // wide give a left edge of 1000 - 30 = 970.
    SetTwipsGeometry(*w_.Pnl_Highlight, b.x() - (h.width() - b.width()) / 2,
                     b.y() - (h.height() - b.height()) / 2, h.width(), h.height());
    box->raise();
    view_.CurrentColumn = column;
    w_.Pnl_Highlight->show();
    // Within the same row only the frame moves; the outline, its caption and the accessible names
    // still hold.
    if (row == view_.CurrentRow) {
        return;
    }
    const QRect outline = TwipsGeometry(*w_.Pnl_OutLine);
    const int line = TwipsGeometry(*w_.Line1[static_cast<std::size_t>(row)]).y();
    w_.Pnl_OutLine->hide();
    // Row 0 has no line above it, so its band starts at the panel's top edge.
    if (row == 0) {
        SetTwipsGeometry(*w_.Pnl_OutLine, 120, 0, outline.width(), line + 1);
    } else {
        const int above = TwipsGeometry(*w_.Line1[static_cast<std::size_t>(row - 1)]).y();
        // The band reaches from the line above to this row's own line: lines at 680 and 1020 give
        // a height of 341.
        SetTwipsGeometry(*w_.Pnl_OutLine, 120, above, outline.width(), line - above + 1);
    }
    w_.Pnl_OutLine->setCaption(w_.Lbl_Questions[static_cast<std::size_t>(row)]->text());
    w_.Pnl_OutLine->show();
    view_.CurrentRow = row;
    NameRow(row);
}

// Copies the boxes back into the survey. TopIndex must still be the one the rows were filled with,
// or the answers would go to other statements; ScrollGrid therefore calls this before it moves
// TopIndex. A row with no box checked stores Answer::None, so a cleared answer is kept as well.
void ChecklistGrid::StoreVisibleAnswers() {
    for (int r = 0; r < view_.VisibleRows; ++r) {
        // Statements count from 1, rows and TopIndex from 0: with TopIndex 10, row 0 holds
        // statement 11.
        const int i = view_.TopIndex + r + 1;
        if (i > survey_.ActivityCount()) {
            break; // rows past the last statement hold nothing
        }
        Answer answer = Answer::None;
        for (int column = ColumnLike; column <= ColumnDislike; ++column) {
            if (w_.Box(r, column)->isChecked()) {
                answer = AnswerOfColumn(column);
                break;
            }
        }
        const bool stored = RunWithRetry(reporter_, [&] {
            // A number past the end of the data is reported as an error before StoreAnswer is
            // given it.
            if (static_cast<std::size_t>(i) > survey_.Data().Count()) {
                return Err::Subscript;
            }
            survey_.StoreAnswer(i, answer);
            return Err::None;
        });
        if (!stored) {
            return;
        }
    }
}

// ColumnOf gives 0 for no answer, and then all three boxes are cleared. If the right box is
// checked already, no signal fires and none is needed, because a settled row has at most one box
// checked.
void ChecklistGrid::ShowAnswer(int row, Answer answer) {
    const int shown = ColumnOf(answer);
    if (shown != 0) {
        // Checking one box clears the other two through the answer handler.
        SetBox(row, shown, true);
        return;
    }
    for (int column = ColumnLike; column <= ColumnDislike; ++column) {
        SetBox(row, column, false);
    }
}

// Only a real change goes to the box: setting a box to the state it has still costs Qt a
// search of the panel's children.
void ChecklistGrid::SetBox(int row, int column, bool checked) {
    ui::kit::SSCheck* box = w_.Box(row, column);
    if (box->isChecked() != checked) {
        box->setChecked(checked);
    }
}

// Shows statement TopIndex + row + 1, or blanks the row when there is none. Callers hold GridBusy,
// so that the box changes made here do not count as a person's. False means the fill was given up,
// and the callers then stop.
bool ChecklistGrid::FillRow(int row) {
    const std::size_t r = static_cast<std::size_t>(row);
    return RunWithRetry(reporter_, [&] {
        const int i = view_.TopIndex + row + 1;
        // With 3 statements, 5 rows and TopIndex 0, rows 0 to 2 are present and rows 3 and 4 are
        // blanked.
        const bool present = i >= 1 && i <= survey_.ActivityCount();
        if (present && static_cast<std::size_t>(i) > survey_.Data().Count()) {
            return Err::Subscript;
        }
        QWidget* controls[] = {w_.Lbl_Questions[r], w_.Chk_Like[r], w_.Chk_Unsure[r],
                               w_.Chk_Dislike[r],   w_.Line1[r],    w_.Lbl_MouseTrap[r]};
        if (!present) {
            // Fewer statements than rows: the rows after the last one stay empty and out of reach.
            for (int column = ColumnLike; column <= ColumnDislike; ++column) {
                w_.Box(row, column)->setChecked(false);
            }
            w_.Lbl_Questions[r]->clear();
            for (QWidget* c : controls) {
                c->setEnabled(false);
                c->setVisible(false);
            }
            return Err::None;
        }
        const std::string_view stored = survey_.Text(i);
        // The length is passed because a string_view need not end in a null character.
        const QString text =
            QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
        // Must come before NameRow, which reads the statement back from this label.
        w_.Lbl_Questions[r]->setText(text);
        // Names are for assistive technology; without one running only the current row needs
        // them, and it gets them again whenever the highlight moves.
        if (QAccessible::isActive() || row == view_.CurrentRow) {
            NameRow(row);
        }
        // A row's controls are switched on and off together, so the state of one box stands for
        // all of them and a row already in use is not shown again.
        if (!w_.Chk_Like[r]->isEnabled()) {
            for (QWidget* c : controls) {
                c->setEnabled(true);
                c->setVisible(true);
            }
        }
        ShowAnswer(row, survey_.AnswerOf(i));
        return Err::None;
    });
}

void ChecklistGrid::NameRow(int row) {
    const QString text = w_.Lbl_Questions[static_cast<std::size_t>(row)]->text();
    w_.Box(row, ColumnLike)
        ->setAccessibleName(AccessibleAnswerName(QT_TRANSLATE_NOOP("ChecklistGrid", "Like"), text));
    w_.Box(row, ColumnUnsure)
        ->setAccessibleName(
            AccessibleAnswerName(QT_TRANSLATE_NOOP("ChecklistGrid", "Unsure"), text));
    w_.Box(row, ColumnDislike)
        ->setAccessibleName(
            AccessibleAnswerName(QT_TRANSLATE_NOOP("ChecklistGrid", "Dislike"), text));
}

// Refills the rows for the present TopIndex without storing the boxes first; answers not yet
// stored are overwritten by those in the survey.
bool ChecklistGrid::FillCaptions() {
    const BusyGrid busy(view_.GridBusy);
    for (int r = 0; r < view_.VisibleRows; ++r) {
        if (!FillRow(r)) {
            return false;
        }
    }
    SetOutlineCaption();
    return true;
}

void ChecklistGrid::SetOutlineCaption() {
    // The current row can lie outside the grid, for instance after RemoveGridRows has cut it to
    // one row.
    if (view_.CurrentRow >= 0 && view_.CurrentRow < view_.VisibleRows) {
        w_.Pnl_OutLine->setCaption(
            w_.Lbl_Questions[static_cast<std::size_t>(view_.CurrentRow)]->text());
    }
}

void ChecklistGrid::SetScrollRange() {
    // setRange may pull the value back into the new range, and the signal for that would start
    // ScrollGrid in the middle of the set-up.
    const QSignalBlocker quiet(w_.Vsc_Scroll);
    // The highest value is the TopIndex that shows the last statement in the last row: 100
    // statements in 15 rows give 85, and fewer statements than rows give 0.
    w_.Vsc_Scroll->setRange(0, std::max(0, survey_.ActivityCount() - view_.VisibleRows));
    w_.Vsc_Scroll->setPageStep(std::max(1, view_.VisibleRows));
    w_.Vsc_Scroll->setSingleStep(1);
    // Any change of value above went unheard, so it is noted here; otherwise the next scroll would
    // count it as part of its own distance.
    lastValue_ = w_.Vsc_Scroll->value();
}

// Moves TopIndex by as much as the bar has moved since lastValue_. The order is fixed: store the
// answers shown, move TopIndex, refill. The setValue calls below fire this slot again, and
// GridBusy makes that inner call return at once.
void ChecklistGrid::ScrollGrid() {
    if (view_.GridBusy) {
        return;
    }
    const BusyGrid busy(view_.GridBusy);
    QScrollBar& scroll = *w_.Vsc_Scroll;
    const int value = scroll.value();
    const int delta = std::abs(value - lastValue_);
    if (delta == 0) {
        return;
    }
    const bool down = value - lastValue_ > 0;
    StoreVisibleAnswers();
    const int lastTop = std::max(0, survey_.ActivityCount() - view_.VisibleRows);
    if (down) {
        view_.TopIndex += delta;
        // Near the end both bar and rows snap to the last full page. With 100 statements and 15
        // rows, a TopIndex of 90 is pulled back to 85, so no row is left blank.
        if (view_.TopIndex + view_.VisibleRows >= survey_.ActivityCount() ||
            value == scroll.maximum()) {
            view_.TopIndex = lastTop;
            scroll.setValue(scroll.maximum());
        }
    } else {
        view_.TopIndex -= delta;
        if (view_.TopIndex < 0 || value == scroll.minimum()) {
            view_.TopIndex = 0;
            scroll.setValue(scroll.minimum());
        }
    }
    // Taken before the refill, so that a refill given up leaves the next scroll measured from
    // where the statements now stand.
    lastValue_ = scroll.value();
    for (int r = 0; r < view_.VisibleRows; ++r) {
        if (!FillRow(r)) {
            return;
        }
    }
    SetOutlineCaption();
}

// Goes to the box that holds the row's answer, or to Like when there is none.
void ChecklistGrid::FocusAnsweredBox(int row) {
    int column = ColumnLike;
    if (w_.Box(row, ColumnDislike)->isChecked()) {
        column = ColumnDislike;
    } else if (w_.Box(row, ColumnUnsure)->isChecked()) {
        column = ColumnUnsure;
    }
    w_.Box(row, column)->setFocus(Qt::OtherFocusReason);
    // The focus event moves the highlight; a window not yet active gets no focus event.
    MoveHighlight(row, column);
}

// Runs after a box is checked and acts only for the last visible row, with the menu item on and
// something left to scroll to. During a refill GridBusy stops it, since stored answers also check
// boxes.
void ChecklistGrid::AutoAdvance(int row) {
    QScrollBar& scroll = *w_.Vsc_Scroll;
    if (view_.GridBusy || scroll.value() == scroll.maximum()) {
        return;
    }
    if (!w_.Mnu_VAutoAdvance->isChecked() || row != view_.VisibleRows - 1) {
        return;
    }
    // One row less than a page, so the statement just answered moves from the last row to the
    // first. With 15 rows and value 0 the next value is 14, and statement 15 then stands in row 0,
    // where FocusAnsweredBox finds its answer.
    const int next = scroll.value() + (scroll.pageStep() - scroll.singleStep());
    if (next <= scroll.maximum()) {
        scroll.setValue(next);
        FocusAnsweredBox(0);
        return;
    }
    // Less than that is left, so the grid goes to its end: from value 80 with a maximum of 85, the
    // step of 14 would overshoot.
    scroll.setValue(scroll.maximum());
    const int last = view_.VisibleRows - 1;
    view_.CurrentColumn = w_.Box(last, ColumnDislike)->isChecked()  ? ColumnDislike
                          : w_.Box(last, ColumnUnsure)->isChecked() ? ColumnUnsure
                                                                    : ColumnLike;
    view_.CurrentRow = last;
    SetOutlineCaption();
}

// Replacing one answer by another runs this twice: for the box checked, and from within that call
// for the box it clears. The inner call marks the change and ends at the test of checked.
void ChecklistGrid::OnAnswerChanged(int row, int column, bool checked) {
    // Refilling the rows shows stored answers; only a person's change, or clearing, is news.
    if (!view_.GridBusy) {
        if (survey_.HasResults()) {
            survey_.ForgetResults();
        }
        survey_.MarkChanged();
    }
    if (!checked) {
        return;
    }
    for (int other = ColumnLike; other <= ColumnDislike; ++other) {
        if (other != column) {
            SetBox(row, other, false);
        }
    }
    // Must come after the other boxes are cleared. It may scroll, which stores the row by its
    // first checked box, and an old Like would then win over a new Dislike.
    AutoAdvance(row);
}

// True means the key is used up. Paging works from any watched widget, while row steps need the
// focus on an answer box, since only that gives a row and column to start from.
bool ChecklistGrid::PreviewKey(const QKeyEvent& key) {
    if (ui::PageScrollBar(*w_.Vsc_Scroll, key)) {
        return true;
    }
    const int step = ui::RowStep(key);
    if (step == 0) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !focus->property(ColumnProperty).isValid()) {
        return false;
    }
    MoveRow(RowOf(focus), focus->property(ColumnProperty).toInt(), step);
    return true;
}

void ChecklistGrid::MoveRow(int row, int column, int step) {
    // Worked out before any paging, because setValue below changes TopIndex through ScrollGrid.
    // The test after it stops the move at the first and last statement.
    const int statement = view_.TopIndex + row + step; // 0-based
    if (statement < 0 || statement >= survey_.ActivityCount()) {
        return;
    }
    const int target = row + step;
    if (target < 0 || target >= view_.VisibleRows) {
        // Past the first or last row the grid pages, as Page Up and Page Down do, and the focus
        // goes to the row that now shows the neighbouring statement.
        QScrollBar& scroll = *w_.Vsc_Scroll;
        const int page = scroll.pageStep();
        if (step > 0) {
            scroll.setValue(scroll.value() + page < scroll.maximum() ? scroll.value() + page
                                                                     : scroll.maximum());
        } else {
            scroll.setValue(scroll.value() > page ? scroll.value() - page : 0);
        }
    }
    // The statement need not land on the edge row when the page was cut short. With 100
    // statements, 15 rows and TopIndex 80, a step down from row 14 seeks index 95; the grid stops
    // at 85 and the statement is in row 10.
    const int shownAt = std::clamp(statement - view_.TopIndex, 0, view_.VisibleRows - 1);
    w_.Box(shownAt, column)->setFocus(Qt::OtherFocusReason);
    MoveHighlight(shownAt, column);
}

void ChecklistGrid::WheelRows(QWheelEvent& wheel) {
    // A notch is 120 eighths of a degree; fine-grained wheels and touch pads send less at a time.
    wheelRest_ += wheel.angleDelta().y();
    // Three turns of 50 add up to 150, which makes one notch and leaves 30 for later. Division
    // truncates towards zero, so turning the other way works alike: -150 gives -1 and leaves -30.
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches != 0) {
        QScrollBar& scroll = *w_.Vsc_Scroll;
        // A positive turn moves towards the first statement, hence the minus. The bar keeps the
        // value within its range.
        scroll.setValue(scroll.value() - notches * QApplication::wheelScrollLines());
    }
    wheel.accept();
}

// Returns true only for a wheel turn or key used up here; other events go on to the widget, so a
// box still handles its own click after the highlight has moved.
bool ChecklistGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        // The scroll bar is left out, so it handles its own wheel events, and the change of value
        // reaches ScrollGrid by the signal.
        if (watched == w_.Pnl_Controls || watched == w_.Pnl_OutLine ||
            watched == w_.Pnl_Highlight || watched->property(RowProperty).isValid()) {
            WheelRows(*static_cast<QWheelEvent*>(event));
            return true;
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
        type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) {
        return false;
    }
    if (type == QEvent::KeyPress && PreviewKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (watched == w_.Pnl_Highlight) {
        // A click that ends inside the frame toggles the box it surrounds, but only if that box
        // has the focus. At most one can have it, so the order of the columns does not matter.
        if (type == QEvent::MouseButtonRelease &&
            w_.Pnl_Highlight->rect().contains(
                static_cast<QMouseEvent*>(event)->position().toPoint())) {
            const QWidget* focus = QApplication::focusWidget();
            for (int column : {ColumnLike, ColumnDislike, ColumnUnsure}) {
                ui::kit::SSCheck* box = w_.Box(view_.CurrentRow, column);
                if (focus == box) {
                    box->setChecked(!box->isChecked());
                    break;
                }
            }
        }
        return false;
    }
    if (watched == w_.Cmd_Summary) {
        // The frame marks the box that the keyboard acts on, so it is hidden while the focus is on
        // this button.
        if (type == QEvent::FocusIn) {
            w_.Pnl_Highlight->hide();
        } else if (type == QEvent::FocusOut) {
            w_.Pnl_Highlight->show();
        }
        return false;
    }
    if (watched == w_.Vsc_Scroll) {
        // The bar does not keep the focus but hands it back to the current box. The column test
        // covers the time before a column has been chosen, when there is no box to go to.
        if (type == QEvent::FocusIn && view_.CurrentColumn >= ColumnLike) {
            w_.Box(view_.CurrentRow, view_.CurrentColumn)->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    const QVariant column = watched->property(ColumnProperty);
    if (column.isValid()) {
        if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress) {
            MoveHighlight(RowOf(watched), column.toInt());
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && watched->property(RowProperty).isValid()) {
        // The keyboard focus goes with the highlight, so the next Space answers this row.
        const int row = RowOf(watched);
        // A click on the statement goes to Like whatever the row's answer is, and changes no
        // answer itself.
        w_.Box(row, ColumnLike)->setFocus(Qt::MouseFocusReason);
        MoveHighlight(row, ColumnLike);
    }
    return false;
}

} // namespace tessaline
