#!/usr/bin/python3
"""The text extractor and the catalog check on a small source tree: which calls count as texts, how inserted
values become placeholders, and what the check rejects in a catalog."""
import importlib.machinery
import importlib.util
import json
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def load(name, path):
    loader = importlib.machinery.SourceFileLoader(name, str(path))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(name, loader))
    loader.exec_module(module)
    return module


extract = load("extract_texts", ROOT / "scripts" / "extract-texts")
catalog_check = load("catalog_check", ROOT / "scripts" / "lint" / "catalog-check.py")

SOURCES = {
    "kit/Localization/VornLanguage.cpp": """
struct LanguageInfo { std::string_view rawValue, nativeName, englishName; };
constexpr std::array<LanguageInfo, 10> languageTable{{
    {"ar", "\u0627", "Arabic"}, {"de", "Deutsch", "German"}, {"en", "English", "English"}, {"fa", "\u0641", "Persian"},
    {"he", "\u05e2", "Hebrew"},
    {"pt-BR", "Portugu\u00eas", "Portuguese (Brazil)"}, {"pt-PT", "Portugu\u00eas", "Portuguese (Portugal)"},
    {"tr", "T\u00fcrk\u00e7e", "Turkish"}, {"zh-Hans", "\u7b80", "Chinese (Simplified)"},
    {"zh-Hant", "\u7e41", "Chinese (Traditional)"},
}};
""",
    "app/Views/Pane.cpp": """
#include "app/Views/Pane.hpp"
std::string Pane::text(const char* english, const char* turkish) const { return vornText(english, turkish, language_); }
std::string Pane::counted(const char* english, const char* turkish, std::initializer_list<VornCount> counts) const {
    return vornCountText(english, turkish, counts, language_);
}
void Pane::build() {
    fresh_.set_text(counted("{0} of {1} new", "{1} i\u00e7inde {0} yeni", {n, total}));
    title_.set_text(text("Settings", "Ayarlar"));  // text("Commented", "Out")
    count_.set_text(text("Found " + std::to_string(n) + " new in " + name,
                         name + " i\u00e7inde " + std::to_string(n) + " yeni bulundu"));
    bell_.set_text(on ? text("Mute", "Sessiz") : text("Unmute", "Sesli"));
    state_.set_text(text(on ? "On" : "Off", on ? "A\u00e7\u0131k" : "Kapal\u0131"));
    const std::string english = "Line one. " "Line two.";
    const std::string turkish = "Sat\u0131r bir. Sat\u0131r iki.";
    note_.set_text(text(english.c_str(), turkish.c_str()));
}
""",
    "kit/Cloud/Errors.cpp": """
std::string limit(int n, VornLanguage language) {
    return vornCountText("Up to {0} files.", "En fazla {0} dosya.", {n}, language);
}
std::string shown(const std::string& name, VornLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    return t(fmt::format("Shown in {}.", name), fmt::format("{} i\u00e7inde g\u00f6steriliyor.", name));
}
struct Tab { std::string_view id; std::string_view english; std::string_view turkish; };
constexpr std::array<Tab, 2> tabs{{{"a", "General", "Genel"}, {"b", "Privacy", "Gizlilik"}}};
std::string title(int i) { return vornText(tabs[i].english, tabs[i].turkish); }
""",
    "kit/System/Bridge.cpp": """
void call() {
    auto text = [](const char* key, const char* fallback) { return lookup(key, fallback); };
    auto path = text("path", "file");
}
""",
}

TEXTS = {
    "General": "Genel",
    "Line one. Line two.": "Sat\u0131r bir. Sat\u0131r iki.",
    "Mute": "Sessiz",
    "Off": "Kapal\u0131",
    "On": "A\u00e7\u0131k",
    "Privacy": "Gizlilik",
    "Settings": "Ayarlar",
    "Unmute": "Sesli",
    "Up to {0} files.": "En fazla {0} dosya.",
    "Found {0} new in {1}": "{1} i\u00e7inde {0} yeni bulundu",
    "Shown in {0}.": "{0} i\u00e7inde g\u00f6steriliyor.",
    "{0} of {1} new": "{1} i\u00e7inde {0} yeni",
}
COUNTED = {"Up to {0} files.", "{0} of {1} new"}


