// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the help window and the job-information viewer share to show a title: the look of a
// topic, the found topics with their excerpts, and the printer a topic goes to.

#include "core/title/TitleEngine.h"

#include <functional>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QSplitter;
class QTextBrowser;
class QWidget;

namespace tessaline::ui {

// Links stay with the caller (topic:ID), margins and headings in the title's look.
void PrepareTopicBrowser(QTextBrowser& browser, const QString& accessibleName);

// Each hit as its title in bold over a grey excerpt; the topic number in Qt::UserRole. With
// no hits a single unselectable line says so.
void FillSearchHits(QListWidget& list, const std::vector<SearchHit>& hits);
// Gives the list the two-line drawing of the hits.
void UseSearchHitLook(QListWidget& list);

// The pale note over a topic (a topic missing, a file that could not be read), hidden at first.
QLabel* MakeTopicNote(QWidget* parent);

// The search pane: the words to find over the found topics, hidden at first. Escape in the
// words clears them, and in an empty box calls leave (which closes the pane), never the window.
struct SearchPane {
    QWidget* pane = nullptr;
    QLineEdit* text = nullptr;
    QListWidget* results = nullptr;
};
SearchPane MakeSearchPane(QWidget* parent, std::function<void()> leave);

// Shows or hides the search pane at the splitter's left; shown, it gets a third of the room
// (at most 300 pixels) when the splitter left it none.
void ShowSearchPane(QSplitter& splitter, QWidget& pane, bool show);

// The standard print dialog, or a PDF file when no printer is installed. False when the
// person cancels.
bool DefaultPrinterChooser(QWidget* parent, QPrinter& printer, const QString& pdfCaption);

} // namespace tessaline::ui
