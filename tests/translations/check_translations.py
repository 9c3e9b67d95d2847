#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a translation source is stale or unfinished.

Usage: check_translations.py CMAKE UPDATE_SCRIPT LUPDATE LRELEASE SOURCE_DIR TS...

Stale: lupdate run over a scratch copy changes it, so a text was added to the code, changed or
removed without the .ts following. Unfinished: lrelease counts an unfinished or untranslated entry.
Each translation must also keep what the program relies on: the same %1 markers, one access key
where the English has one, the two spaces after full stops, the outer blanks, and a file filter's
patterns.
"""
import difflib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def accelerators(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_in(ts):
    found = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            node = message.find("translation")
            text = (node.text if node is not None else None) or ""
            where = f"{name}: {source!r}"
            if node is None or node.get("type") or not text:
                found.append(f"{where} is not translated")
                continue
            checks = [
                (sorted(re.findall(r"%\d", source)), sorted(re.findall(r"%\d", text)),
                 "its %N markers"),
                (accelerators(source), accelerators(text), "its access key"),
                (source.count(".  "), text.count(".  "), "its two spaces after full stops"),
                (len(source) - len(source.rstrip()), len(text) - len(text.rstrip()),
                 "its trailing blanks"),
                (source.split("|")[1:], text.split("|")[1:], "its file patterns"),
            ]
            for want, got, what in checks:
                if want != got:
                    found.append(f"{where} changes {what}: {text!r}")
    return found


def main():
    cmake, update, lupdate, lrelease, source_dir, *ts_files = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for ts in map(Path, ts_files):
            copy = Path(scratch) / ts.name
            shutil.copyfile(ts, copy)
            subprocess.run([cmake, f"-DLUPDATE={lupdate}", f"-DSOURCE_DIR={source_dir}",
                            f"-DTS_FILES={copy}", "-P", update], check=True)
            before = ts.read_text(encoding="utf-8").splitlines()
            after = copy.read_text(encoding="utf-8").splitlines()
            if before != after:
                diff = "\n".join(list(difflib.unified_diff(before, after, str(ts), "lupdate",
                                                           lineterm=""))[:60])
                failures.append(f"{ts.name} is stale; run `cmake --build <build> --target "
                                f"update_translations` and translate the new texts:\n{diff}")
            release = subprocess.run([lrelease, str(ts), "-qm", str(copy.with_suffix(".qm"))],
                                     capture_output=True, text=True, check=True)
            report = release.stdout + release.stderr
            if not re.search(r"\(\d+ finished and 0 unfinished\)", report) or "Ignored" in report:
                failures.append(f"lrelease reports unfinished entries in {ts.name}:\n{report}")
            failures += [f"{ts.name}: {p}" for p in problems_in(ts)]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
