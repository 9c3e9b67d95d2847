// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up floor for bench/startup.sh: a bare Qt program showing a maximised main window
// with the program's menus, and nothing in it.

#include "BareWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.move(0, 0);
    window.showMaximized();
    return QApplication::exec();
}
