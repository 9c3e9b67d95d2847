// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContentCheck.h"

#include "core/data/AnsiText.h"
#include "Text.h"
#include "TitleCompiler.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tessaline::tool {
namespace {

// ---------------------------------------------------------------------------------------------
// Words and syllables

// Decodes one code point at `pos` and moves past it; a broken sequence reads as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    // `pos` must lie inside `s`. Each path through the function moves it forward by at least one
    // byte, which is what lets callers loop until the end of the text.
    const auto b = static_cast<unsigned char>(s[pos]);
    // The high bits of the first byte give the length: 0xxxxxxx is one byte, 110xxxxx two,
    // 1110xxxx three and 11110xxx four. A continuation byte on its own fits none of these and gets
    // 0.
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask leaves the payload bits of the first byte. For é, the bytes C3 A9, it is 0x7F >> 2
    // = 0x1F; C3 gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        // Only the first byte is given up, so decoding resumes at the byte that broke the
        // sequence. That byte may begin a good character of its own.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Latin letters with accents (café, naïve); the multiplication and division signs are not.
bool IsLatinLetter(char32_t c) {
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || IsLatinLetter(c);
}
bool IsApostrophe(char32_t c) {
    return c == '\'' || c == 0x2019;
}
bool IsHyphen(char32_t c) {
    return c == '-' || c == 0x2010 || c == 0x2011;
}

// The plain lowercase letter an accented Latin letter is read as; other letters read as a
// consonant, which is the safer guess for a syllable count.
char BaseLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c);
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    if (c >= 0xC0 && c <= 0xFF) {
        // In this block a capital stands 0x20 below its small letter, so É (C9) is tested as é
        // (E9) and reads as e. ß (DF) lies outside the capitals' range and keeps its value for its
        // own test below.
        const char32_t lower = (c >= 0xC0 && c <= 0xDE) ? c + 0x20 : c;
        if (lower >= 0xE0 && lower <= 0xE5) {
            return 'a';
        }
        if (lower == 0xE6 || (lower >= 0xE8 && lower <= 0xEB)) {
            return 'e';
        }
        if (lower >= 0xEC && lower <= 0xEF) {
            return 'i';
        }
        if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8) {
            return 'o';
        }
        if (lower >= 0xF9 && lower <= 0xFC) {
            return 'u';
        }
        if (lower == 0xFD || lower == 0xFF) {
            return 'y';
        }
        if (lower == 0xE7) {
            return 'c';
        }
        if (lower == 0xF1) {
            return 'n';
        }
        if (c == 0xDF) {
            return 's';
        }
    }
    return 'x';
}

bool IsUpperLetter(char32_t c) {
    // Only ASCII and the capitals up to U+00DE count. PlainSyllables asks this only for characters
    // that passed IsLetter, so the multiplication sign inside the range does not arrive here.
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE);
}

constexpr bool IsVowelLetter(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

bool InSet(char c, std::string_view set) {
    // Callers pass 0 for a neighbour beyond the edge of the word; it belongs to no set.
    return c != 0 && set.find(c) != std::string_view::npos;
}

// Which letters sound as vowels: u is a glide after q and in gu before a vowel (guard, league);
// y is a consonant at the start, before a, o or u (beyond, shipyard), between vowels (player,
// buying) and in -nye, -wye (lawyer), and a vowel elsewhere (gym, flying, flyer).
std::vector<bool> SoundedVowels(std::string_view w) {
    // Works from left to right, because the rule for y looks at the result for the letter before
    // it. In "player" the a is sounded and an e follows, so the y is a consonant. In "flyer" an l
    // comes before the y, so the y is a vowel.
    std::vector<bool> v(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        const char c = w[i];
        const char next = i + 1 < w.size() ? w[i + 1] : 0;
        if (c == 'u' && i > 0 && (w[i - 1] == 'q' || (w[i - 1] == 'g' && IsVowelLetter(next)))) {
            v[i] = false;
        } else if (c == 'y') {
            v[i] = i > 0 && !(InSet(next, "aou") || (InSet(next, "ei") && v[i - 1]) ||
                              (next == 'e' && InSet(w[i - 1], "nw")));
        } else {
            v[i] = IsVowelLetter(c);
        }
    }
    return v;
}

// Whether the vowel at i, right after another vowel, begins a syllable of its own.
bool StartsNewGroup(std::string_view w, std::size_t i) {
    // Expects i >= 1 with both letters sounded, which CoreSyllables checks first. The tests go
    // from the particular to the general: stems, then endings, then the pair of vowels itself. An
    // earlier rule therefore overrides the pair rules in the switch.
    const char a = w[i - 1];
    const char b = w[i];
    const char before = i >= 2 ? w[i - 2] : 0;
    const std::string_view rest = w.substr(i + 1);
    const auto startsWith = [&](std::initializer_list<std::string_view> prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](std::string_view p) { return w.starts_with(p); });
    };
    // Vowel pairs that belong to two syllables in a few common stems.
    if (i == 3 && startsWith({"scien", "theat", "idea"})) {
        return true;
    }
    if (i == 2 && startsWith({"react", "reali", "reass", "reo", "reu", "cooper", "coord"})) {
        return true;
    }
    if (i >= 3 && w.substr(i - 3).starts_with("creat") && !rest.starts_with("ur")) {
        return true; // create, recreation; not creature
    }
    if (b == 'o' && rest.starts_with("log")) {
        return true; // biology, sociology, zoology
    }
    // A sounded y before a vowel ends its syllable (flying, flyer), except in dye, eyes.
    if (a == 'y') {
        return !(b == 'e' && (rest.empty() || rest == "s" || rest == "d"));
    }
    // The ending -ing after a vowel (being, doing, continuing).
    if (b == 'i' && (rest == "ng" || rest == "ngs")) {
        return true;
    }
    switch (a) {
    case 'i':
        if (b == 'a') { // media, trial, initiate, reliable; not social, civilian, marriage
            // After c, t, s or x the i usually melts into the consonant, as in "social". A t after
            // the a undoes that, as in "initiate". After l it depends on what follows: "civilian"
            // runs together, while "reliable" and "alliance" do not.
            const bool glide = InSet(before, "ctsx") ||
                               (before == 'l' && !rest.starts_with('b') && !rest.starts_with("nc"));
            return (!glide || rest.starts_with('t')) && rest != "ge" && rest != "ges";
        }
        if (b == 'o') { // radio, period, portfolio; not nation, region, fashion, million
            return !InSet(before, "cghnstx") && !(before == 'l' && rest.starts_with('n'));
        }
        if (b == 'e') { // diet, society, client, audience, easier; not patient, field
            // The ending counts as a comparative only if a vowel stands before the i. In "easier"
            // the first vowel is at 0 and the i at 3, so the e starts a syllable. In "pier" the i
            // itself is the first vowel, and the word stays at one.
            const bool comparative =
                (rest == "r" || rest == "rs" || rest == "st") && w.find_first_of("aeiouy") < i - 1;
            return rest.starts_with('t') || comparative ||
                   ((rest.starts_with("nt") || rest.starts_with("nc")) && !InSet(before, "ctsx"));
        }
        return b == 'u'; // stadium, aquarium
    case 'e':
        if (b == 'o') { // video, geology, rodeo; not people, surgeon
            // The test on i separates "geo" at the start of a word, where the o is at index 2 and
            // sounds on its own, from "surgeon", where ge only softens the g.
            return !(before == 'p' || (before == 'g' && i >= 3));
        }
        if (b == 'a') { // area, Korea; not sea, overseas
            // Asks for a vowel, a consonant and then the final ea. "Area" and "Korea" have that;
            // "sea" is too short, and in "overseas" the letter before the s is an r.
            return (rest.empty() || rest == "s") && i >= 3 && !IsVowelLetter(before) &&
                   IsVowelLetter(w[i - 3]);
        }
        if (b == 'u') { // museum
            return rest.starts_with('m');
        }
        return false;
    case 'u':
        if (b == 'a' || b == 'o') { // actual, usual, continuous; not persuade
            return !(before == 's' && (rest.starts_with('d') || rest.starts_with('s')));
        }
        if (b == 'e') { // fuel, cruel, fluent, duet; not blue, values
            return rest.starts_with('l') || rest.starts_with('n') || rest == "t";
        }
        if (b == 'i') { // ruin, genuine, fluid; not fruit, build
            return rest.starts_with('n') || rest == "d" || rest == "ds";
        }
        return false;
    case 'o':
        return b == 'e' && (rest.starts_with('m') || rest.starts_with('t')); // poem, poet
    default:
        return false;
    }
}

