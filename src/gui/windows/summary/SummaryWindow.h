#pragma once
// The Summary command and the Summary window's behaviour: the job scores, the offered
// activities in a fixed set of rows scrolled over the summary lines, at most five ticks, and
// Results.

#include <memory>
#include <QObject>

class QKeyEvent;

namespace tessaline {

struct AppState;
struct WindowServices;

namespace ui {
class MainWindow;
class LikeBest_Frm;
} // namespace ui

inline constexpr const char* NothingQualifiesText =
    "No activities have rated high enough to appear in the summary.";
inline constexpr const char* FiveAlreadyText =
    "You have already selected 5 items.  Select Results or unselect an item before selecting a "
    "new one.";
inline constexpr const char* NothingSelectedText =
    "No statements have been selected.  Please make your selections then press Results.";

class SummaryWindow : public QObject {
    Q_OBJECT
public:
    SummaryWindow(ui::MainWindow& main, AppState& state, WindowServices& services);
    ~SummaryWindow() override;

    // The Summary command: scores the answers and shows the window until it is closed.
    void ShowSummary();

    // While the window is open (tests reach it through the active modal window).
    ui::LikeBest_Frm* Window() const { return window_.get(); }
    int SummaryRowCount() const { return rowCount_; }
    int SummaryTop() const { return top_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void BuildSummaryRows();
    bool BuildSummary();
    void SaveSummaryChecks();
    void ScrollSummary();
    int CountChecked() const;
    void OnCheck(int row, bool checked);
    void FocusRow(int row, bool moveOutline);
    bool PreviewKey(const QKeyEvent& key);
    void PressResults();
    void Close();

    ui::MainWindow& main_;
    AppState& state_;
    WindowServices& services_;
    std::unique_ptr<ui::LikeBest_Frm> window_;
    int rowCount_ = 0;
    int top_ = 0;
    bool busy_ = false;
    int lastRow_ = 0;
    int lastScrollValue_ = 0;
};

} // namespace tessaline
