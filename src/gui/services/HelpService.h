// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help on the help title: the help window, opened on first use, and the help key (F1) for every
// window. A control or menu item names its topic with the property "helpContext" (an integer);
// the key asks for the number of the highlighted menu item, or else of the focused control or the
// nearest window around it that has one, and opens the contents when none does.

#include "core/services/Help.h"

#include <QObject>
#include <QPointer>
#include <string>

namespace tessaline {

class ErrorReporter;

namespace ui {
class HelpWindow;
}

class HelpService : public QObject, public Help {
    Q_OBJECT
public:
    explicit HelpService(ErrorReporter& reporter, QObject* parent = nullptr);
    ~HelpService() override;

    void InitHelp(const std::string& helpFile) override;
    void ShowHelpTopic(std::int32_t contextNumber) override;
    void ShowHelpContents() override;
    void CloseHelp() override;

    // The help window, or null before help was first asked for.
    ui::HelpWindow* Window() const;

    // The context number F1 would ask for now; 0 for none.
    static std::int32_t ContextForFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::HelpWindow* EnsureWindow();

    ErrorReporter& reporter_;
    std::string helpFile_;
    QPointer<ui::HelpWindow> window_;
    bool keyInstalled_ = false;
};

} // namespace tessaline