int CoreSyllables(std::string_view w, bool finalAccent) {
    // Counts the runs of sounded vowels, with extra starts from StartsNewGroup, and then corrects
    // for silent letters. "Table" has two runs and keeps both, because the l after b makes the
    // last e sound. "Bake" also has two and loses the final e, leaving one.
    const auto v = SoundedVowels(w);
    const std::size_t n = w.size();
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (v[i] && (i == 0 || !v[i - 1] || StartsNewGroup(w, i))) {
            ++count;
        }
    }
    // An e that forms a group of its own right after a consonant; only such an e can be silent.
    const auto loneE = [&](std::size_t k) { return k > 0 && w[k] == 'e' && !v[k - 1]; };
    // A consonant and l (or a few consonants and r) before the e make a syllable: table,
    // handled, acre; not called, curled, bowled.
    const auto syllabicBefore = [&](std::size_t k) {
        return k >= 2 && ((w[k - 1] == 'l' && !v[k - 2] && !InSet(w[k - 2], "lrw")) ||
                          (w[k - 1] == 'r' && InSet(w[k - 2], "bcdgt")));
    };
    // The three endings exclude one another, so at most one syllable is taken off here. An accent
    // on the last letter keeps a final e sounded, as in "résumé".
    if (n >= 2 && w[n - 1] == 'e' && loneE(n - 1)) {
        if (!syllabicBefore(n - 1) && !finalAccent) {
            --count; // bake, whale, engine
        }
    } else if (n >= 3 && w.ends_with("es") && loneE(n - 2)) {
        const char c = w[n - 3];
        // After a hissing consonant the ending -es is spoken. An h counts only in ch and sh, so
        // "watches" has two syllables and "clothes" one.
        const bool sibilant = InSet(c, "sxzcg") || (c == 'h' && n >= 4 && InSet(w[n - 4], "cs"));
        if (!sibilant && !syllabicBefore(n - 2)) {
            --count; // makes, eyes; not boxes, changes, tables
        }
    } else if (n >= 3 && w.ends_with("ed") && loneE(n - 2)) {
        if (!InSet(w[n - 3], "td") && !syllabicBefore(n - 2)) {
            --count; // jumped, played; not wanted, needed, handled
        }
    }
    // A silent e kept before a suffix: statement, safely, careful, homeless.
    for (const std::string_view suffix :
         {"ments", "ment", "fully", "ful", "ness", "less", "ships", "ship", "ly"}) {
        if (n > suffix.size() + 2 && w.ends_with(suffix)) {
            const std::size_t k = n - suffix.size() - 1;
            // The e is silent only if another vowel comes before its consonant. "Clement" has none
            // there, so its first e is the stem's only vowel and stays.
            if (loneE(k) && !syllabicBefore(k) &&
                std::any_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k - 1),
                            [](bool vowel) { return vowel; })) {
                --count;
            }
            break;
        }
    }
    if (n > 3 && (w.ends_with("ism") || w.ends_with("isms"))) {
        ++count; // tourism: the m makes a syllable
    }
    // A word such as "the" has a single lone e, which the rule for a final e takes off. The
    // minimum brings it back to one.
    return std::max(count, 1);
}

// Words whose sound the rules above get wrong and that content is likely to use.
const std::unordered_map<std::string_view, int>& Exceptions() {
    // Looked up by the whole lowercase word, so plurals and other forms need entries of their own.
    // "Cashier" is here because the rule for comparatives would split its ending and give three.
    // The keys are views of string literals, which outlive the map.
    static const std::unordered_map<std::string_view, int> words = {
        {"business", 2}, {"businesses", 3}, {"element", 3},   {"elements", 3}, {"argue", 2},
        {"argues", 2},   {"argued", 2},     {"recipe", 3},    {"recipes", 3},  {"lion", 2},
        {"lions", 2},    {"cafe", 2},       {"cafes", 2},     {"maybe", 2},    {"karate", 3},
        {"chaos", 2},    {"every", 2},      {"evening", 2},   {"evenings", 2}, {"aisle", 1},
        {"aisles", 1},   {"isle", 1},       {"soldier", 2},   {"soldiers", 2}, {"cashier", 2},
        {"cashiers", 2}, {"frontier", 2},   {"frontiers", 2}, {"forecast", 2}, {"forecasts", 2},
    };
    return words;
}

// First parts of compounds that end in a silent e, or that the rules would run into the next
// part: someone, firefighter, eyesight, anyone, everything.
constexpr std::array CompoundHeads = {
    std::string_view("some"),  std::string_view("any"),    std::string_view("fire"),
    std::string_view("home"),  std::string_view("life"),   std::string_view("time"),
    std::string_view("care"),  std::string_view("safe"),   std::string_view("side"),
    std::string_view("house"), std::string_view("store"),  std::string_view("base"),
    std::string_view("eye"),   std::string_view("stone"),  std::string_view("shore"),
    std::string_view("space"), std::string_view("whole"),  std::string_view("wire"),
    std::string_view("game"),  std::string_view("note"),   std::string_view("name"),
    std::string_view("sale"),  std::string_view("ware"),   std::string_view("there"),
    std::string_view("more"),  std::string_view("make"),   std::string_view("take"),
    std::string_view("hope"),  std::string_view("grave"),  std::string_view("every"),
    std::string_view("live"),  std::string_view("else"),   std::string_view("horse"),
    std::string_view("score"), std::string_view("pipe"),   std::string_view("spoke"),
    std::string_view("lone"),  std::string_view("case"),   std::string_view("peace"),
    std::string_view("brace"), std::string_view("before"), std::string_view("wide"),
};

int LowercaseSyllables(std::string_view w, bool finalAccent) {
    // The exceptions come first, so an entry there overrides any split. A compound is then cut
    // after the first head in the list that fits, and both parts are measured anew: "firefighter"
    // is "fire" with 1 and "fighter" with 2. Each call gets a shorter string, so the recursion
    // ends.
    if (const auto it = Exceptions().find(w); it != Exceptions().end()) {
        return it->second;
    }
    for (const auto head : CompoundHeads) {
        if (w.size() > head.size() && w.starts_with(head)) {
            const auto tail = w.substr(head.size());
            // A remainder without a vowel is an ending and not a word. "Fires" would leave "s",
            // which cannot stand as a part, so the whole word goes to CoreSyllables.
            if (tail.find_first_of("aeiouy") != std::string_view::npos) {
                // An accent on the last letter belongs to the tail; the head is measured without
                // it.
                return LowercaseSyllables(head, false) + LowercaseSyllables(tail, finalAccent);
            }
        }
    }
    return CoreSyllables(w, finalAccent);
}

// A letter said by its name, as in TV or CPR.
int SpelledLetter(char c) {
    // The name of w, "double u", has three syllables; the other letters are taken as one.
    return c == 'w' ? 3 : 1;
}

// Syllables of letters and digits without apostrophes or hyphens.
int PlainSyllables(std::u32string_view chars) {
    std::string letters;
    bool allUpper = true;
    bool finalAccent = false;
    int digitSyllables = 0;
    bool hasDigit = false;
    for (const char32_t c : chars) {
        if (IsDigit(c)) {
            // zero and seven have two syllables, the other digits one.
            digitSyllables += (c == '0' || c == '7') ? 2 : 1;
            hasDigit = true;
        } else if (IsLetter(c)) {
            letters += BaseLetter(c);
            allUpper = allUpper && IsUpperLetter(c);
            // Overwritten at each letter, so after the loop it tells only whether the last letter
            // is é or É.
            finalAccent = c == 0xE9 || c == 0xC9;
        }
    }
    const auto spelled = [&] {
        int n = 0;
        for (const char c : letters) {
            n += SpelledLetter(c);
        }
        return n;
    };
    // Numbers are read digit by digit: 2024 gives 1 + 2 + 1 + 1 = 5. Letters beside digits are
    // spelled out whatever their case, so MP3 gives 2 + 1 = 3, while 10th gives 1 + 2 = 3 and
    // nothing for its ending.
    if (hasDigit) {
        // 3D, MP3; the ordinal endings of 10th and 2nd are part of the number's name.
        const bool ordinal =
            letters == "st" || letters == "nd" || letters == "rd" || letters == "th";
        return digitSyllables + (ordinal ? 0 : spelled());
    }
    // Reached with neither letters nor digits, as for the empty part beside a hyphen at the edge
    // of a word. The minimum of one in CoreSyllables does not apply here, so such a part adds
    // nothing.
    if (letters.empty()) {
        return 0;
    }
    if (letters.size() == 1) {
        return allUpper ? SpelledLetter(letters[0]) : 1; // a, I, X-ray, W-2
    }
    // A word all in capitals is taken for an abbreviation and spelled, so TV gives 2. One small
    // letter is enough to have it read as a word.
    return allUpper ? spelled() : LowercaseSyllables(letters, finalAccent);
}

