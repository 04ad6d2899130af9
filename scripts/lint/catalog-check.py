#!/usr/bin/python3
"""Checks that the language catalogs hold exactly the texts the code shows.

Each catalog (resources/localization/<raw value>.json) must translate every text and template that
scripts/extract-texts finds, keep each translation's placeholders, hold nothing the code no longer uses, and say
whether its language reads right to left. pt-PT and zh-Hant hold only what differs from pt-BR and zh-Hans, which
the lookup falls back to; zh-Hant holds every text whose zh-Hans translation writes a simplified character, since
the fallback would show it to a reader of traditional characters.

A template's translation may choose forms by a count in ICU MessageFormat ("{0, plural, one {# file} other
{# files}}") where the code passes the text with its counts (vornCountText), never where it fills the text in
first. ICU (Debian's python3-icu, hence the system interpreter) must read it, each plural argument must give
every form the language's whole numbers below a million take (above, ICU falls back to "other") and no form
that only fractions take, and every form must keep the English text's placeholders.

Numbers follow one rule per language: Persian writes its own digits (0 to 9 stay only inside a Latin-script
name or address: "Office 365", "x86_64", "127.0.0.1"), every other language 0 to 9. A right-to-left translation
never joins two values with a slash: each value is isolated, and "{0}/{1}" would read backwards; it says "of".
Persian separates parts with its comma, not a middle dot, which reads as its zero ("۱۰۰ ·" as "۱۰۰۰").

A catalog keeps its register and its words throughout: HOUSE_WORDS names, by language, the forms it does not write
and the ones it writes instead (Persian filters with «پالایه», Hebrew asks in the impersonal form, never in the
plural imperative).

English's texts are the code's own; its catalog (en.json, which may be absent) holds only the forms a text that
counts takes by its count ("{0, plural, one {# file} other {# files}}" for "{0} file(s)"), so English never shows
"2 file(s)".

A translation holds no character that only steers the layout: a word joiner, a zero-width space, a soft hyphen or a
byte-order mark. Where a line may break is the wrapping labels' business (VornWordWraps); such a character in the
text would stay in every search, comparison and copy of it ("ความ⁠เป็น" is not found by typing "ความเป็น").

A text that half of the catalogs or more leave as the English was left untranslated, unless KEPT_AS_WRITTEN names it:
a product's own name, or a term or unit most languages take over as it is.

    scripts/lint/catalog-check.py [source root]
"""
import functools
import importlib.machinery
import importlib.util
import json
import re
import sys
from itertools import product
from pathlib import Path

import icu

CODE_LANGUAGES = {"en", "tr"}
RIGHT_TO_LEFT = {"ar", "fa", "he"}
FALLBACK_PARENT = {"pt-PT": "pt-BR", "zh-Hant": "zh-Hans"}
PLACEHOLDER = re.compile(r"\{(\d+)\}")
LANGUAGE_ROW = re.compile(r'\{\s*"([A-Za-z-]+)"\s*,\s*"[^"]*"\s*,\s*"[^"]*"\s*\}')
PLURAL_ARGUMENT = re.compile(r"\{\s*\d+\s*,\s*plural\s*,")
PLURAL_HEAD = re.compile(r"\{\s*(\d+)\s*,\s*plural\s*,")
SELECTOR = re.compile(r"\s*(=\d+|[a-z]+)\s*\{")
PERSIAN_DIGITS = "۰۱۲۳۴۵۶۷۸۹"
EASTERN_DIGITS = re.compile("[٠-٩۰-۹]")
# Figures that belong to a Latin-script name or address: touching a letter ("x86_64"), joined to other
# figures by a dot, colon or slash ("127.0.0.1:47892", "5.0"), or after a Latin word ("Office 365").
LATIN_FIGURES = re.compile(r"(?<![A-Za-z_0-9.:/])(?<![A-Za-z] )[0-9]+(?![0-9A-Za-z_]|[.:/][0-9])")
VALUES_BY_SLASH = re.compile(r"[}#]\s*/\s*[{#]")
SYNTAX_NUMBERS = re.compile(r"\{\s*\d+|=\d+\s*\{")
# Whole numbers below a million: CLDR's rules for them look at the last two or three digits and, for
# thousands, at the rest.
COUNTS = [*range(1000), *range(1000, 1_000_000, 1000)]
# By language, the words a catalog does not write, each with what it writes instead. A Hebrew word matches whole
# (after "ו", and), a Persian one also as the stem of a longer one ("فیلترها").
# Hebrew writes most plural imperatives as it writes the past's "they …" ("חזרו", returned), so only those an
# interface's text never means as the past are named.
HEBREW_PLURAL_IMPERATIVES = ("נסו", "נקו", "בחרו", "לחצו", "הזינו", "התקינו", "הפעילו", "הדביקו", "שימו")
HOUSE_WORDS = {
    "fa": {"فیلتر": "«پالایه» or «پالایش»", "جست‌وجو": "«جستجو»", "برگزینید": "«انتخاب کنید»"},
    "he": {word: "the impersonal form (נא ל…, יש ל…, אפשר ל…)" for word in HEBREW_PLURAL_IMPERATIVES},
}
HEBREW_LETTER = "\u05d0-\u05ea"
LAYOUT_MARKS = {"\u2060": "a word joiner", "\u200b": "a zero-width space", "\u00ad": "a soft hyphen",
                "\ufeff": "a byte-order mark"}

