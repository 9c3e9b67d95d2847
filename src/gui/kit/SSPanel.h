// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bevelled 3-D panel: a container that may show a caption, and with a flood percentage it
// doubles as a progress bar.

#include <QColor>
#include <QFrame>
#include <QString>

namespace tessaline::ui::kit {

class SSPanel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Inset };

    explicit SSPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionAlignment(Qt::Alignment alignment);
    // The caption does not fit inside the bevels and is drawn with an ellipsis; the panel then
    // shows the whole caption as its tooltip.
    bool isCaptionCut() const;

    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);
    void setBevelWidth(int pixels);
    Bevel bevelOuter() const { return outer_; }
    Bevel bevelInner() const { return inner_; }

    // -1 for no flood; 0..100 fills the inside from the left, writing the percentage when asked.
    void setFloodPercent(int percent);
    int floodPercent() const { return flood_; }
    void setFloodShowPercent(bool show);
    void setFloodColor(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    Qt::Alignment captionAlignment_ = Qt::AlignCenter;
    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::None;
    int bevelWidth_ = 1;
    int flood_ = -1;
    bool floodShowPercent_ = false;
    QColor floodColor_{0, 0, 128};
};

} // namespace tessaline::ui::kit