// Syllables of one part of a word between hyphens, apostrophes included: 's adds one after a
// hissing sound (the boss's, the judge's), n't adds one after a consonant (isn't, couldn't).
int PartSyllables(std::string_view part) {
    // The curly apostrophe is folded into the straight one first, so everything below tests for a
    // single character.
    std::u32string chars;
    for (std::size_t pos = 0; pos < part.size();) {
        const char32_t c = NextCodePoint(part, pos);
        chars += IsApostrophe(c) ? U'\'' : c;
    }
    const auto withoutApostrophes = [](std::u32string_view text) {
        std::u32string out;
        for (const char32_t c : text) {
            if (c != U'\'') {
                out += c;
            }
        }
        return out;
    };
    // Only the last apostrophe can start an ending, and one at the very front has no word before
    // it.
    const auto apostrophe = chars.rfind(U'\'');
    if (apostrophe != std::u32string::npos && apostrophe > 0) {
        const auto base = withoutApostrophes(std::u32string_view(chars).substr(0, apostrophe));
        const auto tail = std::u32string_view(chars).substr(apostrophe + 1);
        std::string lowerBase;
        for (const char32_t c : base) {
            // One byte is written for each code point, with a space for what is no letter. This
            // keeps `lowerBase` and `base` the same length, so a position in one is valid in the
            // other.
            lowerBase += IsLetter(c) ? BaseLetter(c) : ' ';
        }
        if (tail == U"s" || tail == U"S") {
            bool hissing = false;
            for (const std::string_view end : {"s", "x", "z", "ch", "sh", "ce", "ge", "se", "ze"}) {
                hissing = hissing || lowerBase.ends_with(end);
            }
            // "Judge's" is "judge" with 1, and 1 more because it ends in "ge". "Cook's" adds
            // nothing.
            return PlainSyllables(base) + (hissing ? 1 : 0);
        }
        if ((tail == U"t" || tail == U"T") && lowerBase.size() >= 2 && lowerBase.back() == 'n') {
            const char last = lowerBase[lowerBase.size() - 2];
            const bool consonant = last >= 'a' && last <= 'z' && !InSet(last, "aeiouyr");
            // The n goes with the ending and is cut from the base. "Isn't" is "is" with 1 plus 1
            // for the consonant s. "Don't" leaves "do", which ends in a vowel, and stays at 1;
            // "weren't" leaves "were" and stays at 1 too.
            return PlainSyllables(std::u32string_view(base).substr(0, base.size() - 1)) +
                   (consonant ? 1 : 0);
        }
    }
    // Other endings and inner apostrophes are closed up and read as one word: "o'clock" is
    // measured as "oclock" and gives 2, "we're" as "were" and gives 1.
    return PlainSyllables(withoutApostrophes(chars));
}

// ---------------------------------------------------------------------------------------------
// Files

struct TextFile {
    // The whole file without its byte-order mark. The line ends are kept as they were read,
    // carriage returns included; only `lines` has them removed.
    std::string text;
    std::vector<std::string> lines; // lines[0] is line 1
};

// Reads a UTF-8 text file without its byte-order mark and line ends; problems of encoding are
// reported and the file is still read.
std::optional<TextFile> ReadText(const std::filesystem::path& path,
                                 std::vector<Problem>& problems) {
    // Opened as binary, so that line ends reach the splitting below the same way on each platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path.string(), 0, "cannot be read"});
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    TextFile file{buffer.str(), {}};
    if (file.text.starts_with(Utf8Marker)) {
        file.text.erase(0, Utf8Marker.size());
    }
    if (!IsValidUtf8(file.text)) {
        problems.push_back({path.string(), 0, "is not valid UTF-8 text"});
    }
    std::size_t start = 0;
    // A line break at the end of the file closes the last line and adds no empty one. An empty
    // file yields no lines at all, so callers must test `lines.empty()` before they take the
    // first.
    while (start < file.text.size()) {
        auto end = file.text.find('\n', start);
        if (end == std::string::npos) {
            end = file.text.size();
        }
        std::string line = file.text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        file.lines.push_back(std::move(line));
        start = end + 1;
    }
    return file;
}

// The Markdown files of a folder, by name.
std::vector<std::filesystem::path> MarkdownFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    // A folder that is missing or cannot be opened gives an empty list and no problem; callers
    // that need the folder check for it themselves. The extension must be ".md" in small letters,
    // and subfolders are not entered.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".md") {
            files.push_back(entry.path());
        }
    }
    // Fixes the order in which problems and statistics appear, which the directory itself does
    // not.
    std::sort(files.begin(), files.end());
    return files;
}

struct Heading {
    int level = 0; // 0: not a heading
    std::string text;
};

// An ATX heading: up to three spaces, one to six #, then a space or the end of the line.
Heading ParseHeading(std::string_view line) {
    // "## Pay" gives level 2 with the text "Pay", and a bare "#" gives level 1 with an empty text.
    // "##Pay" is no heading, since neither a space nor a tab follows the marks, and seven marks
    // are none either.
    std::size_t i = 0;
    while (i < line.size() && i < 3 && line[i] == ' ') {
        ++i;
    }
    std::size_t hashes = 0;
    while (i + hashes < line.size() && line[i + hashes] == '#') {
        ++hashes;
    }
    if (hashes == 0 || hashes > 6) {
        return {};
    }
    const std::size_t after = i + hashes;
    if (after < line.size() && line[after] != ' ' && line[after] != '\t') {
        return {};
    }
    return {static_cast<int>(hashes), std::string(Trim(line.substr(after)))};
}

bool IsFence(std::string_view line) {
    // Opening and closing fences look alike to this test, also when a language name follows the
    // marks. Callers keep track of which one it is by flipping a flag.
    const auto t = Trim(line);
    return t.starts_with("```") || t.starts_with("~~~");
}

// Every line that is a heading outside fenced code, with its line number.
std::vector<std::pair<int, Heading>> Headings(const std::vector<std::string>& lines) {
    // Line numbers count from 1. Used as an index into `lines`, such a number therefore points to
    // the line after the heading, which SectionText builds on.
    std::vector<std::pair<int, Heading>> headings;
    bool fenced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsFence(lines[i])) {
            fenced = !fenced;
            continue;
        }
        if (!fenced) {
            if (auto h = ParseHeading(lines[i]); h.level > 0) {
                headings.emplace_back(static_cast<int>(i + 1), std::move(h));
            }
        }
    }
    return headings;
}

bool IsWordChar(char c) {
    // Each byte of a character outside ASCII counts, so a letter such as é is part of a word
    // without being decoded.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Pages name organisations, never their web addresses.
void CheckWebAddresses(const std::string& file, const std::vector<std::string>& lines,
                       std::vector<Problem>& problems) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The search runs on the lowercase copy, but the address is cut from the original line for
        // the message. That works only as long as Lower leaves the byte positions unchanged.
        const auto lower = Lower(lines[i]);
        for (const std::string_view mark : {"https:", "http:", "www."}) {
            auto at = lower.find(mark);
            // A mark in the middle of a longer word is no address; the search goes on to the next
            // place where it occurs.
            while (at != std::string::npos && at > 0 && IsWordChar(lower[at - 1])) {
                at = lower.find(mark, at + 1);
            }
            if (at != std::string::npos) {
                const auto end = lines[i].find_first_of(" \t)]>\"", at);
                auto address = lines[i].substr(at, end == std::string::npos ? end : end - at);
                while (!address.empty() && InSet(address.back(), ".,;:!?")) {
                    address.pop_back(); // the sentence's punctuation
                }
                problems.push_back(
                    {file, static_cast<int>(i + 1), "a web address (\"" + address + "\")"});
                // One report is enough for a line, so the remaining marks are not tried once an
                // address is found.
                break;
            }
        }
    }
}

// The targets of `(topic:ID)` and `<topic:ID>` links, with their lines; anchors left off.
std::vector<std::pair<int, std::string>> TopicLinks(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, std::string>> links;
    constexpr std::string_view mark = "topic:";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (auto at = line.find(mark); at != std::string_view::npos;
             at = line.find(mark, at + 1)) {
            // Only a link's opening bracket before the mark makes it a link; the same word in
            // running text is passed over.
            if (at == 0 || (line[at - 1] != '(' && line[at - 1] != '<')) {
                continue;
            }
            const auto start = at + mark.size();
            // A # ends the id, so "(topic:nurse#pay)" yields "nurse". For "(topic:)" the id is
            // empty and is still returned, so that CheckTopicLinks can report it with its line.
            auto end = line.find_first_of(")> \t#", start);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            links.emplace_back(static_cast<int>(i + 1),
                               std::string(line.substr(start, end - start)));
        }
    }
    return links;
}

void CheckTopicLinks(const std::string& file, const std::vector<std::string>& lines,
                     const std::set<std::string>& targets, std::vector<Problem>& problems) {
    // Ids are put into lowercase before the lookup, so `targets` must hold lowercase ids.
    for (const auto& [line, id] : TopicLinks(lines)) {
        if (id.empty()) {
            problems.push_back({file, line, "a topic link without a topic id"});
        } else if (!targets.contains(Lower(id))) {
            problems.push_back({file, line, "link to unknown topic \"" + id + "\""});
        }
    }
}

