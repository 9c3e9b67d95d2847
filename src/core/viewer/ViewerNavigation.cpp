// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/viewer/ViewerNavigation.h"

#include <algorithm>

namespace tessaline {

void ViewerNavigation::Visit(int topic) {
    if (topic == current_ || topic <= 0) {
        return;
    }
    if (current_ != 0) {
        back_.push_back(current_);
        // The way back is kept as long as the history list, so neither grows without bound.
        if (back_.size() > HistoryLength * 4) {
            back_.erase(back_.begin());
        }
    }
    current_ = topic;
    Remember(topic);
}

int ViewerNavigation::Back() {
    if (back_.empty()) {
        return 0;
    }
    current_ = back_.back();
    back_.pop_back();
    Remember(current_);
    return current_;
}

void ViewerNavigation::Reset() {
    current_ = 0;
    back_.clear();
    recent_.clear();
}

void ViewerNavigation::Remember(int topic) {
    recent_.erase(std::remove(recent_.begin(), recent_.end(), topic), recent_.end());
    recent_.insert(recent_.begin(), topic);
    if (recent_.size() > HistoryLength) {
        recent_.pop_back();
    }
}

} // namespace tessaline
