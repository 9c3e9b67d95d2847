#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in one of its first three lines, so a new file cannot
# arrive without it: C++, shell, Python, CMake, the desktop and metadata files, manual pages.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

missing=()
while IFS= read -r -d '' file; do
    head -n3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || missing+=("$file")
done < <(find CMakeLists.txt src tools tests bench packaging scripts docs -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name 'CMakeLists.txt' \
    -o -name '*.cmake' -o -name '*.desktop' -o -name '*.xml' -o -name '*.xml.in' \
    -o -name '*.[1-8]' \) -not -path 'tests/fuzz/corpus/*' -print0)

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "No SPDX-License-Identifier: GPL-3.0-or-later line in the head of:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