std::string Plural(long n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

std::string FormatDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string FormatLimit(double value) {
    char buffer[32];
    // Drops trailing zeros, so a limit of 8 is shown as "8" and one of 8.5 as "8.5", next to
    // measured figures that have two decimals.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// [text](target) reads as its text.
std::string WithoutLinkTargets(std::string line) {
    for (auto at = line.find("]("); at != std::string::npos; at = line.find("](", at + 1)) {
        const auto close = line.find(')', at);
        // `at` is the closing bracket of the text, and the erased part runs from the opening
        // parenthesis through the closing one: "[nurses](topic:nurse) work" becomes "[nurses]
        // work". Without a closing parenthesis the rest of the line goes.
        line.erase(at + 1, close == std::string::npos ? std::string::npos : close - at);
    }
    return line;
}

// Where a list item's text begins after its mark ("- ", "* ", "+ ", "1. ", "1) "); npos when
// the line is no list item.
std::size_t ListItemText(std::string_view line) {
    // Leading spaces must be trimmed by the caller. For "10. Ask" the digits end at 2 and the text
    // begins at 4.
    if (line.size() >= 2 && InSet(line[0], "-*+") && line[1] == ' ') {
        return 2;
    }
    std::size_t d = 0;
    while (d < line.size() && line[d] >= '0' && line[d] <= '9') {
        ++d;
    }
    if (d > 0 && d + 1 < line.size() && (line[d] == '.' || line[d] == ')') && line[d + 1] == ' ') {
        return d + 2;
    }
    return std::string_view::npos;
}

// Sentences of one block of prose: a full stop, ! or ? ends one before a space and anything but
// a lowercase letter (so "the U.S. and" runs on), and the block's end ends the last.
int CountSentences(std::string_view block) {
    int sentences = 0;
    // Says that a word has come since the last sentence end. It stops a run of marks from counting
    // more than once, and it gives text without a final mark its sentence at the end.
    bool words = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (IsWordChar(c)) {
            words = true;
            continue;
        }
        if (!InSet(c, ".!?") || !words) {
            continue;
        }
        std::size_t j = i + 1;
        // Closing quotes, brackets and emphasis may stand between the full stop and the space, as
        // in (Ask first.) Then.
        while (j < block.size() && InSet(block[j], "\"')]*_")) {
            ++j;
        }
        // A mark with more text right behind it ends nothing. This covers the point in 3.5, and in
        // "?!" it leaves the count to the last mark.
        if (j < block.size() && block[j] != ' ' && block[j] != '\t') {
            continue;
        }
        while (j < block.size() && (block[j] == ' ' || block[j] == '\t')) {
            ++j;
        }
        if (j == block.size() || !(block[j] >= 'a' && block[j] <= 'z')) {
            ++sentences;
            words = false;
        }
    }
    return sentences + (words ? 1 : 0);
}

// The section's text after its "## " heading up to the next heading, lines joined by spaces.
std::optional<std::string> SectionText(const std::vector<std::string>& lines,
                                       std::string_view heading) {
    const auto headings = Headings(lines);
    for (std::size_t h = 0; h < headings.size(); ++h) {
        if (headings[h].second.level != 2 || headings[h].second.text != heading) {
            continue;
        }
        const auto end =
            h + 1 < headings.size() ? headings[h + 1].first - 1 : static_cast<int>(lines.size());
        std::string text;
        for (int i = headings[h].first; i < end; ++i) {
            const auto t = Trim(lines[static_cast<std::size_t>(i)]);
            if (!t.empty()) {
                text += (text.empty() ? "" : " ") + std::string(t);
            }
        }
        // A section without text gives an empty string; null means that the heading is not there
        // at all.
        return text;
    }
    return std::nullopt;
}

// The distinct jobs a page links to, other than `self`; a link to itself is reported.
int CountJobLinks(const std::string& file, const std::vector<std::string>& lines,
                  const std::set<std::string>& jobTopics, const std::string& self,
                  std::vector<Problem>& problems) {
    // A set, so that several links to one job count once. `self` and `jobTopics` are expected in
    // lowercase, and an empty `self` turns the test for self-links off. Ids that are no job are
    // passed over here, as CheckTopicLinks deals with unknown ones.
    std::set<std::string> linked;
    for (const auto& [line, id] : TopicLinks(lines)) {
        const auto key = Lower(id);
        if (!self.empty() && key == self) {
            problems.push_back({file, line, "a link to the page itself"});
        } else if (jobTopics.contains(key)) {
            linked.insert(key);
        }
    }
    return static_cast<int>(linked.size());
}

void CheckJobLinkCount(const std::string& file, int links, const ContentLimits& limits,
                       std::vector<Problem>& problems) {
    if (links < limits.minPageJobLinks) {
        problems.push_back({file, 0,
                            "links to " + Plural(links, "other job") + ", at least " +
                                std::to_string(limits.minPageJobLinks)});
    } else if (links > limits.maxPageJobLinks) {
        problems.push_back({file, 0,
                            "links to " + Plural(links, "other job") + ", at most " +
                                std::to_string(limits.maxPageJobLinks)});
    }
}

PageStats MeasuredPage(const std::filesystem::path& path, const std::string& text) {
    PageStats stats;
    stats.id = path.stem().string();
    stats.file = path;
    // The two word counts differ on purpose of use: `words` includes headings and is held against
    // the limits on page length, while `proseWords` comes from MeasurePage, which leaves headings
    // and fenced text out, and belongs to the grade. The caller fills in `jobLinks`.
    stats.words = CountMarkdownWords(text);
    const auto reading = MeasurePage(text, &stats.sentences);
    stats.proseWords = reading.words;
    stats.syllables = reading.syllables;
    stats.grade = reading.grade;
    return stats;
}

void CheckPageGrade(const std::string& file, const PageStats& page, const ContentLimits& limits,
                    std::vector<Problem>& problems) {
    if (page.grade > limits.maxPageGrade) {
        problems.push_back({file, 0,
                            "reading grade " + FormatDecimal(page.grade) + ", at most " +
                                FormatLimit(limits.maxPageGrade)});
    }
}

// Words that tie a statement to a person's religion, diet, money or travel.
const std::set<std::string, std::less<>>& PrivateWords() {
    // Compared with whole lowercase words, so each form that should be caught needs its own entry.
    // The transparent comparison allows a lookup without building a string.
    static const std::set<std::string, std::less<>> words = {
        "alcohol",   "beer",     "wine",      "wines",      "liquor",     "cocktail",
        "cocktails", "meat",     "meats",     "beef",       "pork",       "bacon",
        "steak",     "steaks",   "invest",    "investing",  "investment", "investments",
        "church",    "churches", "mosque",    "temple",     "synagogue",  "pray",
        "prayer",    "prayers",  "worship",   "bible",      "sermon",     "sermons",
        "travel",    "travels",  "traveling", "travelling", "abroad",     "vacation",
        "vacations", "holiday",  "holidays",  "cruise",     "gamble",     "gambling",
        "casino",    "lottery",
    };
    return words;
}

// The problems of one statement's wording, each as a message.
std::vector<std::string> StatementWording(const std::string& text, const ContentLimits& limits) {
    std::vector<std::string> found;
    std::size_t chars = 0;
    // Counts characters and not bytes, so that an accented letter takes up one place of the limit
    // and not two.
    for (std::size_t pos = 0; pos < text.size(); ++chars) {
        (void)NextCodePoint(text, pos);
    }
    if (static_cast<int>(chars) > limits.maxStatementChars) {
        found.push_back(Plural(static_cast<long>(chars), "character") + ", at most " +
                        std::to_string(limits.maxStatementChars));
    }
    if (text.empty() || !(text.front() >= 'A' && text.front() <= 'Z')) {
        found.push_back("should start with a capital letter");
    }
    if (!text.empty() && text.back() == '.') {
        found.push_back("should not end with a full stop");
    }
    const auto words = SplitWords(text);
    if (!words.empty()) {
        // A list of words that cannot be the verb a statement should open with. Anything not
        // listed passes, so this does not prove that the first word is a verb.
        static const std::set<std::string, std::less<>> notVerbs = {
            "a", "an", "the", "i", "you", "your", "my", "we", "they", "it", "to", "how", "being"};
        if (notVerbs.contains(Lower(words.front()))) {
            found.push_back("should start with a verb, not \"" + words.front() + "\"");
        }
    }
    for (const auto& w : words) {
        const auto lower = Lower(w);
        if (lower == "and" || lower == "or" || lower == "then") {
            found.push_back("asks more than one thing (\"" + w + "\")");
            // One message is enough for the joining words. The punctuation test below is separate,
            // so a statement with both "and" and a comma gets two messages.
            break;
        }
    }
    if (const auto at = text.find_first_of(",;&/+"); at != std::string::npos) {
        found.push_back("asks more than one thing (\"" + text.substr(at, 1) + "\")");
    }
    for (const auto& w : words) {
        if (PrivateWords().contains(Lower(w))) {
            found.push_back("depends on a person's religion, diet, money or travel (\"" + w +
                            "\")");
            break;
        }
    }
    return found;
}

std::string ChanceFigure(double p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", p);
    return buffer;
}

// ---------------------------------------------------------------------------------------------
// The rules

// The job page's sections, as the title compiler knows them.
constexpr auto Sections = [] {
    // Built at compile time from JobSections, so headings and their order have one source. The
    // message in CheckSections says "seven" in words and does not follow the table's size.
    std::array<std::string_view, JobSections.size()> headings{};
    for (std::size_t i = 0; i < JobSections.size(); ++i) {
        headings[i] = JobSections[i].heading;
    }
    return headings;
}();

void CheckChecklistNumbers(const Checklist& list, const ContentLimits& limits,
                           ContentReport& report, std::vector<Problem>& problems) {
    // Works in stages that depend on each other. Groups and jobs are indexed first, then the
    // statements are counted into both, and only then can shares, reach and chances be judged.
    // Unknown or repeated ids are left out of the counts.
    const auto groupsPath = (list.dir / "groups.tsv").string();
    const auto jobsPath = (list.dir / "jobs.tsv").string();
    const auto activitiesPath = (list.dir / "activities.tsv").string();

    const auto groupCount = static_cast<int>(list.groups.size());
    if (groupCount < limits.minGroups) {
        problems.push_back(
            {groupsPath, 0,
             Plural(groupCount, "group") + ", at least " + std::to_string(limits.minGroups)});
    } else if (groupCount > limits.maxGroups) {
        problems.push_back(
            {groupsPath, 0,
             Plural(groupCount, "group") + ", at most " + std::to_string(limits.maxGroups)});
    }
    if (const auto n = static_cast<int>(list.jobs.size()); n < limits.minJobs) {
        problems.push_back(
            {jobsPath, 0, Plural(n, "job") + ", at least " + std::to_string(limits.minJobs)});
    }
    if (const auto n = static_cast<int>(list.activities.size()); n < limits.minStatements) {
        problems.push_back(
            {activitiesPath, 0,
             Plural(n, "statement") + ", at least " + std::to_string(limits.minStatements)});
    } else if (n > limits.maxStatements) {
        problems.push_back(
            {activitiesPath, 0,
             Plural(n, "statement") + ", at most " + std::to_string(limits.maxStatements)});
    }

    // A group number or topic id used twice is CheckChecklist's problem; the first one counts.
    std::map<std::int16_t, std::size_t> groupIndex;
    std::vector<const ChecklistGroup*> groups;
    for (const auto& g : list.groups) {
        // `groups` and `report.groups` grow together, so one index serves both, and `groupIndex`
        // maps a group's number to it. The later loop over the groups relies on that.
        if (groupIndex.emplace(g.number, report.groups.size()).second) {
            report.groups.push_back({g.number, g.name, 0, 0});
            groups.push_back(&g);
        }
    }
    std::map<std::string_view, int> socJobs;
    // Each code starts at zero, so an occupation group without a job still shows up in the report
    // and the lookup by `at` below cannot fail.
    for (const auto& major : SocMajorGroups) {
        socJobs.emplace(major.code, 0);
    }
    std::unordered_map<std::string, std::size_t> jobIndex;
    std::vector<const ChecklistJob*> jobs;
    for (const auto& j : list.jobs) {
        // Topics are matched in lowercase. As with the groups, `jobs` and `report.jobs` stay
        // parallel, and a repeated topic adds nothing to the totals.
        if (jobIndex.emplace(Lower(j.topic), report.jobs.size()).second) {
            report.jobs.push_back({j.topic, j.title, j.soc, 0, {}});
            jobs.push_back(&j);
            if (const auto g = groupIndex.find(j.group); g != groupIndex.end()) {
                ++report.groups[g->second].jobs;
            }
            if (j.soc.empty()) {
                problems.push_back(
                    {jobsPath, j.line,
                     "job \"" + j.topic + "\" has no major occupation group (the 4th column)"});
            } else if (const auto major = socJobs.find(j.soc); major == socJobs.end()) {
                problems.push_back({jobsPath, j.line,
                                    "\"" + j.soc +
                                        "\" is not a two-digit major occupation group (11, 13, "
                                        "..., 55)"});
            } else {
                ++major->second;
            }
        }
    }
    for (const auto& major : SocMajorGroups) {
        const int n = socJobs.at(major.code);
        report.socJobs.emplace_back(std::string(major.code), n);
        // A minimum of 0 switches this test off; the counts are put into the report either way.
        if (limits.minSocJobs > 0 && n < limits.minSocJobs) {
            problems.push_back({jobsPath, 0,
                                "major occupation group " + std::string(major.code) + " (" +
                                    std::string(major.name) + ") has " + Plural(n, "job") +
                                    ", at least " + std::to_string(limits.minSocJobs)});
        }
    }

    long linkSum = 0;
    for (const auto& a : list.activities) {
        StatementStats s;
        s.line = a.line;
        s.text = a.text;
        // Counts the topics as listed, including repeated and unknown ones. The set `reached`
        // below holds only known jobs, each once, so a topic written twice in one statement does
        // not count twice for the job.
        s.links = static_cast<int>(a.topics.size());
        s.reading = MeasureStatement(a.text);
        linkSum += s.links;
        if (!a.topics.empty()) {
            if (const auto j = jobIndex.find(Lower(a.topics.front())); j != jobIndex.end()) {
                // A statement belongs to the group of its first job. If that topic is unknown the
                // group stays as it was, and the test for neighbours below takes 0 as having none.
                s.group = jobs[j->second]->group;
                if (const auto g = groupIndex.find(s.group); g != groupIndex.end()) {
                    ++report.groups[g->second].statements;
                }
            }
        }
        std::set<std::size_t> reached;
        for (const auto& id : a.topics) {
            if (const auto j = jobIndex.find(Lower(id)); j != jobIndex.end()) {
                reached.insert(j->second);
            }
        }
        for (const auto j : reached) {
            ++report.jobs[j].statements;
        }
        if (s.links < limits.minLinks) {
            problems.push_back({activitiesPath, a.line,
                                "links " + (s.links == 0 ? "no job" : Plural(s.links, "job")) +
                                    ", at least " + std::to_string(limits.minLinks)});
        } else if (s.links > limits.maxLinks) {
            problems.push_back({activitiesPath, a.line,
                                "links " + Plural(s.links, "job") + ", at most " +
                                    std::to_string(limits.maxLinks)});
        }
        for (auto& message : StatementWording(a.text, limits)) {
            problems.push_back({activitiesPath, a.line, std::move(message)});
        }
        // People answer from top to bottom: a run from one group reads as a block.
        if (!report.statements.empty() && s.group != 0 &&
            report.statements.back().group == s.group) {
            problems.push_back({activitiesPath, a.line,
                                "the statement before it is from the same group (" +
                                    std::to_string(s.group) + ")"});
        }
        // `s` is moved from here, so nothing after this line may use it.
        report.statements.push_back(std::move(s));
    }
    if (!report.statements.empty()) {
        const double meanLinks =
            static_cast<double>(linkSum) / static_cast<double>(report.statements.size());
        if (meanLinks > limits.maxMeanLinks) {
            problems.push_back({activitiesPath, 0,
                                "the statements link " + FormatDecimal(meanLinks) +
                                    " jobs on average, at most " +
                                    FormatLimit(limits.maxMeanLinks)});
        }
    }

    const auto totalJobs = static_cast<double>(jobs.size());
    const auto totalStatements = static_cast<double>(report.statements.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const auto& g = *groups[i];
        const auto& stats = report.groups[i];
        const std::string label = "group " + std::to_string(g.number) + " \"" + g.name + "\" has ";
        if (stats.jobs < limits.minGroupJobs) {
            problems.push_back(
                {groupsPath, g.line,
                 label + (stats.jobs == 0 ? "no jobs"
                                          : Plural(stats.jobs, "job") + ", at least " +
                                                std::to_string(limits.minGroupJobs))});
        }
        if (stats.statements < limits.minGroupStatements) {
            problems.push_back({groupsPath, g.line,
                                label + Plural(stats.statements, "statement") +
                                    " whose first job is in it, at least " +
                                    std::to_string(limits.minGroupStatements)});
        }
        // With a job in this group the total number of jobs is above zero as well, so neither
        // share divides by zero.
        if (stats.jobs > 0 && totalStatements > 0) {
            const double jobShare = stats.jobs / totalJobs;
            const double statementShare = stats.statements / totalStatements;
            // Tests the ratio both ways without dividing. With a factor of 2, a group with 10% of
            // the jobs may have from 5% to 20% of the statements: 25% fails the first comparison,
            // and 4% the second, as 0.08 is less than 0.10.
            if (statementShare > jobShare * limits.maxGroupShareFactor ||
                statementShare * limits.maxGroupShareFactor < jobShare) {
                problems.push_back({groupsPath, g.line,
                                    label + FormatDecimal(100 * jobShare) + "% of the jobs but " +
                                        FormatDecimal(100 * statementShare) +
                                        "% of the statements by first job; the shares may "
                                        "differ by a factor of at most " +
                                        FormatLimit(limits.maxGroupShareFactor)});
            }
        }
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto& j = *jobs[i];
        auto& stats = report.jobs[i];
        // Needs the final count for the job, so it runs after the loop over the statements. Two
        // jobs with the same count get the same chances.
        stats.chances = RandomAnswerChances(stats.statements);
        if (stats.statements < limits.minJobStatements) {
            problems.push_back({jobsPath, j.line,
                                "job \"" + j.topic + "\" is reached by " +
                                    Plural(stats.statements, "statement") + ", at least " +
                                    std::to_string(limits.minJobStatements)});
        } else if (stats.statements > limits.maxJobStatements) {
            problems.push_back({jobsPath, j.line,
                                "job \"" + j.topic + "\" is reached by " +
                                    Plural(stats.statements, "statement") + ", at most " +
                                    std::to_string(limits.maxJobStatements)});
        }
    }
    // The same random answers should give every job about the same chance.
    const auto fairness = [&](double Chances::*figure, std::string_view what) {
        if (report.jobs.empty()) {
            return;
        }
        const auto [low, high] = std::minmax_element(
            report.jobs.begin(), report.jobs.end(), [&](const JobStats& x, const JobStats& y) {
                return x.chances.*figure < y.chances.*figure;
            });
        const double lowest = low->chances.*figure;
        const double highest = high->chances.*figure;
        // Multiplying avoids a division by a lowest chance of 0. In that case any chance above 0
        // is reported, with words in place of the ratio, and if all are 0 there is nothing to
        // report.
        if (highest > lowest * limits.maxChanceRatio) {
            const std::string times =
                lowest > 0 ? FormatDecimal(highest / lowest) + " times" : "infinitely more than";
            problems.push_back({jobsPath, 0,
                                "with random answers the best chance " + std::string(what) + ", " +
                                    ChanceFigure(highest) + " (\"" + high->topic + "\"), is " +
                                    times + " the worst, " + ChanceFigure(lowest) + " (\"" +
                                    low->topic + "\"); at most " +
                                    FormatLimit(limits.maxChanceRatio) + " times"});
        }
    };
    fairness(&Chances::capitals, "of capitals");
    fairness(&Chances::listed, "of being listed");
    if (!report.statements.empty()) {
        double sum = 0;
        for (const auto& s : report.statements) {
            sum += s.reading.grade;
        }
        // The plain average over the statements, in which a short one weighs as much as a long
        // one.
        const double mean = sum / static_cast<double>(report.statements.size());
        if (mean > limits.maxMeanGrade) {
            problems.push_back({activitiesPath, 0,
                                "the statements' mean Flesch-Kincaid grade is " +
                                    FormatDecimal(mean) + ", at most " +
                                    FormatLimit(limits.maxMeanGrade)});
        }
    }
}

// The seven sections, once each and in order, and no other heading after the title.
void CheckSections(const std::string& file, const std::vector<std::string>& lines,
                   std::vector<Problem>& problems) {
    std::array<bool, Sections.size()> seen{};
    // The highest section index met so far. It does not move back for a misplaced section, so in
    // the order 0, 2, 1, 3 only section 1 is reported, against section 2, and 3 passes.
    std::optional<std::size_t> furthest;
    for (const auto& [line, heading] : Headings(lines)) {
        if (line == 1) {
            continue;
        }
        const auto at = std::find(Sections.begin(), Sections.end(), heading.text);
        if (heading.level != 2 || at == Sections.end()) {
            problems.push_back({file, line,
                                "\"" +
                                    std::string(Trim(lines[static_cast<std::size_t>(line - 1)])) +
                                    "\" is not one of the seven sections"});
            continue;
        }
        const auto index = static_cast<std::size_t>(at - Sections.begin());
        if (seen[index]) {
            problems.push_back(
                {file, line, "the section \"## " + heading.text + "\" appears twice"});
            continue;
        }
        seen[index] = true;
        if (furthest && index < *furthest) {
            problems.push_back({file, line,
                                "\"## " + heading.text + "\" should come before \"## " +
                                    std::string(Sections[*furthest]) + "\""});
        } else {
            furthest = index;
        }
    }
    // Runs after all headings are seen, so a section that is only out of place is not also called
    // missing.
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        if (!seen[i]) {
            problems.push_back(
                {file, 0, "missing the section \"## " + std::string(Sections[i]) + "\""});
        }
    }
}

