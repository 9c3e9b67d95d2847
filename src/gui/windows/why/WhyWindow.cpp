// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/why/WhyWindow.h"

#include "core/services/Help.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/services/Placement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessaline {

namespace {

// Explains one job's score in a modal dialog: a sentence on the score, the scoring rule, and a
// list of the linked statements with the person's answers. ShowWhy builds the window from a
// finished JobExplanation and runs it; nothing is scored here. The constructor turns the data into
// widget texts through ScoreSentence and AnswerText, so job and explanation are read only while it
// runs, whereas the Help object is used for as long as the window is open. Numbers are written in
// the default locale's form, such as 2.5 or 2,5.
QString Score(float score) {
    return QLocale().toString(static_cast<double>(score));
}

} // namespace

// The flags choose the sentence, not the score, so the limits 1 and 0.5 stand here only as text
// and have to be kept in step with whatever sets the flags. HighInterest is tested first because a
// job with both flags set would otherwise get the weaker sentence.
QString WhyWindow::ScoreSentence(const JobExplanation& why) {
    if (why.HighInterest) {
        return tr("Your answers give this job a score of %1. That is more than 1, so the job is of "
                  "particularly high interest and its title is written in capital letters.")
            .arg(Score(why.Score));
    }
    if (why.Listed) {
        return tr("Your answers give this job a score of %1. That is more than 0.5, so the job is "
                  "listed; a score of more than 1 would make it of particularly high interest.")
            .arg(Score(why.Score));
    }
    return tr("Your answers give this job a score of %1, which is not enough to list it.")
        .arg(Score(why.Score));
}

// Gives the answer alone for a count of 1, and for a Like counted 3 times "Like, counted 3 times",
// which by the rule shown above the list adds 3 to the score.
QString WhyWindow::AnswerText(const JobReason& reason) {
    QString answer;
    switch (reason.Given) {
    case Answer::Like:
        answer = tr("Like");
        break;
    case Answer::Unsure:
        answer = tr("Unsure");
        break;
    case Answer::Dislike:
        answer = tr("Dislike");
        break;
    case Answer::None:
        answer = tr("No answer");
        break;
    }
    if (reason.Times > 1) {
        // A statement linked to the job more than once counts its answer each time.
        return tr("%1, counted %2 times").arg(answer).arg(reason.Times);
    }
    return answer;
}

WhyWindow::WhyWindow(const JobTextFields& job, const JobExplanation& why, Help& help,
                     QWidget* parent)
    : QDialog(parent) {
    ui::SetUpFormDialog(*this, "Why_Frm", tr("Why This Job?"));
    ui::SetHelp(*this, WhyListHelp);

    Lbl_Job = new QLabel(QString::fromStdString(job.Title), this);
    QFont heading = Lbl_Job->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    Lbl_Job->setFont(heading);
    Lbl_Job->setWordWrap(true);
    Lbl_Job->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Lbl_Score = new QLabel(ScoreSentence(why), this);
    Lbl_Score->setWordWrap(true);

    Lbl_Rule = new QLabel(
        why.Reasons.empty()
            ? tr("None of your answers reaches this job.")
            : tr("Each Like adds 1 to the score, each Unsure adds 0.5 and each Dislike takes 1 "
                 "away. These are your &answers to the statements linked to this job:"),
        this);
    Lbl_Rule->setWordWrap(true);

    Lst_Answers = new QTreeWidget(this);
    Lst_Answers->setColumnCount(2);
    Lst_Answers->setHeaderLabels({tr("Statement"), tr("Your answer")});
    Lst_Answers->setRootIsDecorated(false);
    Lst_Answers->setUniformRowHeights(true);
    Lst_Answers->setAlternatingRowColors(true);
    Lst_Answers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst_Answers->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's tree header stretches its last column by default, which would override the fit to
    // contents set for the answers. The statements take the width that is left.
    Lst_Answers->header()->setStretchLastSection(false);
    Lst_Answers->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Lst_Answers->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const JobReason& reason : why.Reasons) {
        // Constructing the item with the tree as parent appends it and makes the tree its owner,
        // so the order of Reasons is the order of the rows.
        auto* item = new QTreeWidgetItem(Lst_Answers);
        item->setText(0, QString::fromStdString(reason.Text));
        item->setText(1, AnswerText(reason));
        item->setToolTip(0, item->text(0));
    }
    // Gives the keyboard a starting row; without reasons there is no item to make current.
    if (Lst_Answers->topLevelItemCount() > 0) {
        Lst_Answers->setCurrentItem(Lst_Answers->topLevelItem(0));
    }
    Lst_Answers->setAccessibleName(tr("Your answers behind %1").arg(Lbl_Job->text()));
    Lst_Answers->setAccessibleDescription(Lbl_Score->text());
    ui::SetHelp(*Lst_Answers, WhyListHelp);
    // Makes the & in the rule text work: its shortcut moves the focus to the list. It can only be
    // set once the list exists.
    Lbl_Rule->setBuddy(Lst_Answers);

    Cmd_Close = ui::MakeFaceButton(this, tr("&Close"), "close", 0, 0, WhyCloseHelp);
    Cmd_Help = ui::MakeFaceButton(this, tr("&Help"), "help", 0, 0, WhyHelpHelp);
    for (ui::kit::SSCommand* b : {Cmd_Close, Cmd_Help}) {
        // Holds the size the button was made with, as the layout could otherwise change it. The
        // position 0, 0 given above is replaced by the layout.
        b->setFixedSize(b->size());
    }
    Cmd_Close->setDefault(true);
    connect(Cmd_Close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(Cmd_Help, &QAbstractButton::clicked, this,
            [&help] { help.ShowHelpTopic(WhyHelpHelp); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd_Close);
    buttons->addWidget(Cmd_Help);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lbl_Job);
    layout->addWidget(Lbl_Score);
    layout->addWidget(Lbl_Rule);
    layout->addWidget(Lst_Answers, 1);
    layout->addLayout(buttons);

    setTabOrder(Lst_Answers, Cmd_Close);
    setTabOrder(Cmd_Close, Cmd_Help);
    Lst_Answers->setFocus();
    ui::SetControlNames({
        {Lbl_Job, "Lbl_Job"},
        {Lbl_Score, "Lbl_Score"},
        {Lbl_Rule, "Lbl_Rule"},
        {Lst_Answers, "Lst_Answers"},
        {Cmd_Close, "Cmd_Close"},
        {Cmd_Help, "Cmd_Help"},
    });
    // Room for the statements without a wide sideways scroll; taller lists scroll.
    const int line = Lst_Answers->fontMetrics().height();
    // Comes after the layout is filled, since sizeHint depends on it. With a line height of 16 the
    // window is at least 576 wide and 96 taller than its hint. Centring follows because it depends
    // on the final size.
    resize(qMax(sizeHint().width(), line * 36), sizeHint().height() + line * 6);
    CenterForm(*this);
}

// exec blocks until the window is closed, so the references passed in need to last only for this
// call.
void WhyWindow::ShowWhy(const JobTextFields& job, const JobExplanation& why, Help& help,
                        QWidget* parent) {
    WhyWindow window(job, why, help, parent);
    window.exec();
}

} // namespace tessaline
