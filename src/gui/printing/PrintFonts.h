// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts printouts are measured and drawn in. A printout must take the same room on every
// machine, so "Arial" is always Liberation Sans (metric-compatible, shipped with the package),
// loaded from its file whatever the system's font configuration would pick; a few families
// known to be installed fill in the characters the main family lacks. Nothing here inherits
// from the application's font or style.

#include "core/printing/PrintModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tessaline {

// Where the metric-compatible Arial is looked for: four styles a folder, regular first.
QStringList ArialStandInFiles();

// The concrete family a printout face is drawn in; "Arial" becomes Liberation Sans when it is
// installed. Loaded once per run.
QString PrintFamily(const std::string& face);

// Whether "Arial" resolved to the metric-compatible family; false means the printout falls back
// to whatever the system offers and may take a different number of pages.
bool HasArialStandIn();

// Installed families tried, in order, for characters the main family cannot show.
QStringList FallbackFamilies();

// The QFont a printing-model font is measured and drawn in, with every property set, so that
// neither the application font nor a painter's font can change it.
QFont ResolvedPrintFont(const PrintFont& font);

} // namespace tessaline
