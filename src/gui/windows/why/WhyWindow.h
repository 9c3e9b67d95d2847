// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Why this job?" window (Why_Frm): for one listed job, the person's answers that make up its
// score, the score, and whether it is of particularly high interest. It only shows; nothing in
// it can be changed.

#include "core/data/DataModel.h"
#include "core/scoring/Explain.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace tessaline {

class Help;

namespace ui::kit {
class SSCommand;
} // namespace ui::kit

// Help numbers of the window: its list and the window itself, Close, Help (also its topic).
inline constexpr int WhyListHelp = 460;
inline constexpr int WhyCloseHelp = 470;
inline constexpr int WhyHelpHelp = 480;

class WhyWindow : public QDialog {
    Q_OBJECT
public:
    WhyWindow(const JobTextFields& job, const JobExplanation& why, Help& help, QWidget* parent);
    // Shows the window modally over parent until it is closed.
    static void ShowWhy(const JobTextFields& job, const JobExplanation& why, Help& help,
                        QWidget* parent);

    // The sentence on the score, as the window and the screen reader say it.
    static QString ScoreSentence(const JobExplanation& why);
    static QString AnswerText(const JobReason& reason);

private:
    QLabel* Lbl_Job = nullptr;
    QLabel* Lbl_Score = nullptr;
    QLabel* Lbl_Rule = nullptr;
    QTreeWidget* Lst_Answers = nullptr;
    ui::kit::SSCommand* Cmd_Close = nullptr;
    ui::kit::SSCommand* Cmd_Help = nullptr;
};

} // namespace tessaline
