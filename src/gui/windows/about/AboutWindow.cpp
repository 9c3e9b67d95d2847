// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/about/AboutWindow.h"

#include "core/services/Help.h"
#include "core/services/Paths.h"
#include "core/services/SystemInfo.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/services/Placement.h"

#include <algorithm>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <string>
#include <vector>

namespace tessaline::ui {

namespace {

// Lays out a modal dialog in twips and fills in three system values, each fitted to the room
// beside its caption. Build creates the controls that the later steps use, held in c_; the form is
// then sized to the panel, and ShowSystemInfo comes last because it reads the positions of the
// rule and the value labels. The helpers here make and colour labels and shorten texts. OK, Enter
// and Escape all end in accept.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    SetTwipsGeometry(*label, left, top, width, height);
    return label;
}

// WindowText is the palette role a QLabel draws its text with; the rest of the palette is kept.
void MakeBlue(QLabel& label) {
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, kit::InkColour(kit::Ink::Instructions));
    label.setPalette(p);
}

// Built once, on first use, and shared afterwards, since compiling the pattern for each
// measurement would be wasteful.
const QRegularExpression& TrailingBlanks() {
    static const QRegularExpression blanks(QStringLiteral("\\s+$"));
    return blanks;
}

// "Debian GNU/Linux 12 (bookworm)" without its code name, for a line too long for the panel.
std::string WithoutCodeName(const std::string& version) {
    // The last " (" counts, and only if the text ends with ')'. In the example it is found at 19,
    // which leaves "Debian GNU/Linux 12". A match at 0 is refused, as it would leave nothing. An
    // empty text returns before back() is reached, because rfind finds nothing in it.
    const auto open = version.rfind(" (");
    if (open == std::string::npos || open == 0 || version.back() != ')') {
        return version;
    }
    return version.substr(0, open);
}

// Sized to its text: the width follows the caption, the left edge stays.
void FitWidthToText(QLabel& label) {
    const QRect t = TwipsGeometry(label);
    SetTwipsGeometry(label, t.x(), t.y(), PixelsToTwips(label.sizeHint().width()), t.height());
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent) : AboutWindow(GetSystemInfo(), parent) {}

AboutWindow::AboutWindow(const SystemInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName("About_Frm");
    setWindowTitle(tr("About Tessaline"));
    SetHelp(*this, 400);
    // CustomizeWindowHint turns off the default title bar hints, so just the title, system menu
    // and close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    Build();
    NameControls();
    FitFormToControl(*this, *c_.Panel_About);
    CenterForm(*this);
    ShowSystemInfo(info);
}

void AboutWindow::Build() {
    c_.Panel_About = new kit::SSPanel(this);
    SetTwipsGeometry(*c_.Panel_About, 0, 0, 6015, 3615);

    c_.Image1 = new QLabel(c_.Panel_About);
    SetTwipsGeometry(*c_.Image1, 360, 360, 480, 480);
    // Asking for the icon at the window's pixel ratio keeps it sharp on high-density screens.
    c_.Image1->setPixmap(ProgramIcon().pixmap(c_.Image1->size(), devicePixelRatioF()));
    c_.Image1->setAccessibleName("Tessaline");

    const std::string title = std::string(ProductName) + ' ' + std::string(ProgramVersion());
    c_.Label4 = MakeLabel(c_.Panel_About, QString::fromStdString(title), 960, 360, 4935, 375);
    QFont titleFont = c_.Label4->font();
    titleFont.setPointSizeF(18);
    c_.Label4->setFont(titleFont);
    c_.Label4->setAlignment(Qt::AlignCenter);
    MakeBlue(*c_.Label4);
    // The program font at 18 points is taller than the row; grow downwards so nothing clips.
    const QRect t = TwipsGeometry(*c_.Label4);
    SetTwipsHeight(*c_.Label4,
                   std::max(t.height(), PixelsToTwips(c_.Label4->fontMetrics().height())));

    c_.Cmd_Ok = new kit::SSCommand(c_.Panel_About);
    c_.Cmd_Ok->setText(tr("OK"));
    c_.Cmd_Ok->setFace(ArtPath("ok"));
    SetTwipsGeometry(*c_.Cmd_Ok, 2850, 1560, 1215, 615);
    SetHelp(*c_.Cmd_Ok, 910);
    connect(c_.Cmd_Ok, &QAbstractButton::clicked, this, &QDialog::accept);

    c_.Line1 = new QFrame(c_.Panel_About);
    c_.Line1->setFrameShape(QFrame::HLine);
    c_.Line1->setFrameShadow(QFrame::Sunken);
    c_.Line1->setLineWidth(1);
    // The 30 twips of height are centred on 2400, from 2385 to 2415. The rule runs from 240 to
    // 5760, and ShowSystemInfo takes that right end as the limit for the values.
    SetTwipsGeometry(*c_.Line1, 240, 2400 - 15, 5760 - 240, 30);

    c_.Label5 = MakeLabel(c_.Panel_About, tr("Windows Version:"), 1080, 2640, 1530, 195);
    c_.Label2 = MakeLabel(c_.Panel_About, tr("Memory:"), 1080, 2880, 720, 195);
    c_.Label3 = MakeLabel(c_.Panel_About, tr("System Resources:"), 1080, 3120, 1635, 195);
    // These three texts and widths are placeholders: ShowSystemInfo replaces both, keeping just
    // the left edge, top and height.
    c_.Lbl_Mode = MakeLabel(c_.Panel_About, "Windows version and mode", 3000, 2640, 2340, 195);
    c_.Lbl_Memory = MakeLabel(c_.Panel_About, "Available memory", 3000, 2880, 1485, 195);
    c_.Lbl_Resources = MakeLabel(c_.Panel_About, "Available resources", 3000, 3120, 1680, 195);
    for (QLabel* caption : {c_.Label5, c_.Label2, c_.Label3}) {
        FitWidthToText(*caption);
    }
    for (QLabel* value : {c_.Lbl_Mode, c_.Lbl_Memory, c_.Lbl_Resources}) {
        MakeBlue(*value);
    }
    c_.Cmd_Ok->setFocus();
}

