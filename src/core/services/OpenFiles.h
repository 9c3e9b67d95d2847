// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files the program has open at this moment, so that a fatal error can close every one of
// them (and remove a half-written temporary) before the program ends.

#include <string>

namespace tessaline::OpenFiles {

void Add(int fd);
void Remove(int fd);
void AddTemporary(const std::string& path);
void RemoveTemporary(const std::string& path);

// Closes every registered file and deletes every registered temporary.
void CloseAll();

// For tests: how many files are registered.
int Count();

} // namespace tessaline::OpenFiles