// Line 1 is "# " and the title; with `expected` empty, any title.
void CheckTitleLine(const std::string& file, const TextFile& page, const std::string& expected,
                    std::vector<Problem>& problems) {
    const auto h = page.lines.empty() ? Heading{} : ParseHeading(page.lines.front());
    if (expected.empty()) {
        // ParseHeading also accepts leading spaces and a tab after the mark, hence the extra test
        // for the exact start. The level is tested first: with no lines it is 0, and `front()` is
        // not reached.
        if (h.level != 1 || h.text.empty() || !page.lines.front().starts_with("# ")) {
            problems.push_back({file, 1, "the first line should be a \"# \" title"});
        }
    } else if (page.lines.empty() || page.lines.front() != "# " + expected) {
        problems.push_back({file, 1, "the first line should be \"# " + expected + "\""});
    }
}

void CheckJobPages(const Checklist& list, const std::filesystem::path& jobsDir,
                   const ContentLimits& limits, ContentReport& report,
                   std::vector<Problem>& problems) {
    if (!std::filesystem::is_directory(jobsDir)) {
        problems.push_back({jobsDir.string(), 0, "the folder of job pages is missing"});
        return;
    }
    const auto jobsPath = (list.dir / "jobs.tsv").string();
    // Keyed by the topic exactly as written, unlike the two lowercase sets. A page's file name
    // must therefore match its topic in case as well, while links may differ in case.
    std::map<std::string, const ChecklistJob*> jobs;
    // What a page may link to: the contents page, each job, and each group as "group-" and its
    // number.
    std::set<std::string> targets = {"contents"};
    std::set<std::string> jobTopics;
    for (const auto& j : list.jobs) {
        jobs.emplace(j.topic, &j);
        targets.insert(Lower(j.topic));
        jobTopics.insert(Lower(j.topic));
    }
    const auto facts = FactsSentence(limits);
    for (const auto& g : list.groups) {
        targets.insert("group-" + std::to_string(g.number));
    }

    // Goes through the files and not the jobs, so it finds pages without a job. The opposite case,
    // a job without a page, is left to CheckChecklist, which is given the folder of pages.
    // Subfolders are not visited, so the pages in "front" are not taken for job pages.
    for (const auto& path : MarkdownFiles(jobsDir)) {
        if (path.filename() == "README.md") {
            continue;
        }
        const auto file = path.string();
        const auto page = ReadText(path, problems);
        if (!page) {
            // ReadText has already reported the file.
            continue;
        }
        const auto id = path.stem().string();
        auto stats = MeasuredPage(path, page->text);
        const int words = stats.words;
        const auto job = jobs.find(id);
        // A page without a job is reported but still goes through the other checks; only the title
        // has nothing to be compared with.
        if (job == jobs.end()) {
            problems.push_back(
                {file, 0, "a page for \"" + id + "\", which is not a job in " + jobsPath});
        } else {
            CheckTitleLine(file, *page, job->second->title, problems);
        }
        CheckSections(file, page->lines, problems);
        if (words < limits.minPageWords) {
            problems.push_back(
                {file, 0,
                 Plural(words, "word") + ", at least " + std::to_string(limits.minPageWords)});
        } else if (words > limits.maxPageWords) {
            problems.push_back(
                {file, 0,
                 Plural(words, "word") + ", at most " + std::to_string(limits.maxPageWords)});
        }
        CheckWebAddresses(file, page->lines, problems);
        CheckTopicLinks(file, page->lines, targets, problems);
        stats.jobLinks = CountJobLinks(file, page->lines, jobTopics, Lower(id), problems);
        CheckJobLinkCount(file, stats.jobLinks, limits, problems);
        CheckPageGrade(file, stats, limits, problems);
        // Tested only if the section exists, since CheckSections reports a missing one.
        // SectionText joins lines with spaces, so the sentence may be wrapped over several lines
        // in the source.
        if (const auto more = SectionText(page->lines, Sections.back());
            more && !more->ends_with(facts)) {
            problems.push_back(
                {file, 0,
                 "\"## " + std::string(Sections.back()) + "\" should end with \"" + facts + "\""});
        }
        report.jobPages.push_back(std::move(stats));
    }
    if (!report.jobPages.empty()) {
        double sum = 0;
        for (const auto& p : report.jobPages) {
            sum += p.grade;
        }
        const double mean = sum / static_cast<double>(report.jobPages.size());
        if (mean > limits.maxMeanPageGrade) {
            problems.push_back({jobsDir.string(), 0,
                                "the job pages' mean reading grade is " + FormatDecimal(mean) +
                                    ", at most " + FormatLimit(limits.maxMeanPageGrade)});
        }
    }

    // The contents page and one page a group, before the job pages.
    const auto frontDir = jobsDir / "front";
    // A group page reads like a job page and links a few of the jobs; the contents page says
    // where and when the facts hold.
    const auto checkFront = [&](const std::filesystem::path& path, const std::string& title,
                                const std::string& missing) {
        const auto file = path.string();
        if (!std::filesystem::is_regular_file(path)) {
            problems.push_back({file, 0, missing});
            return;
        }
        const auto page = ReadText(path, problems);
        if (!page) {
            return;
        }
        auto stats = MeasuredPage(path, page->text);
        CheckTitleLine(file, *page, title, problems);
        CheckWebAddresses(file, page->lines, problems);
        CheckTopicLinks(file, page->lines, targets, problems);
        stats.jobLinks = CountJobLinks(file, page->lines, jobTopics, "", problems);
        if (title.empty()) {
            for (const auto& needed : {limits.factsCountry, limits.factsReviewed}) {
                if (page->text.find(needed) == std::string::npos) {
                    problems.push_back({file, 0,
                                        "should say that the facts describe work in " +
                                            limits.factsCountry + " and were last reviewed in " +
                                            limits.factsReviewed + " (no \"" + needed + "\")"});
                }
            }
        } else {
            CheckJobLinkCount(file, stats.jobLinks, limits, problems);
            CheckPageGrade(file, stats, limits, problems);
        }
        report.frontPages.push_back(std::move(stats));
    };
    checkFront(frontDir / "contents.md", "", "the contents page is missing");
    std::set<std::string> groupPages;
    for (const auto& g : list.groups) {
        const auto name = "group-" + std::to_string(g.number) + ".md";
        // A number used for two groups has one page, which is checked once, against the first
        // group's name.
        if (groupPages.insert(name).second) {
            checkFront(frontDir / name, g.name,
                       "the page of group " + std::to_string(g.number) + " \"" + g.name +
                           "\" is missing");
        }
    }
    for (const auto& path : MarkdownFiles(frontDir)) {
        const auto name = path.filename().string();
        // Only names that begin with "group-" are judged; other files in this folder are ignored.
        // The message shows what follows those six characters.
        if (name.starts_with("group-") && !groupPages.contains(name)) {
            problems.push_back({path.string(), 0,
                                "a page for group " + path.stem().string().substr(6) +
                                    ", which is not in groups.tsv"});
        }
    }
}

