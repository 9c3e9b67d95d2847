// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace tessaline::ui {

int InstallTranslations(QCoreApplication& app, const QLocale& locale, const QString& folder) {
    int installed = 0;
    const auto install = [&](const QString& name, const QString& directory) {
        // Tries the locale's languages in order (es_MX, es, ...) and takes the first found.
        auto* translator = new QTranslator(&app);
        // Both steps must succeed to count. The application owns an installed translator as its
        // child; one that fails is deleted at once instead of lingering there until exit.
        if (translator->load(locale, name, QStringLiteral("_"), directory) &&
            QCoreApplication::installTranslator(translator)) {
            ++installed;
        } else {
            delete translator;
        }
    };
    // The two are independent: a missing program translation does not keep Qt's own from being
    // installed.
    install(QStringLiteral("tessaline"), folder);
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace tessaline::ui
