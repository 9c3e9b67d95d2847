// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/Program.h"

#include "core/services/Paths.h"
#include "core/title/TitleEngine.h"
#include "gui/app/Translations.h"
#include "gui/kit/Art.h"
#include "gui/kit/Style.h"
#include "gui/services/Placement.h"
#include "gui/services/SingleInstance.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/windows/printing/PrintCommands.h"

#include <cstdio>
#include <cstring>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSessionManager>
#include <QWindow>

namespace tessaline {

namespace {

constexpr const char* UnableToLoadText = QT_TRANSLATE_NOOP(
    "Messages", "Unable to load Tessaline.  Please check available memory or reinstall Tessaline.");

// A window manager maximises a window as it maps it; wait for the window to come on screen, so
// the grid is laid out for the room the window really has.
void WaitUntilExposed(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000 &&
           (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
}

// The survey named on the command line: the first argument that is no option (Qt has taken its
// own options out by now); everything after "--" is a file.
QString SurveyArgument(const QStringList& arguments) {
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!optionsEnd && a == u"--") {
            optionsEnd = true;
        } else if (optionsEnd || !a.startsWith(u'-')) {
            return a;
        }
    }
    return {};
}

} // namespace

Program::Program(std::string appDirectory) {
    programFolder_ = appDirectory.empty() ? AppDirectory() : std::move(appDirectory);
    AddBackslash(programFolder_);
    MainWindowHooks hooks;
    hooks.ExitViewer = [this] { ExitViewer(viewer_, viewerLink_); };
    hooks.ShowJobInformation = [this](QWidget* parent, int itemNumber) {
        WindowServices services = Services();
        ShowJobInformation(survey_, services, viewer_, viewerLink_, itemNumber,
                           window_->ClientWidth(), parent);
    };
    window_ = std::make_unique<ui::MainWindow>(survey_, Services(), std::move(hooks));
    window_->Printing().UseDialogs(printDialogs_);
}

Program::~Program() = default;

WindowServices Program::Services() {
    return {reporter_, messages_, fileDialogs_, help_, busy_, programFolder_};
}

Program::Started Program::Start() {
    messages_.SetDefaultTitle(std::string(ProductName));
    window_->SetStartingUp(true);
    busy_.SetBusy(true);
    bool dataFailed = false;
    const bool loaded = LoadFormChecked(busy_, reporter_, [&] {
        dataFailed = !window_->Load();
        return dataFailed ? Err::FormUnloadedDuringLoad : Err::None;
    });
    if (dataFailed) {
        busy_.SetBusy(false);
        return Started::DataFileFailed;
    }
    if (!loaded) {
        busy_.SetBusy(false);
        messages_.ShowMessage(UnableToLoadText, MessageStyle{MessageButtons::Ok, MessageIcon::Stop},
                              "");
        return Started::WindowFailed;
    }
    help_.InitHelp(programFolder_ + std::string(HelpFileName));
    QCoreApplication::processEvents();
    window_->move(0, 0);
    window_->showMaximized();
    window_->PrepareFirstPaint();
    WaitUntilExposed(*window_);
    window_->FitToShownClientArea();
    window_->SetStartingUp(false);
    busy_.SetBusy(false);
    return Started::Running;
}

int Main(int argc, char** argv) {
    if (argc > 0) {
        SetProgramPathHint(argv[0]);
    }
    // Answered before any display is needed, so it works from a plain terminal.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%.*s %.*s\n", static_cast<int>(ProductName.size()), ProductName.data(),
                    static_cast<int>(ProgramVersion().size()), ProgramVersion().data());
        return 0;
    }
    // Qt takes -style out of the arguments as it starts, so the choice is read first.
    const bool styleChosen = ui::kit::StyleRequested(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ProductName.data(), ProductName.size()));
    QApplication::setApplicationVersion(
        QString::fromUtf8(ProgramVersion().data(), ProgramVersion().size()));
    ui::kit::ApplyProgramStyle(app, ui::kit::ReadDesktopLook(styleChosen));
    ui::InstallTranslations(app, QLocale(), QString::fromStdString(AppDirectory()));
    QApplication::setWindowIcon(ui::ProgramIcon());

    const QString survey = SurveyArgument(QApplication::arguments());
    SingleInstance instance(QApplication::applicationName());
    if (!instance.ActivatePreviousInstance(survey)) {
        return 0;
    }
    Program program;
    program.Window().UseSettingsFile(SurveyHistory::DefaultSettingsFile());
    program.Window().AcceptSecondCopies(instance);
    // The desktop session is ending: the same question as closing the window, and a Cancel
    // there asks the session to go on.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &program.Window(),
                     [&program](QSessionManager& manager) {
                         const bool mayEnd =
                             program.Window().CommitData(manager.allowsInteraction());
                         manager.release();
                         if (!mayEnd) {
                             manager.cancel();
                         }
                     });
    switch (program.Start()) {
    case Program::Started::Running:
        program.Window().OpenNamedSurvey(survey);
        return QApplication::exec();
    case Program::Started::DataFileFailed:
    case Program::Started::WindowFailed:
        break;
    }
    return 1;
}

} // namespace tessaline
