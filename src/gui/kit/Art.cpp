// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Art.h"

namespace tessaline::ui {

QIcon ProgramIcon() {
    static const QIcon icon(ArtPath("tessaline"));
    return icon;
}

} // namespace tessaline::ui
