// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/PrintFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QtGlobal>

namespace tessaline {

namespace {

constexpr const char* StandInFamily = "Liberation Sans";
constexpr qsizetype StylesPerFolder = 4;

struct StandIn {
    QString family; // empty when no file could be loaded
};

const StandIn& ArialStandIn() {
    static const StandIn standIn = [] {
        StandIn s;
        // One folder only: two releases of the family under one name would leave the choice
        // between them to chance.
        const QStringList files = ArialStandInFiles();
        for (qsizetype folder = 0; folder < files.size() && s.family.isEmpty();
             folder += StylesPerFolder) {
            if (!QFile::exists(files[folder])) {
                continue;
            }
            for (qsizetype i = folder; i < folder + StylesPerFolder; ++i) {
                const int id = QFontDatabase::addApplicationFont(files[i]);
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (s.family.isEmpty() && !families.isEmpty()) {
                    s.family = families.front();
                }
            }
        }
        if (s.family.isEmpty()) {
            qWarning("Tessaline: Liberation Sans (fonts-liberation2) is not installed; printouts "
                     "use the system's Arial, and may take a different number of pages");
        }
        return s;
    }();
    return standIn;
}

} // namespace

// Each folder's regular face first, then its other styles.
QStringList ArialStandInFiles() {
    QStringList files;
    for (const char* folder :
         {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
        for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"}) {
            files << QString::fromLatin1(folder) + "LiberationSans-" + style + ".ttf";
        }
    }
    return files;
}

bool HasArialStandIn() {
    return !ArialStandIn().family.isEmpty();
}

QString PrintFamily(const std::string& face) {
    const QString asked = QString::fromStdString(face);
    if (asked.compare("Arial", Qt::CaseInsensitive) == 0 ||
        asked.compare(StandInFamily, Qt::CaseInsensitive) == 0) {
        const QString& family = ArialStandIn().family;
        return family.isEmpty() ? asked : family;
    }
    return asked;
}

QStringList FallbackFamilies() {
    static const QStringList fallbacks = [] {
        QStringList found;
        const QStringList installed = QFontDatabase::families();
        for (const char* family :
             {"DejaVu Sans", "Noto Sans", "Noto Sans CJK SC", "Noto Sans CJK JP",
              "Noto Sans CJK KR", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Droid Sans Fallback",
              "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Devanagari"}) {
            if (installed.contains(QString::fromLatin1(family))) {
                found << QString::fromLatin1(family);
            }
        }
        return found;
    }();
    return fallbacks;
}

QFont ResolvedPrintFont(const PrintFont& font) {
    const QString family = PrintFamily(font.Face);
    QFont f(family);
    f.setFamilies(QStringList{family} + FallbackFamilies());
    f.setPointSizeF(font.Size);
    f.setWeight(font.Bold ? QFont::Bold : QFont::Normal);
    f.setStyle(QFont::StyleNormal);
    f.setUnderline(font.Underline);
    f.setOverline(false);
    f.setStrikeOut(false);
    f.setFixedPitch(false);
    f.setStretch(QFont::Unstretched);
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    f.setWordSpacing(0);
    f.setCapitalization(QFont::MixedCase);
    f.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    // Widths measured are the widths drawn: no hinting towards a screen's pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Widths are the advance widths alone, which the metric-compatible families share with
    // Arial; their kerning pairs differ from one release to the next.
    f.setKerning(false);
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
}

} // namespace tessaline