void CheckHelp(const std::filesystem::path& helpDir, ContentReport& report,
               std::vector<Problem>& problems) {
    if (!std::filesystem::is_directory(helpDir)) {
        problems.push_back({helpDir.string(), 0, "the help folder is missing"});
        return;
    }
    // All ids are collected before any topic is read, because a topic may link to one that comes
    // later in the list.
    std::vector<std::filesystem::path> topics;
    std::set<std::string> ids;
    for (const auto& path : MarkdownFiles(helpDir)) {
        const auto name = path.filename().string();
        if (name != "README.md" && name != "CONTEXTS.md") {
            topics.push_back(path);
            ids.insert(Lower(path.stem().string()));
        }
    }
    if (!ids.contains("contents")) {
        problems.push_back({helpDir.string(), 0, "no contents topic (contents.md)"});
    }

    std::map<int, std::string> contextOwner; // number -> the topic file that answers it
    for (const auto& path : topics) {
        const auto file = path.string();
        const auto topic = ReadText(path, problems);
        if (!topic) {
            continue;
        }
        std::size_t titleFrom = 0;
        std::string body = topic->text;
        constexpr std::string_view mark = "contexts:";
        if (topic->lines.empty() || !topic->lines.front().starts_with(mark)) {
            problems.push_back({file, 1,
                                "the first line should be \"contexts:\" and the topic's "
                                "context numbers"});
        } else {
            titleFrom = 1;
            // Takes the contexts line out of the text whose words are counted. If the file has no
            // line break, `find` gives the largest value and the minimum clears the whole text.
            body.erase(0, std::min(body.size(), body.find('\n')));
            const std::string_view numbers =
                Trim(std::string_view(topic->lines.front()).substr(mark.size()));
            std::set<int> own;
            std::size_t start = 0;
            // The comparison with <= lets a comma at the end yield one last, empty piece, which
            // goes through the number test like the others. A line with nothing after the mark is
            // skipped as a whole and counts as a topic without numbers.
            while (!numbers.empty() && start <= numbers.size()) {
                auto comma = numbers.find(',', start);
                if (comma == std::string_view::npos) {
                    comma = numbers.size();
                }
                const auto piece = Trim(numbers.substr(start, comma - start));
                // Moved on before the tests, because the `continue` statements below would
                // otherwise meet the same piece again.
                start = comma + 1;
                const auto number = ParseContextNumber(SplitContextItem(piece).number);
                if (!number) {
                    problems.push_back(
                        {file, 1, "\"" + std::string(piece) + "\" is not a context number"});
                    continue;
                }
                // Repeats within one line are caught here first. Without this, the second
                // occurrence would find the topic itself as the owner and say that the number is
                // also in that same file.
                if (!own.insert(*number).second) {
                    problems.push_back(
                        {file, 1, "lists context number " + std::to_string(*number) + " twice"});
                    continue;
                }
                // `emplace` keeps the first owner, so with three topics on one number the second
                // and third are both reported against the first in name order.
                const auto [owner, fresh] = contextOwner.emplace(*number, path.filename().string());
                if (!fresh) {
                    problems.push_back({file, 1,
                                        "context number " + std::to_string(*number) +
                                            " is also in " + owner->second});
                }
            }
        }
        // The title is the first line with text after the contexts line.
        std::size_t t = titleFrom;
        while (t < topic->lines.size() && Trim(topic->lines[t]).empty()) {
            ++t;
        }
        if (t == topic->lines.size()) {
            problems.push_back({file, 0, "expected a \"# \" title"});
        } else if (const auto h = ParseHeading(topic->lines[t]);
                   h.level != 1 || h.text.empty() || !topic->lines[t].starts_with("# ")) {
            problems.push_back({file, static_cast<int>(t + 1), "expected a \"# \" title"});
        }
        CheckTopicLinks(file, topic->lines, ids, problems);
        report.helpTopics.push_back({path.stem().string(), path, CountMarkdownWords(body)});
    }

    // The writers' table of context numbers: every number it lists has its topic.
    const auto contexts = helpDir / "CONTEXTS.md";
    // The table is optional; its absence is no problem. Only its lines starting with a bar are
    // read, and of these only the first cell. A cell that does not parse as a number is passed
    // over.
    if (std::filesystem::is_regular_file(contexts)) {
        if (const auto table = ReadText(contexts, problems)) {
            for (std::size_t i = 0; i < table->lines.size(); ++i) {
                const std::string_view line = Trim(table->lines[i]);
                if (!line.starts_with('|')) {
                    continue;
                }
                const auto cellEnd = line.find('|', 1);
                // For "| 12 | Pay |" the second bar is at 5, so the cell is the four characters
                // from 1 on, and trimming leaves "12".
                const auto number = ParseContextNumber(Trim(
                    line.substr(1, cellEnd == std::string_view::npos ? cellEnd : cellEnd - 1)));
                if (number && !contextOwner.contains(*number)) {
                    problems.push_back({contexts.string(), static_cast<int>(i + 1),
                                        "context number " + std::to_string(*number) +
                                            " is in no topic's contexts line"});
                }
            }
        }
    }
}

} // namespace

