// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 3-D check box: a sunken white square with a tick, usable with or without a caption. Its
// value is isChecked(); every change of the value, by the person or by code, emits toggled().

#include <QCheckBox>

namespace tessaline::ui::kit {

class SSCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit SSCheck(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace tessaline::ui::kit
