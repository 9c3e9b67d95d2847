// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label for the grid's statements: a statement too long for its place ends in an
// ellipsis instead of being cut off, and its layout is kept until the text or width changes. A
// statement cut short shows its whole text as a tooltip; its accessible name is always whole.

#include <QLabel>
#include <QStaticText>

namespace tessaline::ui::kit {

class StatementLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatementLabel(QWidget* parent = nullptr);

    // The text does not fit and is drawn with an ellipsis.
    bool isCut() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStaticText laidOut_;
    QString laidOutFor_;
    int laidOutWidth_ = -1;
};

} // namespace tessaline::ui::kit