def pack(code, strings, templates, rtl=False):
    return {"code": code, "nativeName": "", "englishName": "", "isRTL": rtl, "strings": strings, "templates": templates}


def complete(code, rtl=False):
    strings = {k: f"{code}:{k}" for k in TEXTS if "{" not in k}
    templates = {k: f"{code}:{k}" for k in TEXTS if "{" in k}
    return pack(code, strings, templates, rtl)


class SourceTree:
    def __init__(self, directory):
        self.root = Path(directory)
        for path, text in SOURCES.items():
            self.write(path, text)
        self.catalogs = {
            "ar": complete("ar", rtl=True),
            "de": complete("de"),
            "fa": complete("fa", rtl=True),
            "he": complete("he", rtl=True),
            "pt-BR": complete("pt-BR"),
            "pt-PT": pack("pt-PT", {"Settings": "Defini\u00e7\u00f5es"}, {}),
            "zh-Hans": complete("zh-Hans"),
            "zh-Hant": pack("zh-Hant", {}, {}),
        }

    def write(self, path, text):
        (self.root / path).parent.mkdir(parents=True, exist_ok=True)
        (self.root / path).write_text(text, encoding="utf-8")

    def problems(self):
        for code, content in self.catalogs.items():
            self.write(f"resources/localization/{code}.json", json.dumps(content, ensure_ascii=False))
        return catalog_check.check(self.root)


class ExtractTextsTest(unittest.TestCase):
    def test_reads_wrappers_tables_values_and_branches_and_nothing_else(self):
        with tempfile.TemporaryDirectory() as directory:
            tree = SourceTree(directory)
            extractor = extract.Extractor(tree.root)
            self.assertEqual(extractor.run(), TEXTS)
            self.assertEqual(extractor.counted(), COUNTED)

    def test_a_text_counts_only_where_every_call_passes_its_counts(self):
        with tempfile.TemporaryDirectory() as directory:
            tree = SourceTree(directory)
            tree.write("app/Views/Other.cpp", 'void f() { label_.set_text(vornText(std::to_string(n) + " of " + '
                                              'std::to_string(total) + " new", "")); }\n')
            extractor = extract.Extractor(tree.root)
            extractor.run()
            self.assertEqual(extractor.counted(), {"Up to {0} files."})

    def test_finds_the_wrappers_of_the_real_sources(self):
        names = {name for name, _ in extract.Extractor(ROOT).wrappers()}
        self.assertLessEqual({"vornText", "vornCountText", "text", "t", "pair", "title", "toastCount"},
                             names)


