// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/personal/PersonalInfoWindow.h"

#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/Placement.h"

#include <QApplication>
#include <qdrawutil.h>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace tessaline::ui {

namespace {

// The survey keeps the name and address with CR LF line ends; the text box with LF.
QString FromStored(const std::string& text) {
    // Bytes are read as UTF-8. Just the CR LF pair is folded, so a CR standing alone goes through
    // as it is.
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// The first replace folds pairs already in the text, so the second cannot turn a CR LF into CR CR
// LF: "a\r\nb" becomes "a\nb" and then "a\r\nb" again. The text is taken by value because replace
// edits it in place.
std::string ToStored(QString text) {
    return text.replace("\r\n", "\n").replace('\n', "\r\n").toStdString();
}

// A one-line text box with the sunken two-ring edge of the grey 3-D dialogs.
class SunkenLineEdit final : public QLineEdit {
public:
    explicit SunkenLineEdit(QWidget* parent) : QLineEdit(parent) {
        // The style's own frame is turned off so that the edge drawn in paintEvent is the one that
        // shows.
        setFrame(false);
        // The edge is drawn inside the widget, so the text is held 2 + 1 = 3 pixels from each side
        // to stay clear of it.
        setTextMargins(EdgeWidth + 1, 0, EdgeWidth + 1, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first; in the other order its background would cover the edge.
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), true);
    }

private:
    static constexpr int EdgeWidth = 2;
};

} // namespace

// Build has to run first, because the later steps measure the panel and fill the boxes it makes.
// The window then works on the boxes alone: the survey is read here and written back in
// CloseAndKeep.
PersonalInfoWindow::PersonalInfoWindow(Survey& survey, Help& help, Messages& messages,
                                       QWidget* parent)
    : QDialog(parent), survey_(survey), help_(help), messages_(messages) {
    SetUpFormDialog(*this, "PersonalInfo_Frm", tr("Personal Information"));
    Build();
    FitFormToControl(*this, *c_.Panel3D1);
    CenterForm(*this);
    c_.Txt_NameAndAddress->setPlainText(FromStored(survey_.PersonalInfo()[0]));
    for (std::size_t i = 0; i < c_.Txt_OtherInformation.size(); ++i) {
        // Box i holds stored element i + 1, since element 0 is the name and address. Build has
        // already set the length limit, so setText cuts a longer stored line to its first 50
        // characters.
        c_.Txt_OtherInformation[i]->setText(QString::fromStdString(survey_.PersonalInfo()[i + 1]));
    }
    // The snapshot is taken from the filled boxes, not from the survey. A line cut to the limit on
    // loading therefore does not count as an edit.
    for (int i = 0; i < 4; ++i) {
        shown_[static_cast<std::size_t>(i)] = TextOf(i);
    }
}

