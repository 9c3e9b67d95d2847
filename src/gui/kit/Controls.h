#pragma once
// Small pieces every window builds with: picture buttons, colours, copies of a row's controls,
// and paging a list by its scroll bar.

#include <QColor>
#include <QString>

class QKeyEvent;
class QScrollBar;
class QWidget;

namespace tessaline::ui {

namespace kit {
class SSCommand;
}

// A 3-D button with an SVG face (by name, see ArtPath), its text as mnemonic and accessible
// name, a place in twips and a help topic.
kit::SSCommand* MakeFaceButton(QWidget* parent, const QString& text, const QString& face, int left,
                               int top, int helpContext);

void SetFill(QWidget& widget, const QColor& colour);
void SetTextColour(QWidget& widget, const QColor& colour);

// A copy of a row's control takes the first row's place in twips and starts hidden.
void PlaceLike(const QWidget& first, QWidget& copy);

// Page Up and Page Down move the scroll bar a page, stopping at its ends; false for other keys.
bool PageScrollBar(QScrollBar& scroll, const QKeyEvent& key);

} // namespace tessaline::ui
