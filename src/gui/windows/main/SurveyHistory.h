// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The surveys opened or saved last (File > Recent Surveys) and the folder the file dialogs open
// in, kept between runs in a settings file once the program names one.

#include <functional>
#include <QString>
#include <QStringList>
#include <string>

namespace tessaline {

class SurveyHistory {
public:
    static constexpr int MaxRecent = 4;

    // The user's own settings file, where the program keeps its history.
    static QString DefaultSettingsFile();

    // Reads the history kept in that file and keeps it there from now on; without a file the
    // history lasts for this run only.
    void UseSettingsFile(const QString& settingsFile);

    // Newest first, full paths.
    const QStringList& Recent() const { return recent_; }
    // The folder of the survey opened or saved last; empty before the first.
    std::string LastFolder() const { return folder_.toStdString(); }

    // A survey was opened or saved: it goes to the top of the list and its folder is the next
    // dialog's.
    void Remember(const std::string& fileName);
    void Forget(const QString& fileName);

    // Told after every change of the list.
    std::function<void()> changed;

private:
    void Store() const;

    QString settingsFile_;
    QStringList recent_;
    QString folder_;
};

} // namespace tessaline
