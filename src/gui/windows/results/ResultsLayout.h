#pragma once
// The Results window: the job titles of the five favourites, alphabetically in two columns,
// those of particularly high interest in capitals.

#include <functional>
#include <QDialog>

class QLabel;
class QListWidget;

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

class Results_Frm : public QDialog {
    Q_OBJECT
public:
    explicit Results_Frm(QWidget* parent = nullptr);

    // Adds a title with its item number (1-based, into the result rows), keeping the order.
    void AddResult(const QString& title, int itemNumber);
    // The item number of the selected entry; 0 for none.
    int SelectedItem() const;

    // Runs once, the first time the window comes on screen.
    std::function<void()> OnFirstShow;

    kit::SSPanel* Panel3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* Lst_Results = nullptr;
    kit::SSCommand* Cmd_Close = nullptr;
    kit::SSCommand* Cmd_Instructions = nullptr;
    kit::SSCommand* Cmd_Print = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shown_ = false;
};

inline constexpr int ResultItemRole = Qt::UserRole + 1;

} // namespace tessaline::ui