class CatalogCheckTest(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.tree = SourceTree(self.temporary.name)

    def tearDown(self):
        self.temporary.cleanup()

    def test_complete_catalogs_pass_and_the_child_holds_only_what_differs(self):
        self.assertEqual(self.tree.problems(), [])

    def test_plural_forms_pass_when_they_give_each_form_the_language_takes(self):
        self.tree.catalogs["de"]["templates"]["Up to {0} files."] = "Bis zu {0, plural, one {# Datei} other {# Dateien}}."
        self.tree.catalogs["ar"]["templates"]["{0} of {1} new"] = (
            "{1}: {0, plural, =0 {لا شيء} zero {# جديد} one {واحد} two {اثنان} few {# جديدة} many {# جديدًا} "
            "other {# جديد}}"
        )
        self.tree.catalogs["pt-BR"]["templates"]["{0} of {1} new"] = (
            "{0, plural, one {# novo de {1}} other {'{'# novos'}' de {1}}}"
        )
        self.tree.catalogs["fa"]["strings"]["Settings"] = "تنظیمات (۱۲) برای Office 365 روی 127.0.0.1:8080 و x86_64"
        self.tree.catalogs["fa"]["strings"]["Mute"] = "بی‌صدا، ۱۰۰"
        self.tree.catalogs["he"]["strings"]["Mute"] = "ההתראות חזרו; אפשר לנסות שוב"
        self.tree.catalogs["en"] = pack("en", {}, {"Up to {0} files.": "Up to {0, plural, one {# file} other {# files}}."})
        self.tree.catalogs["zh-Hans"]["strings"]["General"] = "常规"
        self.tree.catalogs["zh-Hant"]["strings"]["General"] = "一般"
        self.tree.catalogs["zh-Hans"]["strings"]["Off"] = "关"
        self.tree.catalogs["zh-Hant"]["strings"]["Off"] = "關"
        self.assertEqual(self.tree.problems(), [])

    def test_rejects_each_fault_of_a_catalog(self):
        cases = [
            (lambda c: c["de"]["strings"].pop("Privacy"), "de: no translation of 'Privacy'"),
            (lambda c: c["de"]["strings"].update(Privacy=""), "de: no translation of 'Privacy'"),
            (lambda c: c["de"]["templates"].update({"Up to {0} files.": "Bis zu Dateien."}),
             "de: the translation of 'Up to {0} files.' has the placeholders []"),
            (lambda c: c["de"]["templates"].update({"Found {0} new in {1}": "{0} neu in {1} {2}"}),
             "de: the translation of 'Found {0} new in {1}' has the placeholders ['0', '1', '2']"),
            (lambda c: c["de"]["templates"].update({"Up to {0} files.": "Bis zu {0, plural, one {# Datei} other {x}."}),
             "de: the translation of 'Up to {0} files.' is no valid MessageFormat"),
            (lambda c: c["de"]["templates"].update({"Up to {0} files.": "Bis zu {0, plural, other {# Dateien}}."}),
             "de: the translation of 'Up to {0} files.' lacks the plural forms ['one'] of {0}"),
            (lambda c: c["de"]["templates"].update(
                {"Up to {0} files.": "Bis zu {0, plural, one {# Datei} few {# Dateien} other {# Dateien}}."}),
             "de: the translation of 'Up to {0} files.' has plural forms no whole number takes: ['few']"),
            (lambda c: c["de"]["templates"].update(
                {"{0} of {1} new": "{0, plural, one {# neu von {1}} other {# neu}}"}),
             "de: a form of the translation of '{0} of {1} new' has the placeholders ['0']"),
            (lambda c: c["de"]["templates"].update(
                {"{0} of {1} new": "{1}: {0, plural, one {# neu} other {# neu {2}}}"}),
             "de: a form of the translation of '{0} of {1} new' has the placeholders ['0', '1', '2']"),
            (lambda c: c["de"]["templates"].update(
                {"Found {0} new in {1}": "{0, plural, one {# neu in {1}} other {# neu in {1}}}"}),
             "de: the translation of 'Found {0} new in {1}' chooses plural forms, but the code fills the text in"),
            (lambda c: c["de"]["strings"].update(Mute="Stumm ٣"),
             "de: the translation of 'Mute' writes a number in digits other than 0 to 9"),
            (lambda c: c["fa"]["strings"].update(Mute="بی‌صدا (3 B)"),
             "fa: the translation of 'Mute' writes a number in 0 to 9"),
            (lambda c: c["fa"]["strings"].update(Mute="بی‌صدا · ۱۰۰"),
             "fa: the translation of 'Mute' separates with a middle dot, which reads as the zero ۰"),
            (lambda c: c["fa"]["strings"].update(Mute="بی‌صدا برای فیلترها"),
             "fa: the translation of 'Mute' writes «فیلتر»; the catalog writes «پالایه» or «پالایش»"),
            (lambda c: c["he"]["strings"].update(Mute="השתקה, ובחרו שוב"),
             "he: the translation of 'Mute' writes «בחרו»; the catalog writes the impersonal form"),
            (lambda c: c["de"]["strings"].update(Privacy="Daten\u2060schutz"),
             "de: the translation of 'Privacy' holds a word joiner (U+2060), which searches would see"),
            (lambda c: c["de"]["strings"].update(Privacy="Daten\u00adschutz"),
             "de: the translation of 'Privacy' holds a soft hyphen (U+00AD)"),
            (lambda c: c["zh-Hans"]["strings"].update(Privacy="隐私"),
             "zh-Hant: no translation of 'Privacy'; zh-Hans's writes simplified characters"),
            (lambda c: c.update(en=pack("en", {"Settings": "Preferences"}, {})),
             "en: 'Settings' is no text that counts given its plural forms"),
            (lambda c: c.update(en=pack("en", {}, {"Found {0} new in {1}": "Found {0} new ones in {1}"})),
             "en: 'Found {0} new in {1}' is no text that counts given its plural forms"),
            (lambda c: c.update(en=pack("en", {}, {"Up to {0} files.": "Up to {0, plural, other {# files}}."})),
             "en: the translation of 'Up to {0} files.' lacks the plural forms ['one'] of {0}"),
            (lambda c: c["ar"]["templates"].update({"{0} of {1} new": "جديدة: {0}/{1}"}),
             "ar: the translation of '{0} of {1} new' joins two values with a slash"),
            (lambda c: c["de"]["strings"].update(Gone="Weg"), "de: 'Gone' is no longer used by the code"),
            (lambda c: c["de"]["strings"].update({"Up to {0} files.": "Bis zu {0} Dateien."}),
             "de: 'Up to {0} files.' belongs in \"templates\""),
            (lambda c: c["ar"].update(isRTL=False), 'ar: "isRTL" must be true'),
            (lambda c: c["de"].update(isRTL=True), 'de: "isRTL" must be false'),
            (lambda c: c["de"].update(code="pt"), "de: \"code\" is 'pt'"),
            (lambda c: c["pt-BR"]["strings"].pop("Mute"), "pt-PT: no translation of 'Mute'"),
            (lambda c: c["pt-PT"]["strings"].update(Mute="pt-BR:Mute"), "pt-PT: 'Mute' repeats pt-BR"),
            (lambda c: c.pop("ar"), "ar: no catalog resources/localization/ar.json"),
            (lambda c: [c[code]["strings"].update(Mute="Mute") for code in ("de", "ar", "zh-Hans")],
             "'Mute' is left in English in 3 of 6 catalogs"),
        ]
        for mutate, expected in cases:
            with self.subTest(expected=expected):
                tree = SourceTree(self.temporary.name)
                for path in (tree.root / "resources" / "localization").glob("*.json"):
                    path.unlink()
                mutate(tree.catalogs)
                problems = tree.problems()
                self.assertTrue(any(p.startswith(expected) for p in problems), problems)

    def test_unreadable_catalogs_and_untranslatable_templates_are_reported(self):
        self.tree.problems()
        (self.tree.root / "resources/localization/de.json").write_text("{", encoding="utf-8")
        self.tree.write("core/Rule.cpp", 'std::string f() { return vornText(a + b, b + a); }\n'
                                         'std::string g() { return vornText("x" + a, a + "y"); }\n'
                                         'std::string h() { return vornText(a + " is in " + b, b + " " + a); }\n')
        problems = catalog_check.check(self.tree.root)
        self.assertTrue(any(p.startswith("de: de.json cannot be read") for p in problems), problems)
        self.assertIn("the text 'x{0}' cannot be translated: it has fewer than two characters of text around its "
                      "placeholders", problems)
        self.assertIn("the text '{0} is in {1}' cannot be translated: it neither begins nor ends with two characters "
                      "of text", problems)


if __name__ == "__main__":
    unittest.main()