void AboutWindow::ShowSystemInfo(const SystemInfo& info) {
    // The values end where the rule above them does, keeping its margin to the panel's edge.
    const QRect rule = TwipsGeometry(*c_.Line1);
    const int right = rule.x() + rule.width();
    // Takes the forms of one value from fullest to shortest and shows the first that fits. The
    // list must not be empty, since front() and back() are read. A label at 3000 with the rule
    // ending at 5760 has 2760 twips of room, converted to pixels for measuring.
    const auto show = [right](QLabel& label, const std::vector<QString>& forms) {
        const QRect t = TwipsGeometry(label);
        const int room = TwipsToPixels(right - t.x());
        const QFontMetrics metrics = label.fontMetrics();
        // Trailing blanks draw nothing, so they may run past the edge.
        const auto inked = [&metrics](const QString& text) {
            // remove() changes the string it is called on, so it works on a copy and the form
            // keeps its blanks.
            return metrics.horizontalAdvance(QString(text).remove(TrailingBlanks()));
        };
        QString shown;
        for (const QString& form : forms) {
            if (inked(form) <= room) {
                shown = form;
                break;
            }
        }
        // No form fitted, so the last and shortest one is cut with an ellipsis.
        if (shown.isEmpty()) {
            shown = metrics.elidedText(forms.back(), Qt::ElideRight, room);
        }
        label.setText(shown);
        // The tooltip carries the fullest form when something shorter is shown, and is cleared
        // when nothing was lost.
        label.setToolTip(shown == forms.front() ? QString() : forms.front());
        // This width counts trailing blanks, which the fitting test ignored, so it is capped to
        // keep the label from passing the rule's end.
        const int width = std::min(metrics.horizontalAdvance(shown), room);
        SetTwipsGeometry(label, t.x(), t.y(), PixelsToTwips(width), t.height());
    };

    const auto modeLine = [&info](const std::string& version) {
        return QString::fromStdString(ModeLine(version, info.Mode));
    };
    // The full version goes first. A second form is added only if dropping the code name changed
    // the text; otherwise a line that is too long goes straight to the ellipsis.
    std::vector<QString> modeForms{modeLine(info.Version)};
    if (const std::string shorter = WithoutCodeName(info.Version); shorter != info.Version) {
        modeForms.push_back(modeLine(shorter));
    }
    show(*c_.Lbl_Mode, modeForms);
    show(*c_.Lbl_Memory, {QString::fromStdString(MemoryLine(info.FreeMemory))});
    show(*c_.Lbl_Resources, {QString::fromStdString(ResourcesLine(info.FreeResources))});
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape; here it accepts, giving the same result as OK. Enter is
    // handled here too, so it does not depend on a default button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutWindow::NameControls() {
    SetControlNames({
        {c_.Panel_About, "Panel_About"},
        {c_.Image1, "Image1"},
        {c_.Label4, "Label4"},
        {c_.Cmd_Ok, "Cmd_Ok"},
        {c_.Line1, "Line1"},
        {c_.Label5, "Label5"},
        {c_.Label2, "Label2"},
        {c_.Label3, "Label3"},
        {c_.Lbl_Mode, "Lbl_Mode"},
        {c_.Lbl_Memory, "Lbl_Memory"},
        {c_.Lbl_Resources, "Lbl_Resources"},
    });
}

} // namespace tessaline::ui