# Texts most languages write as the English does, by design.
KEPT_AS_WRITTEN = {
    "AI": "the short name of the assistant's button, a term most languages take over",
    "OK": "a button's word most languages take over",
    "Premium": "a price tier's name",
    "URL": "a term",
    "you@example.com": "an example address",
    "{0}+ GB RAM": "units",
    "warning": "a state word of the activity tiles (kit/System/VornLiveActivityTile.hpp) that the extraction reads as "
    "a text; it is shown nowhere",
}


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


def is_plural(text):
    return bool(PLURAL_ARGUMENT.search(text))


def parse_message(text, start=0, in_plural=False):
    """(parts, end) of a MessageFormat message up to its closing brace: ("text", s), ("value", n) or
    ("plural", n, [(selector, parts)]), read with ICU's apostrophe rules."""
    parts, i = [], start
    while i < len(text):
        c = text[i]
        if c == "'":
            if text[i + 1 : i + 2] == "'":
                parts.append(("text", "'"))
                i += 2
            elif i + 1 < len(text) and (text[i + 1] in "{}|" or (in_plural and text[i + 1] == "#")):
                close = text.find("'", i + 1)
                close = len(text) if close < 0 else close
                parts.append(("text", text[i + 1 : close]))
                i = close + 1
            else:
                parts.append(("text", c))
                i += 1
        elif c == "}":
            return parts, i
        elif c == "{":
            head = PLURAL_HEAD.match(text, i)
            if head:
                branches, i = [], head.end()
                while (selector := SELECTOR.match(text, i)) is not None:
                    branch, i = parse_message(text, selector.end(), True)
                    branches.append((selector.group(1), branch))
                    i += 1
                parts.append(("plural", head.group(1), branches))
                i = text.index("}", i) + 1
            else:
                close = text.index("}", i)
                parts.append(("value", text[i + 1 : close].strip()))
                i = close + 1
        else:
            parts.append(("text", c))
            i += 1
    return parts, i


def variants(parts):
    """The placeholder sets of every way the message's plural arguments can choose a form."""
    choices = []
    for part in parts:
        if part[0] == "value":
            choices.append([{part[1]}])
        elif part[0] == "plural":
            choices.append([{part[1]} | v for _, branch in part[2] for v in variants(branch)])
    return [set().union(*combination) for combination in product(*choices)] or [set()]


def plural_arguments(parts):
    for part in parts:
        if part[0] == "plural":
            yield part
            for _, branch in part[2]:
                yield from plural_arguments(branch)


@functools.cache
def whole_number_forms(code):
    rules = icu.PluralRules.forLocale(icu.Locale.forLanguageTag(code))
    return {rules.select(n) for n in COUNTS} | {"other"}


def plural_problems(code, key, value):
    """What is wrong with a translation that chooses forms by a count, as texts."""
    locale = icu.Locale.forLanguageTag(code)
    try:
        icu.MessageFormat(value, locale)
        parts, _ = parse_message(value)
    except (icu.ICUError, ValueError) as error:
        return [f"{code}: the translation of {key!r} is no valid MessageFormat: {error}"]
    taken = whole_number_forms(code)
    problems = []
    for _, number, branches in plural_arguments(parts):
        selectors = {selector for selector, _ in branches}
        if missing := sorted(taken - selectors):
            problems.append(f"{code}: the translation of {key!r} lacks the plural forms {missing} of {{{number}}}")
        if unused := sorted(s for s in selectors - taken if not s.startswith("=")):
            problems.append(f"{code}: the translation of {key!r} has plural forms no whole number takes: {unused}")
    wanted = set(placeholders(key))
    for found in variants(parts):
        if found != wanted:
            problems.append(f"{code}: a form of the translation of {key!r} has the placeholders {sorted(found)}")
            break
    return problems


