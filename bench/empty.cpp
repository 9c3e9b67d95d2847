// SPDX-License-Identifier: GPL-3.0-or-later
// An empty C++ program: the floor a command-line program's start cannot go below.

int main() {
    return 0;
}
