#include "gui/kit/Art.h"

namespace tessaline::ui {

QIcon ProgramIcon() {
    static const QIcon icon(ArtPath("tessaline"));
    return icon;
}

} // namespace tessaline::ui