def number_problem(code, key, value):
    """Why a translation writes its numbers against its language's rule, or None."""
    text = SYNTAX_NUMBERS.sub("", value)
    if code in RIGHT_TO_LEFT and VALUES_BY_SLASH.search(value):
        return f"{code}: the translation of {key!r} joins two values with a slash, which reads backwards from the right"
    if code == "fa":
        if LATIN_FIGURES.search(text):
            return f"{code}: the translation of {key!r} writes a number in 0 to 9, not in {PERSIAN_DIGITS}"
        if "·" in value:
            return f"{code}: the translation of {key!r} separates with a middle dot, which reads as the zero ۰; use «، »"
    elif EASTERN_DIGITS.search(text):
        return f"{code}: the translation of {key!r} writes a number in digits other than 0 to 9"
    return None


def layout_mark_problem(code, key, value):
    """Why a translation carries a character only for its layout, or None."""
    for mark, name in LAYOUT_MARKS.items():
        if mark in value:
            return f"{code}: the translation of {key!r} holds {name} (U+{ord(mark):04X}), which searches would see"
    return None


def house_word_problem(code, key, value):
    """Why a translation leaves its catalog's words or register, or None."""
    for word, instead in HOUSE_WORDS.get(code, {}).items():
        if code == "he":
            found = re.search(f"(?<![{HEBREW_LETTER}])ו?{word}(?![{HEBREW_LETTER}])", value)
        else:
            found = word in value
        if found:
            return f"{code}: the translation of {key!r} writes «{word}»; the catalog writes {instead}"
    return None


@functools.cache
def simplified_to_traditional():
    return icu.Transliterator.createInstance("Hans-Hant")


def writes_simplified(text):
    return simplified_to_traditional().transliterate(text) != text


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


def english_problems(path, texts, counted):
    """What is wrong with English's catalog, which only chooses the forms of texts that count."""
    read = read_catalog(path)
    if isinstance(read, str):
        return [f"en: {path.name} {read}"]
    entries, rtl, declared = read
    problems = [f'en: "code" is {declared!r}'] if declared != "en" else []
    if rtl is not False:
        problems.append('en: "isRTL" must be false')
    for section, key, value in entries:
        if key not in texts:
            problems.append(f"en: {key!r} is no longer used by the code")
        elif section != "templates" or key not in counted or not is_plural(value):
            problems.append(f"en: {key!r} is no text that counts given its plural forms; English keeps the code's text")
        else:
            problems.extend(plural_problems("en", key, value))
    return problems


def check(root):
    """Every problem found, as lines of text."""
    root = Path(root)
    extractor = load_extractor().Extractor(root)
    texts = set(extractor.run())
    counted = extractor.counted()
    problems = [f"the text {t!r} cannot be translated: {why}" for t in sorted(texts) if (why := template_problem(t) if is_template(t) else None)]
    folder = root / "resources" / "localization"
    if (folder / "en.json").exists():
        problems.extend(english_problems(folder / "en.json", texts, counted))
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
            elif value and section == "templates" and is_plural(value):
                if key in counted:
                    problems.extend(plural_problems(code, key, value))
                else:
                    problems.append(
                        f"{code}: the translation of {key!r} chooses plural forms, but the code fills the text in "
                        "before the lookup; pass its counts to vornCountText"
                    )
            elif value and placeholders(value) != placeholders(key):
                problems.append(f"{code}: the translation of {key!r} has the placeholders {placeholders(value)}")
            if value and key in texts and (why := number_problem(code, key, value)):
                problems.append(why)
            if value and key in texts and (why := house_word_problem(code, key, value)):
                problems.append(why)
            if value and (why := layout_mark_problem(code, key, value)):
                problems.append(why)
    own_catalogs = [t for code, t in catalogs.items() if code not in FALLBACK_PARENT]
    for key in sorted(texts):
        kept = sum(1 for t in own_catalogs if t.get(key) == key)
        if own_catalogs and 2 * kept >= len(own_catalogs) and key not in KEPT_AS_WRITTEN:
            problems.append(
                f"{key!r} is left in English in {kept} of {len(own_catalogs)} catalogs; translate it, or name it in "
                "KEPT_AS_WRITTEN if every language keeps it by design"
            )
    for code, translations in catalogs.items():
        parent = catalogs.get(FALLBACK_PARENT.get(code), {})
        for key in sorted(texts):
            own = translations.get(key)
            if not own and not parent.get(key):
                problems.append(f"{code}: no translation of {key!r}")
            elif own and parent.get(key) == own:
                problems.append(f"{code}: {key!r} repeats {FALLBACK_PARENT[code]}, which it falls back to")
            elif not own and code == "zh-Hant" and writes_simplified(parent.get(key, "")):
                problems.append(f"{code}: no translation of {key!r}; zh-Hans's writes simplified characters")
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
