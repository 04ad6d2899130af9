#!/usr/bin/env python3
"""Fails on a text of the program that wraps other than the one way.

A label wraps through vornWrapAtWords (kit/UI/VornTextStyle.cpp), which gives it the word marks of VornWordWraps, so
its lines break between words in every script; one that only turns wrapping on breaks Korean between any two
syllables and Thai inside its words. So outside that helper no source of the program turns a label's wrapping on
(set_wrap(true), gtk_label_set_wrap, its wrap property), and a Pango layout wraps only in a file that marks its words
with VornWordWraps. libadwaita's own dialog labels get the marks from VornMessageDialogWordWraps. Tests and
benchmarks may wrap as they like. Usage: wrap-check.py [source root]
"""
import re
import sys

from source_tree import run, sources

FOLDERS = ("kit/", "core/", "app/", "platform/", "cli/")
SUFFIXES = (".cpp", ".hpp", ".h", ".cc", ".ui")
THE_ONE_WAY = "kit/UI/VornTextStyle.cpp"
WORD_MARKS = '#include "kit/UI/VornWordWraps.hpp"'
LABEL_WRAP = re.compile(r"\bset_wrap\s*\(\s*(true|TRUE|1)\s*\)|\bgtk_label_set_wrap\s*\(|\bproperty_wrap\s*\(|"
                        r'"wrap"\s*,\s*(true|TRUE|1)\b|name="wrap"')
LAYOUT_WRAP = re.compile(r"\bpango_layout_set_wrap\s*\(|\bset_wrap\s*\(\s*Pango::WrapMode")


def check(root):
    problems = []
    for path in sources(root, SUFFIXES):
        if not path.startswith(FOLDERS) or path == THE_ONE_WAY:
            continue
        text = (root / path).read_text(errors="replace")
        marks_words = WORD_MARKS in text
        for number, line in enumerate(text.splitlines(), 1):
            code = line.split("//", 1)[0]
            if LABEL_WRAP.search(code):
                problems.append(f"{path}:{number}: a label wraps without its word marks; wrap it with "
                                f"vornWrapAtWords (kit/UI/VornTextStyle.hpp)")
            elif LAYOUT_WRAP.search(code) and not marks_words:
                problems.append(f"{path}:{number}: a layout wraps without word marks; give it "
                                f"VornWordWraps::attributes of its text")
    return problems


if __name__ == "__main__":
    sys.exit(run(check, "{} wrapping problem(s)", "Every wrapping text breaks between words"))
