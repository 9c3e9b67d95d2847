// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/ViewerCommand.h"

#include <cmath>
#include <cstdlib>

namespace tessaline {
namespace {

// Turns a viewer command text into a name with unquoted arguments, builds such texts, and reads
// the number at the head of a text. One index moves forward over the text and never backs up:
// Command takes the name and brackets, and calls Arg once per argument. Eat advances only on a
// match, so a failed test leaves the index where it was for the next alternative. The first
// mismatch yields nullopt, so a caller never sees a partly filled command. The parser holds only a
// view, so the text must outlive it.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<ViewerCommand> Command() {
        ViewerCommand c;
        Space();
        const std::size_t start = i_;
        while (i_ < s_.size() && (IsAlnum(s_[i_]) || s_[i_] == '_')) {
            ++i_;
        }
        // The empty case is tested first, so s_[start] is never read past the end. Digits and
        // underscores may follow the first letter but not start a name.
        if (i_ == start || !IsAlpha(s_[start])) {
            return std::nullopt;
        }
        c.Name = std::string(s_.substr(start, i_ - start));
        Space();
        if (!Eat('(')) {
            return std::nullopt;
        }
        Space();
        // Only a bracket closed at once gives zero arguments. After that each comma promises
        // another, so "F(a,)" yields two, the second empty.
        if (!Eat(')')) {
            for (;;) {
                auto arg = Arg();
                if (!arg) {
                    return std::nullopt;
                }
                c.Args.push_back(std::move(*arg));
                if (Eat(',')) {
                    continue;
                }
                if (Eat(')')) {
                    break;
                }
                return std::nullopt;
            }
        }
        Space();
        if (i_ != s_.size()) {
            return std::nullopt;
        }
        return c;
    }

private:
    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsAlnum(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) {
            ++i_;
        }
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    std::optional<std::string> Arg() {
        Space();
        std::string value;
        // Only the outermost pair is dropped; inner quote marks stay in the value. `a`b'c' gives
        // a`b'c, the depth going 1, 2, 1, 0.
        if (Eat('`')) {
            int depth = 1;
            while (i_ < s_.size()) {
                const char c = s_[i_++];
                if (c == '`') {
                    ++depth;
                } else if (c == '\'' && --depth == 0) {
                    break;
                }
                value.push_back(c);
            }
            if (depth != 0) {
                return std::nullopt;
            }
        } else if (Eat('"')) {
            for (;;) {
                if (i_ >= s_.size()) {
                    return std::nullopt;
                }
                const char c = s_[i_++];
                if (c == '"') {
                    if (Eat('"')) {
                        value.push_back('"');
                        continue;
                    }
                    break;
                }
                value.push_back(c);
            }
        } else {
            while (i_ < s_.size() &&
                   std::string_view(",()`'\"").find(s_[i_]) == std::string_view::npos) {
                value.push_back(s_[i_++]);
            }
            // Blanks do not end a bare argument, so those before a comma were taken in and are cut
            // here; blanks between words stay.
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
                value.pop_back();
            }
        }
        Space();
        return value;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

std::string SpacedNumber(int n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

} // namespace

std::optional<ViewerCommand> ParseViewerCommand(std::string_view text) {
    return Parser(text).Command();
}

std::string JumpIdCommand(std::string_view titleFile, std::string_view topicId) {
    return "JumpID(`" + std::string(titleFile) + "', `" + std::string(topicId) + "')";
}

std::string PositionTopicCommand(int x, int y, int w, int h, bool hideToolBar) {
    // The 1 after the height is fixed and has no leading space, unlike the numbers around it.
    return "PositionTopic(\"Main\"," + SpacedNumber(x) + "," + SpacedNumber(y) + "," +
           SpacedNumber(w) + "," + SpacedNumber(h) + ",1," + SpacedNumber(hideToolBar ? 1 : 0) +
           ")";
}

int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        number.push_back(text[i++]);
    }
    bool digits = false;
    // The cap of 12 characters, sign included, leaves at least 11 digits of a longer number;
    // without leading zeros that is beyond int, so the result is 0.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number.size() < 12) {
        number.push_back(text[i++]);
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number.push_back(text[i++]);
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number.size() < 24) {
            number.push_back(text[i++]);
            digits = true;
        }
    }
    if (!digits) {
        return 0;
    }
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding, as 2147483647.6 rounds up out of range, and before the cast, which would be
    // undefined there.
    const double value = std::nearbyint(std::strtod(number.c_str(), nullptr));
    if (value > 2147483647.0 || value < -2147483648.0) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace tessaline
