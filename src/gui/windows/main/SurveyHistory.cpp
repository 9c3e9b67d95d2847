// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/main/SurveyHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tessaline {

namespace {
// Keeps the recent surveys and the last folder in memory, and writes both to an INI file once
// UseSettingsFile has named one. That call replaces whatever was remembered before it, so it
// belongs ahead of the first Remember. Changes are stored before the changed callback runs.
const QString RecentKey = QStringLiteral("Surveys/Recent");
const QString FolderKey = QStringLiteral("Surveys/LastFolder");
} // namespace

QString SurveyHistory::DefaultSettingsFile() {
    // Named outright rather than through the application's organisation, which would also move
    // the viewer's notes.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tessaline/Tessaline.conf");
}

void SurveyHistory::UseSettingsFile(const QString& settingsFile) {
    settingsFile_ = settingsFile;
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    recent_.clear();
    for (const QString& path : settings.value(RecentKey).toStringList()) {
        // A hand-edited file may hold anything; only absolute paths, each once, up to the cap.
        if (QDir::isAbsolutePath(path) && !recent_.contains(path) && recent_.size() < MaxRecent) {
            recent_.push_back(path);
        }
    }
    folder_ = settings.value(FolderKey).toString();
    // The callback may be unset, and calling an empty std::function throws.
    if (changed) {
        changed();
    }
}

void SurveyHistory::Remember(const std::string& fileName) {
    const QString path = QFileInfo(QString::fromStdString(fileName)).absoluteFilePath();
    // Removing before prepending moves a known survey up instead of listing it twice: A, B, C, D
    // becomes C, A, B, D after C. A new E would push D out.
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > MaxRecent) {
        recent_.removeLast();
    }
    folder_ = QFileInfo(path).absolutePath();
    Store();
    if (changed) {
        changed();
    }
}

void SurveyHistory::Forget(const QString& fileName) {
    // An unlisted path causes no write and no callback. The last folder stays even when its survey
    // is forgotten.
    if (recent_.removeAll(fileName) == 0) {
        return;
    }
    Store();
    if (changed) {
        changed();
    }
}

void SurveyHistory::Store() const {
    if (settingsFile_.isEmpty()) {
        return;
    }
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(RecentKey, recent_);
    settings.setValue(FolderKey, folder_);
    settings.sync();
}

} // namespace tessaline
