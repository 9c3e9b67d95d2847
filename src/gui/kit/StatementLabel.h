// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line label for the grid's statements: a statement too long for its place ends in an
// ellipsis instead of being cut off, and its layout is kept until the text or width changes.

#include <QLabel>
#include <QStaticText>

namespace tessaline::ui::kit {

class StatementLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatementLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStaticText laidOut_;
    QString laidOutFor_;
    int laidOutWidth_ = -1;
};

} // namespace tessaline::ui::kit
