// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the viewer asks the person: which recent topic, a note's text, a bookmark's name,
// another title, a printer, and what went wrong. The Qt dialogs stand behind it in the program;
// tests script the answers.

#include <optional>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace tessaline {

class ViewerPrompts {
public:
    virtual ~ViewerPrompts() = default;
    // The position of the chosen entry, or -1 for none.
    virtual int PickRecentTopic(QWidget* viewer, const QStringList& titles) = 0;
    // nullopt when the person cancels; an empty text removes the note.
    virtual std::optional<QString> EditAnnotation(QWidget* viewer, const QString& topicTitle,
                                                  const QString& text) = 0;
    virtual std::optional<QString> NameBookmark(QWidget* viewer, const QString& proposed) = 0;
    // Empty when the person cancels.
    virtual QString ChooseTitleFile(QWidget* viewer, const QString& folder) = 0;
    // setupOnly: the printer and page are chosen for later printing.
    virtual bool ChoosePrinter(QWidget* viewer, QPrinter& printer, bool setupOnly) = 0;
    virtual void Tell(QWidget* viewer, const QString& text) = 0;
};

class QtViewerPrompts final : public ViewerPrompts {
public:
    int PickRecentTopic(QWidget* viewer, const QStringList& titles) override;
    std::optional<QString> EditAnnotation(QWidget* viewer, const QString& topicTitle,
                                          const QString& text) override;
    std::optional<QString> NameBookmark(QWidget* viewer, const QString& proposed) override;
    QString ChooseTitleFile(QWidget* viewer, const QString& folder) override;
    bool ChoosePrinter(QWidget* viewer, QPrinter& printer, bool setupOnly) override;
    void Tell(QWidget* viewer, const QString& text) override;
};

} // namespace tessaline
