#include "gui/windows/results/ResultsWindow.h"

#include "core/survey/AppState.h"
#include "core/data/DataFile.h"
#include "core/scoring/Scoring.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/kit/SSCommand.h"
#include "gui/windows/results/ResultsLayout.h"

#include <QAction>
#include <QListWidget>

namespace tessaline {

namespace {

void FillResultsList(ui::MainWindow& main, AppState& state, WindowServices& services,
                     ui::Results_Frm& window) {
    auto addInListingOrder = [&] {
        const std::span<const JobTextFields> rows(state.ResultRows.data(),
                                                  static_cast<std::size_t>(state.ResultCount));
        for (const int item : ListingOrder(rows)) {
            window.AddResult(
                QString::fromStdString(state.ResultRows[static_cast<std::size_t>(item - 1)].Title),
                item);
        }
    };
    if (state.ResultCount > 0) {
        addInListingOrder();
    } else if (state.ResultsPending) {
        state.ResultsPending = false;
        const std::string dataPath = state.AppDirectoryPath + std::string(DataFileName);
        ListResults(state, [&](std::int32_t jobRef) {
            return ReadJobText(services.reporter, dataPath, jobRef);
        });
        if (state.ResultCount > 0) {
            addInListingOrder();
            main.Mnu_VResults->setEnabled(true);
            main.Mnu_FPrintResults->setEnabled(true);
            window.Lst_Results->setCurrentRow(0);
        } else {
            services.messages.ShowMessage(
                NoResultsText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
            window.reject();
        }
    }
    services.busy.SetBusy(false);
}

} // namespace

void ShowResultsWindow(ui::MainWindow& main, AppState& state, WindowServices& services,
                       QWidget* parent) {
    ui::Results_Frm window(parent);
    window.OnFirstShow = [&] { FillResultsList(main, state, services, window); };
    QObject::connect(window.Cmd_Instructions, &QAbstractButton::clicked, &window,
                     [&services] { services.help.ShowHelpTopic(440); });
    // A double-click, or Return on the chosen title, opens its job information.
    QObject::connect(window.Lst_Results, &QListWidget::itemActivated, &window, [&main, &window] {
        const int item = window.SelectedItem();
        if (item > 0 && main.Hooks().ShowJobInformation) {
            main.Hooks().ShowJobInformation(&window, item);
        }
    });
    window.exec();
    if (parent != nullptr) {
        parent->update();
    }
}

} // namespace tessaline