// The two-digit codes are the odd numbers from 11 to 55, which makes 23. The checks use this table
// both to recognise a job's code and to fix the order of the counts in the report. The codes are
// text, compared as written in the checklist.
const std::array<SocMajorGroup, 23> SocMajorGroups = {{
    {"11", "Management"},
    {"13", "Business and Financial Operations"},
    {"15", "Computer and Mathematical"},
    {"17", "Architecture and Engineering"},
    {"19", "Life, Physical, and Social Science"},
    {"21", "Community and Social Service"},
    {"23", "Legal"},
    {"25", "Educational Instruction and Library"},
    {"27", "Arts, Design, Entertainment, Sports, and Media"},
    {"29", "Healthcare Practitioners and Technical"},
    {"31", "Healthcare Support"},
    {"33", "Protective Service"},
    {"35", "Food Preparation and Serving Related"},
    {"37", "Building and Grounds Cleaning and Maintenance"},
    {"39", "Personal Care and Service"},
    {"41", "Sales and Related"},
    {"43", "Office and Administrative Support"},
    {"45", "Farming, Fishing, and Forestry"},
    {"47", "Construction and Extraction"},
    {"49", "Installation, Maintenance, and Repair"},
    {"51", "Production"},
    {"53", "Transportation and Material Moving"},
    {"55", "Military Specific"},
}};

std::string FactsSentence(const ContentLimits& limits) {
    // Job pages are compared with this text character for character, so a change of wording or of
    // either limit requires the same change at the end of each page.
    return "The facts on this page describe work in " + limits.factsCountry +
           " and were last reviewed in " + limits.factsReviewed + ".";
}

