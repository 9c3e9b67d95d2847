// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces every window builds with: picture buttons, colours, copies of a row's controls,
// and paging a list by its scroll bar.

#include <initializer_list>
#include <QColor>
#include <QString>
#include <utility>

class QDialog;
class QKeyEvent;
class QMenuBar;
class QObject;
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

// A control keeps its form's name as its object name, which tests and the accessibility tree
// find it by; an element of a control array also carries its index.
inline constexpr const char* ControlIndexProperty = "controlIndex";
void SetControlName(QObject& control, const char* name, int index = -1);
// The names of a form's single controls at once.
void SetControlNames(std::initializer_list<std::pair<QObject*, const char*>> named);

// A form shown as a dialog: its form name, its caption, a frame with a close button only, and
// window-modal, so the help window stays usable while it is open.
void SetUpFormDialog(QDialog& window, const char* formName, const QString& caption);

// The help topic F1 opens on a control or menu item.
void SetHelp(QObject& control, int context);

void SetFill(QWidget& widget, const QColor& colour);
void SetTextColour(QWidget& widget, const QColor& colour);

// A copy of a row's control takes the first row's place in twips and starts hidden.
void PlaceLike(const QWidget& first, QWidget& copy);

// F10 anywhere in the window opens the menu bar's first menu, as on other desktops.
void OpenMenuBarOnF10(QWidget& window, QMenuBar& bar);

// A key that stands for a letter with Alt (an access key); lists ignore these so that they reach
// the window's menus and buttons instead of choosing an entry.
bool IsAccessKey(const QKeyEvent& key);
// Enter or Return on any push button below parent presses it, as Space does, also outside a
// dialog and for buttons that are not a dialog's default.
void EnterPressesButtons(QWidget& parent);

// The control (a list) lets access keys pass it by instead of searching its entries for them.
void IgnoreAccessKeys(QWidget& control);

// Page Up and Page Down move the scroll bar a page, stopping at its ends; false for other keys.
bool PageScrollBar(QScrollBar& scroll, const QKeyEvent& key);

// -1 for a plain Up, +1 for a plain Down (the keypad's too), 0 for any other key.
int RowStep(const QKeyEvent& key);

} // namespace tessaline::ui
