// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's translation and Qt's own, for the user's language.

class QCoreApplication;
class QLocale;
class QString;

namespace tessaline::ui {

// Installs on the application, for `locale`, the program's translation from `folder`
// (tessaline_<language>.qm) and Qt's own (qtbase_<language>.qm) from the system's Qt
// translations. Returns how many it installed: none is usual for English or for a language
// nobody has translated the program into.
int InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder);

} // namespace tessaline::ui
