// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The artwork built into the program: the button faces and the program icon, as SVG, with the
// icon also drawn at build time in the sizes the window system is handed.

#include <QIcon>
#include <QString>

namespace tessaline::ui {

// ":/art/<name>.svg", for example ArtPath("help") for the Help face.
inline QString ArtPath(const QString& name) {
    return ":/art/" + name + ".svg";
}

// The program icon (a person at a desk), drawn crisp at every size.
QIcon ProgramIcon();

} // namespace tessaline::ui
