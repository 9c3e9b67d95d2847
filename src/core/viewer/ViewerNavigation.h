// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a viewer has been: the topic shown, the way back, and the recent topics for History.

#include <cstddef>
#include <vector>

namespace tessaline {

class ViewerNavigation {
public:
    static constexpr std::size_t HistoryLength = 40;

    int Current() const { return current_; }
    // A new topic shown; showing the current one again changes nothing.
    void Visit(int topic);
    // The topic to go back to (it becomes current), or 0 when there is none.
    int Back();
    bool CanGoBack() const { return !back_.empty(); }
    // The topics seen, most recent first, each once.
    const std::vector<int>& Recent() const { return recent_; }
    // A title replaced by another: everything about the old one goes.
    void Reset();

private:
    int current_ = 0;
    std::vector<int> back_;
    std::vector<int> recent_;
    void Remember(int topic);
};

} // namespace tessaline
