// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 3-D push button whose face is a picture: an SVG drawn crisp at any size and pixel ratio
// (icon left, word right, on the button grey). Without a picture it shows its text caption.
// The button's text stays its accessible name and mnemonic even when a picture is shown.

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

class QShortcut;
class QSvgRenderer;

namespace tessaline::ui::kit {

class SSCommand : public QAbstractButton {
    Q_OBJECT
public:
    explicit SSCommand(QWidget* parent = nullptr);
    ~SSCommand() override;

    // A resource or file path of an SVG face, for example ui::ArtPath("help"); empty for none.
    void setFace(const QString& svgPath);
    QString face() const { return facePath_; }
    bool hasFace() const;

    // The default button of its window: Return or Enter there clicks it, unless the control with
    // the focus uses the key itself (a text box, for instance). It wears a black outline.
    void setDefault(bool isDefault);
    bool isDefault() const { return defaultKeys_ != nullptr; }

    QSize sizeHint() const override;

    // Renders the face for the button's present size ahead of its paint, so a window can do it
    // while it waits to be shown.
    void prepareFace();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The face drawn for a size and pixel ratio, rendered again only when one of them changes.
    const QPixmap& facePixmap(const QSize& size, qreal dpr);

    QString facePath_;
    QSvgRenderer* renderer_ = nullptr; // child object
    QShortcut* defaultKeys_ = nullptr; // child object
    QPixmap faceCache_;
    bool faceCacheEnabled_ = true;
};

} // namespace tessaline::ui::kit
