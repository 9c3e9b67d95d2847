#pragma once
// The Results window's behaviour: the result rows made once per computation and reused while
// the answers stay, the listing order, and the main window's result items.

class QWidget;

namespace tessaline {

struct AppState;
struct WindowServices;

namespace ui {
class MainWindow;
}

inline constexpr const char* NoResultsText =
    "No job titles in this position rated high enough to show as something you would like.";

// Shows the window modally over parent until it is closed.
void ShowResultsWindow(ui::MainWindow& main, AppState& state, WindowServices& services,
                       QWidget* parent);

} // namespace tessaline
