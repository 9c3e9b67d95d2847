// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How deep a topic's markup may nest. Laying out thousands of nested lists takes a text view
// many seconds, so the title compiler refuses deeper Markdown and the title engine flattens
// deeper HTML before any view receives it.

#include <string>
#include <string_view>

namespace tessaline {

// Elements inside elements, the outermost counting 1; the topics written for the program nest
// a handful deep.
inline constexpr int MaxMarkupDepth = 40;

// The HTML with every element deeper than maxDepth left out and its text kept where it stood.
// Void elements (br, img, ...) and self-closed ones open no level; comments and declarations
// pass as they are. Returns the text unchanged when nothing nests that deep.
std::string FlattenDeepHtml(std::string_view html, int maxDepth = MaxMarkupDepth);

} // namespace tessaline