Chances RandomAnswerChances(int statements) {
    // In half points an answer is 2, 1, -2 or 0, each with chance 1/4; sum[k] is the chance
    // of a total of k - 2n. The chances are multiples of 4^-n, held exactly while the
    // numerators fit a double (up to 26 statements).
    const auto n = static_cast<std::size_t>(std::max(statements, 0));
    // With n statements the total in half points lies between -2n and 2n, which makes 4n + 1
    // places, and index 2n stands for a total of zero. With n = 0 there is one place and both
    // chances come out as 0.
    std::vector<double> sum(4 * n + 1, 0.0);
    sum[2 * n] = 1.0;
    for (std::size_t step = 0; step < n; ++step) {
        std::vector<double> next(sum.size(), 0.0);
        for (std::size_t k = 0; k < sum.size(); ++k) {
            // Also keeps the indexes in range. After s steps the filled places lie within 2s of
            // the middle, so before the last step k - 2 and k + 2 still fall inside the vector;
            // the empty places at the edges must not be processed.
            if (sum[k] == 0) {
                continue;
            }
            // For two statements, 3 of the 16 equal outcomes total more than 2 half points, so
            // `capitals` is 0.1875. Three more total exactly 2, which makes `listed` 0.375.
            const double quarter = sum[k] / 4;
            next[k + 2] += quarter;
            next[k + 1] += quarter;
            next[k - 2] += quarter;
            next[k] += quarter;
        }
        sum = std::move(next);
    }
    Chances c;
    for (std::size_t k = 0; k < sum.size(); ++k) {
        const auto half = static_cast<long>(k) - 2 * static_cast<long>(n);
        if (half > 2) {
            c.capitals += sum[k];
        }
        if (half > 1) {
            c.listed += sum[k];
        }
    }
    return c;
}

Readability MeasurePage(std::string_view markdown, int* sentences) {
    // The page is cut into blocks of prose, and sentences are counted block by block so that none
    // runs from one paragraph into the next. A blank line, a heading, a fence or a new list item
    // ends a block. Headings and fenced text do not enter the measure.
    std::vector<std::string> blocks;
    std::string current;
    const auto flush = [&] {
        if (!Trim(current).empty()) {
            blocks.push_back(current);
        }
        current.clear();
    };
    bool fenced = false;
    std::size_t start = 0;
    while (start < markdown.size()) {
        auto end = markdown.find('\n', start);
        if (end == std::string_view::npos) {
            end = markdown.size();
        }
        const std::string_view raw = markdown.substr(start, end - start);
        start = end + 1;
        if (IsFence(raw)) {
            flush();
            fenced = !fenced;
            continue;
        }
        auto line = Trim(raw);
        // The heading test gets the raw line, because the indentation it allows for is lost in the
        // trimmed one.
        if (fenced || line.empty() || ParseHeading(raw).level > 0) {
            flush();
            continue;
        }
        while (line.starts_with('>')) {
            line = Trim(line.substr(1));
        }
        // Each list item becomes a block of its own, so one without a full stop still counts as a
        // sentence and does not merge with the next into a long one.
        if (const auto text = ListItemText(line); text != std::string_view::npos) {
            flush();
            line = line.substr(text);
        }
        // Lines of one block are joined by a space, so a sentence wrapped over three lines counts
        // once. Link targets are dropped, since a reader does not see them.
        current += (current.empty() ? "" : " ") + WithoutLinkTargets(std::string(line));
    }
    flush();
    Readability r;
    int count = 0;
    for (const auto& block : blocks) {
        for (const auto& word : SplitWords(block)) {
            ++r.words;
            r.syllables += CountSyllables(word);
        }
        count += CountSentences(block);
    }
    r.grade = FleschKincaidGrade(r.words, count, r.syllables);
    // The caller may pass null when only the reading measure is wanted.
    if (sentences) {
        *sentences = count;
    }
    return r;
}

int CountSyllables(std::string_view word) {
    // Splits at hyphens and adds up the parts, so that each is judged as a word: "part-time" is 1
    // + 1. Beside a hyphen at either end the part is empty and adds 0.
    int total = 0;
    std::string part;
    for (std::size_t pos = 0; pos < word.size();) {
        const char32_t c = NextCodePoint(word, pos);
        if (IsHyphen(c)) {
            total += PartSyllables(part);
            part.clear();
        } else {
            AppendUtf8(part, c);
        }
    }
    return total + PartSyllables(part);
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    // Set by digits too, so "3" is a word. It keeps a piece made up only of hyphens or
    // apostrophes, such as a dash typed as "--", from becoming one.
    bool hasLetter = false;
    const auto flush = [&] {
        // Apostrophes and hyphens join the parts of a word, never begin or end one.
        while (!current.empty() && (current.back() == '\'' || current.back() == '-')) {
            current.pop_back();
        }
        const auto start = current.find_first_not_of("'-");
        if (hasLetter && start != std::string::npos) {
            words.push_back(current.substr(start));
        }
        current.clear();
        hasLetter = false;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        if (IsLetter(c) || IsDigit(c)) {
            // Words come out with plain ' and - whatever forms the text used. Any other character
            // ends the word, so "and/or" gives two words, as does a number written with a comma.
            AppendUtf8(current, c);
            hasLetter = true;
        } else if (IsApostrophe(c)) {
            current += '\'';
        } else if (IsHyphen(c)) {
            current += '-';
        } else {
            flush();
        }
    }
    // The text may end inside a word, which has not been stored yet.
    flush();
    return words;
}

double FleschKincaidGrade(int words, int sentences, int syllables) {
    // Without words or sentences the formula would divide by zero; such a text gets grade 0.
    if (words <= 0 || sentences <= 0) {
        return 0;
    }
    // 100 words in 10 sentences with 150 syllables give 3.9 + 17.7 - 15.59 = 6.01. The decimal
    // factors come first, so the divisions are not done in whole numbers. Very short words can
    // bring the result below zero, and it is not cut off there.
    return 0.39 * words / sentences + 11.8 * syllables / words - 15.59;
}

Readability MeasureStatement(std::string_view text) {
    Readability r;
    for (const auto& word : SplitWords(text)) {
        ++r.words;
        r.syllables += CountSyllables(word);
    }
    // A statement is taken as one sentence whatever its punctuation. "Fix cars" has 2 words and 2
    // syllables and gives 0.78 + 11.8 - 15.59 = -3.01, so negative grades enter the mean as they
    // are.
    r.grade = FleschKincaidGrade(r.words, 1, r.syllables);
    return r;
}

int CountMarkdownWords(std::string_view markdown) {
    int words = 0;
    std::size_t start = 0;
    while (start < markdown.size()) {
        auto end = markdown.find('\n', start);
        if (end == std::string_view::npos) {
            end = markdown.size();
        }
        std::string line(Trim(markdown.substr(start, end - start)));
        start = end + 1;
        // Only the fence lines themselves are skipped; the lines between them are counted, which
        // MeasurePage does not do.
        if (IsFence(line)) {
            continue;
        }
        // Heading, quote and list marks; a number that opens a list item is not a word.
        std::size_t i = line.find_first_not_of("#> ");
        // A line that holds nothing but marks is emptied and adds no words.
        i = i == std::string::npos ? line.size() : i;
        if (i < line.size() && (line[i] == '-' || line[i] == '*' || line[i] == '+') &&
            i + 1 < line.size() && line[i + 1] == ' ') {
            i += 2;
        } else {
            // The number is dropped only when a point or parenthesis and a space follow it. "10)
            // Ask first" counts 2 words, while "10 people ask" counts 3.
            auto d = i;
            while (d < line.size() && line[d] >= '0' && line[d] <= '9') {
                ++d;
            }
            if (d > i && d + 1 < line.size() && (line[d] == '.' || line[d] == ')') &&
                line[d + 1] == ' ') {
                i = d + 2;
            }
        }
        line.erase(0, i);
        words += static_cast<int>(SplitWords(WithoutLinkTargets(line)).size());
    }
    return words;
}

ContentReport CheckContentTree(const std::filesystem::path& dir, const ContentLimits& limits,
                               std::vector<Problem>& problems) {
    ContentReport report;
    report.dir = dir;
    report.limits = limits;
    // The checklist is loaded once and shared by the checks that follow. No stage stops the next:
    // problems collect in the caller's list in the order of the calls, and the report is filled as
    // far as the content allows. It is returned even when there are problems, so the caller must
    // look at `problems` to judge the result.
    const auto list = LoadChecklist(dir / "checklist", problems);
    CheckOptions options;
    // With the folder set, CheckChecklist also demands a page for each job, which completes the
    // check by files in CheckJobPages.
    options.pagesDir = dir / "jobs";
    CheckChecklist(list, options, problems);
    CheckChecklistNumbers(list, limits, report, problems);
    CheckJobPages(list, dir / "jobs", limits, report, problems);
    CheckHelp(dir / "help", report, problems);
    return report;
}

} // namespace tessaline::tool
