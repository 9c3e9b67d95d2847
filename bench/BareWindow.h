// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor the program's start-up is measured against.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

// The frame the program's window wears, built by hand: the same menus, items and separators as
// the main window shows once loaded.
class BareWindow : public QMainWindow {
public:
    BareWindow() {
        setWindowTitle("Tessaline");
        QMenu* file = menuBar()->addMenu("&File");
        for (const char* item :
             {"&New Survey", "&Open Survey. . .", "&Save Survey", "Save Survey &As. . ."}) {
            file->addAction(item);
        }
        file->addSeparator();
        for (const char* item : {"&Print Survey", "Prin&t Results", "P&rint Setup. . ."}) {
            file->addAction(item);
        }
        file->addSeparator()->setVisible(false);
        file->addAction("E&xit");
        QMenu* view = menuBar()->addMenu("&View");
        for (const char* item : {"&Personal Information", "&Summary", "&Results"}) {
            view->addAction(item);
        }
        view->addSeparator();
        QAction* advance = view->addAction("&Auto Advance ");
        advance->setCheckable(true);
        advance->setChecked(true);
        QMenu* help = menuBar()->addMenu("&Help");
        help->addAction("&Contents");
        help->addSeparator();
        help->addAction("&About Tessaline");
        setCentralWidget(new QWidget(this));
    }
};
