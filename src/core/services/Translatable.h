// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks an English text that the windows show translated. The core keeps and passes on the
// English; the window layer looks it up in the translation under `context`, and the translation
// tools find it by this mark.

#define TESSALINE_TRANSLATABLE(context, text) text
