/*
 * Edits the four personal details kept in the program state: a name and address of several lines,
 * and three single lines. The constructor builds the controls, sizes and centres the dialog, then
 * fills the fields from the state. CloseAndKeep takes the opposite path, writing back only what
 * differs and marking the data as changed. Index 0 stands for the name and address and 1 to 3 for
 * the other lines, both in the state and in the accessors.
 */
#include "ui/PersonalInfo_Frm.h"

#include "app/AppState.h"
#include "services/Help.h"
#include "services/Placement.h"
#include "ui/Art.h"
#include "ui/Twips.h"
#include "ui/kit/SSCommand.h"
#include "ui/kit/SSPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tessaline::ui {

namespace {

// The survey keeps the name and address with CR LF line ends; the text box with LF.
QString FromStored(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// Line ends are first brought to LF, so that a CR LF already in the text does not become CR CR LF.
// "A", LF, "B" is stored as "A", CR LF, "B".
std::string ToStored(QString text) {
    return text.replace("\r\n", "\n").replace('\n', "\r\n").toStdString();
}

} // namespace

PersonalInfo_Frm::PersonalInfo_Frm(AppState& state, Help& help, QWidget* parent)
    : QDialog(parent), state_(state), help_(help) {
    setObjectName("PersonalInfo_Frm");
    setWindowTitle("Personal Information");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    // The order matters: the panel must exist before the dialog can take its size, and centring
    // needs that final size.
    Build();
    FitFormToControl(*this, *Panel3D1);
    CenterForm(*this);
    Txt_NameAndAddress->setPlainText(FromStored(state_.PersonalInfo[0]));
    for (std::size_t i = 0; i < Txt_OtherInformation.size(); ++i) {
        // Entry 0 is the name and address, so line i of the other information is entry i + 1.
        Txt_OtherInformation[i]->setText(QString::fromStdString(state_.PersonalInfo[i + 1]));
    }
}

void PersonalInfo_Frm::Build() {
    Panel3D1 = new kit::SSPanel(this);
    // At 15 twips a pixel this is 409 by 297 pixels. The dialog takes its size from the panel, so
    // controls must fit inside it.
    SetTwipsGeometry(*Panel3D1, 0, 0, 6135, 4455);

    Label1 = new QLabel("Name and Address", Panel3D1);
    SetTwipsGeometry(*Label1, 240, 360, 1695, 255);
    Txt_NameAndAddress = new QPlainTextEdit(Panel3D1);
    SetTwipsGeometry(*Txt_NameAndAddress, 240, 600, 4095, 1695);
    Txt_NameAndAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of putting a tab character into the address.
    Txt_NameAndAddress->setTabChangesFocus(true);
    Txt_NameAndAddress->setAccessibleName("Name and Address");
    Txt_NameAndAddress->setProperty(HelpContextProperty, 500);
    Label1->setBuddy(Txt_NameAndAddress);

    Label2 = new QLabel("Other Information", Panel3D1);
    SetTwipsGeometry(*Label2, 240, 2520, 1575, 255);
    // The tops lie 480 twips, or 32 pixels, apart. With a line height of 375 twips, or 25 pixels,
    // this leaves 7 pixels between lines. There must be a top for each entry of
    // Txt_OtherInformation.
    const int tops[] = {2760, 3240, 3720};
    for (std::size_t i = 0; i < Txt_OtherInformation.size(); ++i) {
        auto* line = new QLineEdit(Panel3D1);
        SetTwipsGeometry(*line, 240, tops[i], 5535, 375);
        line->setMaxLength(OtherInformationLimit);
        line->setAccessibleName(QString("Other Information, line %1").arg(i + 1));
        line->setProperty(HelpContextProperty, 510);
        Txt_OtherInformation[i] = line;
    }
    Label2->setBuddy(Txt_OtherInformation[0]);

    Cmd_Close = new kit::SSCommand(Panel3D1);
    Cmd_Close->setText("&Close");
    Cmd_Close->setFace(ArtPath("close"));
    SetTwipsGeometry(*Cmd_Close, 4560, 600, 1215, 615);
    Cmd_Close->setProperty(HelpContextProperty, 520);
    connect(Cmd_Close, &QAbstractButton::clicked, this, [this] { CloseAndKeep(); });

    Cmd_Instructions = new kit::SSCommand(Panel3D1);
    Cmd_Instructions->setText("&Help");
    Cmd_Instructions->setFace(ArtPath("help"));
    SetTwipsGeometry(*Cmd_Instructions, 4560, 1440, 1215, 615);
    Cmd_Instructions->setProperty(HelpContextProperty, 540);
    connect(Cmd_Instructions, &QAbstractButton::clicked, this, [this] { help_.ShowHelpTopic(540); });

    setTabOrder(Txt_NameAndAddress, Txt_OtherInformation[0]);
    setTabOrder(Txt_OtherInformation[0], Txt_OtherInformation[1]);
    setTabOrder(Txt_OtherInformation[1], Txt_OtherInformation[2]);
    setTabOrder(Txt_OtherInformation[2], Cmd_Close);
    setTabOrder(Cmd_Close, Cmd_Instructions);
    Txt_NameAndAddress->setFocus();
}

// Accepts 0 to 3. Other values make at() throw, including negative ones, which turn into very
// large indexes in the cast.
QWidget* PersonalInfo_Frm::Txt_PersonalInfo(int i) const {
    if (i == 0) {
        return Txt_NameAndAddress;
    }
    return Txt_OtherInformation.at(static_cast<std::size_t>(i - 1));
}

QString PersonalInfo_Frm::TextOf(int i) const {
    if (i == 0) {
        return Txt_NameAndAddress->toPlainText();
    }
    return Txt_OtherInformation.at(static_cast<std::size_t>(i - 1))->text();
}

void PersonalInfo_Frm::CloseAndKeep() {
    for (int i = 0; i < 4; ++i) {
        // The address is compared in its stored form, with CR LF. Compared as the box gives it, an
        // untouched address of several lines would count as changed.
        std::string text = i == 0 ? ToStored(TextOf(0)) : TextOf(i).toStdString();
        std::string& kept = state_.PersonalInfo[static_cast<std::size_t>(i)];
        if (text != kept) {
            // New details are worth the save question when the program closes.
            state_.DataChanged = true;
            kept = std::move(text);
        }
    }
    // The dialog closes only after all four entries are written, so whoever waits for it finds the
    // new details in the state.
    accept();
    // With the dialog gone another window may be active, and it is asked to repaint; there may
    // also be none.
    if (QWidget* active = QApplication::activeWindow()) {
        active->update();
    }
}

} // namespace tessaline::ui
