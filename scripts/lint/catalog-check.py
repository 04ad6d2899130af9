#!/usr/bin/env python3
"""Checks that the language catalogs hold exactly the texts the code shows.

Each catalog (resources/localization/<raw value>.json) must translate every text and template that
scripts/extract-texts finds, keep each translation's placeholders, hold nothing the code no longer uses, and say
whether its language reads right to left. pt-PT and zh-Hant hold only what differs from pt-BR and zh-Hans, which
the lookup falls back to.

    scripts/lint/catalog-check.py [source root]
"""
import importlib.machinery
import importlib.util
import json
import re
import sys
from pathlib import Path

CODE_LANGUAGES = {"en", "tr"}
RIGHT_TO_LEFT = {"ar", "fa", "he"}
FALLBACK_PARENT = {"pt-PT": "pt-BR", "zh-Hant": "zh-Hans"}
PLACEHOLDER = re.compile(r"\{(\d+)\}")
LANGUAGE_ROW = re.compile(r'\{\s*"([A-Za-z-]+)"\s*,\s*"[^"]*"\s*,\s*"[^"]*"\s*\}')


def load_extractor():
    path = Path(__file__).resolve().parents[1] / "extract-texts"
    loader = importlib.machinery.SourceFileLoader("extract_texts", str(path))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


def languages(root):
    """The raw values of the interface languages, read from the language table."""
    source = (Path(root) / "kit" / "Localization" / "VornLanguage.cpp").read_text(encoding="utf-8")
    table = source[source.index("languageTable") :]
    return LANGUAGE_ROW.findall(table[: table.index("}};")])


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text)))


def is_template(text):
    return bool(PLACEHOLDER.search(text))


def template_problem(text):
    """Why the lookup could never apply this English template, or None (its rules: {0}, {1}, … in increasing
    order, at least two characters of literal text, and at least two before the first or after the last
    placeholder, by which the lookup files it)."""
    numbers = [int(n) for n in PLACEHOLDER.findall(text)]
    if numbers != list(range(len(numbers))):
        return "its placeholders are not {0}, {1}, … in order, each once"
    if len(PLACEHOLDER.sub("", text)) < 2:
        return "it has fewer than two characters of text around its placeholders"
    literals = PLACEHOLDER.split(text)
    if len(literals[0]) < 2 and len(literals[-1]) < 2:
        return "it neither begins nor ends with two characters of text"
    return None


def read_catalog(path):
    """([(section, key, translation)], isRTL, code) of a catalog, or a problem text."""
    try:
        pack = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        return f"cannot be read: {error}"
    if not isinstance(pack, dict):
        return "is not a JSON object"
    entries = []
    for section in ("strings", "templates"):
        members = pack.get(section, {})
        if not isinstance(members, dict) or not all(isinstance(v, str) for v in members.values()):
            return f'"{section}" is not an object of texts'
        entries.extend((section, key, value) for key, value in members.items())
    return entries, pack.get("isRTL"), pack.get("code")


def check(root):
    """Every problem found, as lines of text."""
    root = Path(root)
    texts = set(load_extractor().Extractor(root).run())
    problems = [f"the text {t!r} cannot be translated: {why}" for t in sorted(texts) if (why := template_problem(t) if is_template(t) else None)]
    folder = root / "resources" / "localization"
    catalogs = {}
    for code in languages(root):
        if code in CODE_LANGUAGES:
            continue
        path = folder / f"{code}.json"
        if not path.is_file():
            problems.append(f"{code}: no catalog {path.relative_to(root)}")
            continue
        read = read_catalog(path)
        if isinstance(read, str):
            problems.append(f"{code}: {path.name} {read}")
            continue
        entries, rtl, declared = read
        # A template under "strings" is never applied, nor a text under "templates" looked up.
        catalogs[code] = {k: v for s, k, v in entries if v and (s == "templates") == is_template(k)}
        if declared != code:
            problems.append(f'{code}: "code" is {declared!r}')
        if rtl is not (code in RIGHT_TO_LEFT):
            problems.append(f'{code}: "isRTL" must be {str(code in RIGHT_TO_LEFT).lower()}')
        for section, key, value in sorted(entries, key=lambda e: e[1]):
            if key not in texts:
                problems.append(f"{code}: {key!r} is no longer used by the code")
            elif (section == "templates") != is_template(key):
                wanted = "templates" if is_template(key) else "strings"
                problems.append(f'{code}: {key!r} belongs in "{wanted}"')
            elif value and placeholders(value) != placeholders(key):
                problems.append(f"{code}: the translation of {key!r} has the placeholders {placeholders(value)}")
    for code, translations in catalogs.items():
        parent = catalogs.get(FALLBACK_PARENT.get(code), {})
        for key in sorted(texts):
            own = translations.get(key)
            if not own and not parent.get(key):
                problems.append(f"{code}: no translation of {key!r}")
            elif own and parent.get(key) == own:
                problems.append(f"{code}: {key!r} repeats {FALLBACK_PARENT[code]}, which it falls back to")
    return problems


def main(argv):
    root = Path(argv[0]) if argv else Path(__file__).resolve().parents[2]
    problems = check(root)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} catalog problem(s); scripts/extract-texts lists the texts the code shows")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
