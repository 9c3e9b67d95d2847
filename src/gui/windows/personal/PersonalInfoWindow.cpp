#include "gui/windows/personal/PersonalInfoWindow.h"

#include "core/survey/AppState.h"
#include "core/services/Help.h"
#include "gui/services/Placement.h"
#include "gui/kit/Art.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"

#include <QApplication>
#include <qdrawutil.h>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace tessaline::ui {

namespace {

// The survey keeps the name and address with CR LF line ends; the text box with LF.
QString FromStored(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

std::string ToStored(QString text) {
    return text.replace("\r\n", "\n").replace('\n', "\r\n").toStdString();
}

// A one-line text box with the sunken two-ring edge of the grey 3-D dialogs.
class SunkenLineEdit final : public QLineEdit {
public:
    explicit SunkenLineEdit(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        setTextMargins(EdgeWidth + 1, 0, EdgeWidth + 1, 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), true);
    }

private:
    static constexpr int EdgeWidth = 2;
};

} // namespace

PersonalInfoWindow::PersonalInfoWindow(AppState& state, Help& help, QWidget* parent)
    : QDialog(parent), state_(state), help_(help) {
    setObjectName("PersonalInfo_Frm");
    setWindowTitle("Personal Information");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    Build();
    FitFormToControl(*this, *Panel3D1);
    CenterForm(*this);
    Txt_NameAndAddress->setPlainText(FromStored(state_.PersonalInfo[0]));
    for (std::size_t i = 0; i < Txt_OtherInformation.size(); ++i) {
        Txt_OtherInformation[i]->setText(QString::fromStdString(state_.PersonalInfo[i + 1]));
    }
    for (int i = 0; i < 4; ++i) {
        shown_[static_cast<std::size_t>(i)] = TextOf(i);
    }
}

void PersonalInfoWindow::Build() {
    Panel3D1 = new kit::SSPanel(this);
    SetTwipsGeometry(*Panel3D1, 0, 0, 6135, 4455);

    Label1 = new QLabel("Name and Address", Panel3D1);
    SetTwipsGeometry(*Label1, 240, 360, 1695, 255);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Txt_NameAndAddress = new QPlainTextEdit(Panel3D1);
    SetTwipsGeometry(*Txt_NameAndAddress, 240, 600, 4095, 1695);
    Txt_NameAndAddress->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Txt_NameAndAddress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Txt_NameAndAddress->setTabChangesFocus(true);
    Txt_NameAndAddress->setAccessibleName("Name and Address");
    Txt_NameAndAddress->setProperty(HelpContextProperty, 500);
    Label1->setBuddy(Txt_NameAndAddress);

    Label2 = new QLabel("Other Information", Panel3D1);
    SetTwipsGeometry(*Label2, 240, 2520, 1575, 255);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int tops[] = {2760, 3240, 3720};
    for (std::size_t i = 0; i < Txt_OtherInformation.size(); ++i) {
        auto* line = new SunkenLineEdit(Panel3D1);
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
    connect(Cmd_Instructions, &QAbstractButton::clicked, this,
            [this] { help_.ShowHelpTopic(540); });

    setTabOrder(Txt_NameAndAddress, Txt_OtherInformation[0]);
    setTabOrder(Txt_OtherInformation[0], Txt_OtherInformation[1]);
    setTabOrder(Txt_OtherInformation[1], Txt_OtherInformation[2]);
    setTabOrder(Txt_OtherInformation[2], Cmd_Close);
    setTabOrder(Cmd_Close, Cmd_Instructions);
    Txt_NameAndAddress->setFocus();
}

QWidget* PersonalInfoWindow::Txt_PersonalInfo(int i) const {
    if (i == 0) {
        return Txt_NameAndAddress;
    }
    return Txt_OtherInformation.at(static_cast<std::size_t>(i - 1));
}

QString PersonalInfoWindow::TextOf(int i) const {
    if (i == 0) {
        // Not toPlainText(), which would turn no-break spaces into plain ones.
        QString text = Txt_NameAndAddress->document()->toRawText();
        return text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    }
    return Txt_OtherInformation.at(static_cast<std::size_t>(i - 1))->text();
}

void PersonalInfoWindow::CloseAndKeep() {
    // Only what the person edited goes back: a stored text that the box could not show as it
    // is (a line over the limit, other line ends) stays exactly as it was.
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString text = TextOf(i);
        if (text == shown_[k]) {
            continue;
        }
        state_.PersonalInfo[k] = i == 0 ? ToStored(text) : text.toStdString();
        // New details are worth the save question when the program closes.
        state_.DataChanged = true;
    }
    accept();
    QWidget* const now =
        parentWidget() != nullptr ? parentWidget()->window() : QApplication::activeWindow();
    if (now != nullptr) {
        now->update();
    }
}

} // namespace tessaline::ui