// The controls are children of the panel, and the panel is a child of the window, so Qt deletes
// them with it and the pointers in c_ own nothing. Positions are in twips, measured from the
// panel's corner.
void PersonalInfoWindow::Build() {
    c_.Panel3D1 = new kit::SSPanel(this);
    SetTwipsGeometry(*c_.Panel3D1, 0, 0, 6135, 4455);

    c_.Label1 = new QLabel(tr("Name and Address"), c_.Panel3D1);
    SetTwipsGeometry(*c_.Label1, 240, 360, 1695, 255);
    c_.Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c_.Txt_NameAndAddress = new QPlainTextEdit(c_.Panel3D1);
    SetTwipsGeometry(*c_.Txt_NameAndAddress, 240, 600, 4095, 1695);
    c_.Txt_NameAndAddress->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    c_.Txt_NameAndAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave this box.
    c_.Txt_NameAndAddress->setTabChangesFocus(true);
    c_.Txt_NameAndAddress->setAccessibleName(tr("Name and Address"));
    SetHelp(*c_.Txt_NameAndAddress, 500);
    c_.Label1->setBuddy(c_.Txt_NameAndAddress);

    c_.Label2 = new QLabel(tr("Other Information"), c_.Panel3D1);
    SetTwipsGeometry(*c_.Label2, 240, 2520, 1575, 255);
    c_.Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tops are 480 twips apart and each box is 375 high, which leaves a gap of 105: the first
    // ends at 3135 and the second starts at 3240.
    const int tops[] = {2760, 3240, 3720};
    for (std::size_t i = 0; i < c_.Txt_OtherInformation.size(); ++i) {
        auto* line = new SunkenLineEdit(c_.Panel3D1);
        SetTwipsGeometry(*line, 240, tops[i], 5535, 375);
        line->setMaxLength(OtherInformationLimit);
        line->setAccessibleName(tr("Other Information, line %1").arg(i + 1));
        SetHelp(*line, 510);
        c_.Txt_OtherInformation[i] = line;
    }
    c_.Label2->setBuddy(c_.Txt_OtherInformation[0]);

    c_.Cmd_Close = new kit::SSCommand(c_.Panel3D1);
    c_.Cmd_Close->setText(tr("&Close"));
    c_.Cmd_Close->setFace(ArtPath("close"));
    SetTwipsGeometry(*c_.Cmd_Close, 4560, 600, 1215, 615);
    SetHelp(*c_.Cmd_Close, 520);
    // Close keeps the edits without asking; the question belongs to Leave.
    connect(c_.Cmd_Close, &QAbstractButton::clicked, this, [this] { CloseAndKeep(); });

    c_.Cmd_Instructions = new kit::SSCommand(c_.Panel3D1);
    c_.Cmd_Instructions->setText(tr("&Help"));
    c_.Cmd_Instructions->setFace(ArtPath("help"));
    SetTwipsGeometry(*c_.Cmd_Instructions, 4560, 1440, 1215, 615);
    SetHelp(*c_.Cmd_Instructions, 540);
    connect(c_.Cmd_Instructions, &QAbstractButton::clicked, this,
            [this] { help_.ShowHelpTopic(540); });

    // Each call places its second control after its first, so the calls must run in the order of
    // the chain.
    setTabOrder(c_.Txt_NameAndAddress, c_.Txt_OtherInformation[0]);
    setTabOrder(c_.Txt_OtherInformation[0], c_.Txt_OtherInformation[1]);
    setTabOrder(c_.Txt_OtherInformation[1], c_.Txt_OtherInformation[2]);
    setTabOrder(c_.Txt_OtherInformation[2], c_.Cmd_Close);
    setTabOrder(c_.Cmd_Close, c_.Cmd_Instructions);
    c_.Txt_NameAndAddress->setFocus();

    SetControlNames({
        {c_.Panel3D1, "Panel3D1"},
        {c_.Label1, "Label1"},
        {c_.Label2, "Label2"},
        {c_.Cmd_Close, "Cmd_Close"},
        {c_.Cmd_Instructions, "Cmd_Instructions"},
    });
    // The four boxes are one control array on the form.
    SetControlName(*c_.Txt_NameAndAddress, "Txt_PersonalInfo", 0);
    // The lines take indexes 1 to 3 after the name box's 0, the same numbering that TextOf uses.
    for (std::size_t i = 0; i < c_.Txt_OtherInformation.size(); ++i) {
        SetControlName(*c_.Txt_OtherInformation[i], "Txt_PersonalInfo", static_cast<int>(i) + 1);
    }
}

QString PersonalInfoWindow::TextOf(int i) const {
    if (i == 0) {
        // Not toPlainText(), which would turn no-break spaces into plain ones.
        QString text = c_.Txt_NameAndAddress->document()->toRawText();
        // The raw text parts paragraphs with U+2029 and breaks within a paragraph with U+2028.
        // Both become LF, the form FromStored gives and ToStored expects.
        return text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    }
    return c_.Txt_OtherInformation.at(static_cast<std::size_t>(i - 1))->text();
}

// Texts are compared, not keystrokes, so an edit that is typed and then taken back counts as none.
bool PersonalInfoWindow::Edited() const {
    for (int i = 0; i < 4; ++i) {
        if (TextOf(i) != shown_[static_cast<std::size_t>(i)]) {
            return true;
        }
    }
    return false;
}

// Yes goes the same way as the Close button and No drops the edits. Another answer, such as
// Cancel, matches neither branch and leaves the window open with the edits in place.
void PersonalInfoWindow::Leave() {
    if (!Edited()) {
        reject();
        return;
    }
    const MessageResult answer = messages_.AskMessage(
        KeepPersonalChangesText,
        MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question, DefaultButton::First}, "");
    if (answer == MessageResult::Yes) {
        CloseAndKeep();
    } else if (answer == MessageResult::No) {
        reject();
    }
}

void PersonalInfoWindow::keyPressEvent(QKeyEvent* event) {
    // Plain Escape is caught here because QDialog's own handling would reject the dialog at once,
    // without the question in Leave.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Leave();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PersonalInfoWindow::CloseAndKeep() {
    // Only what the person edited goes back: a stored text that the box could not show as it
    // is (a line over the limit, other line ends) stays exactly as it was.
    PersonalDetails details = survey_.PersonalInfo();
    bool edited = false;
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString text = TextOf(i);
        if (text == shown_[k]) {
            continue;
        }
        // The name and address go back to CR LF line ends; the other elements are single lines and
        // need no conversion.
        details[k] = i == 0 ? ToStored(text) : text.toStdString();
        edited = true;
    }
    // With no edits the survey is neither written nor marked, so opening and closing the window
    // does not make it count as changed.
    if (edited) {
        survey_.SetPersonalInfo(std::move(details));
        // New details are worth the save question when the program closes.
        survey_.MarkChanged();
    }
    accept();
    // Without a parent the active window is repainted instead; that can be null when no window of
    // the program is active.
    QWidget* const now =
        parentWidget() != nullptr ? parentWidget()->window() : QApplication::activeWindow();
    if (now != nullptr) {
        now->update();
    }
}

} // namespace tessaline::ui
