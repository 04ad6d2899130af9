/*
 * Runs the localization store against small JSON catalogs written into temporary folders, then
 * against the catalogs of the source tree. A test writes its files, builds a store over those
 * folders and compares what a lookup returns; because the store caches what it loads, a file
 * changed later shows only after a reload or a registration. The middle tests take the pieces
 * apart: compiling and applying one template, the order in which a loaded catalog tries its
 * templates, and the JSON form of a pack. The last tests use the process-wide shared store, so
 * they redirect the data folder and reload before the first lookup.
 */
#include "kit/Localization/VornLocalizationStore.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <fstream>
#include <thread>

#include "kit/Localization/CompiledTemplate.hpp"
#include "kit/Localization/LanguageValueFormat.hpp"
#include "kit/Localization/PluralMessage.hpp"
#include "kit/Localization/VornLocalizationPack.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/System/VornResources.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using vorn::CompiledTemplate;
using vorn::LoadedLanguageCatalog;
using vorn::VornLocalizationStore;
using L = vorn::VornLanguage;

namespace {

// Parent folders are made on the way, so a test can name a folder that does not exist yet. The
// temporary stream closes at the end of its statement, so the text is on disk before a store reads
// it, and binary mode keeps the bytes as given.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Writes dir/code.json in the pack form. Writing the same code again replaces the whole file,
// which the reload tests rely on to take entries away. Templates default to an empty object, not
// null, so the member keeps its type.
void writePack(const fs::path& dir, std::string_view code, const nlohmann::json& strings,
               const nlohmann::json& templates = nlohmann::json::object()) {
    writeFile(dir / (std::string(code) + ".json"),
              nlohmann::json{{"code", code}, {"strings", strings}, {"templates", templates}}.dump());
}

// Every test reads only its own folders (plus the shipped catalogs of the source tree).
class VornLocalizationStoreTest : public ::testing::Test {
protected:
    // Must stay the first member: the three below are built from its path, and members are
    // initialized in the order they are declared. They are also destroyed in reverse, so the
    // folder outlives the environment setting that points into it.
    vorn::test::TemporaryDirectory temp_;
    // The folders for custom packs and for the shared suite follow this variable, so without it
    // packs installed on the developer's machine could answer the lookups.
    vorn::test::ScopedEnvironment data_{"XDG_DATA_HOME", (temp_ / "data").string()};
    // These are paths only. A folder appears once a test writes into it, and a store may be built
    // over one that is still missing.
    fs::path high_ = temp_ / "high";
    fs::path low_ = temp_ / "low";
};

// Follows one text through the custom overrides: none loaded, a flat file, failed loads that
// change nothing, a pack that replaces the first file, and finally a clear.
TEST_F(VornLocalizationStoreTest, EnglishAndTurkishComeFromCodeAndOverridesWinEverywhere) {
    writePack(high_, "en", {{"Inbox", "catalog english"}});
    VornLocalizationStore store({high_});
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "", L::en), "Inbox");  // never a catalog
    // With no Turkish text passed in, Turkish falls back to the English one.
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "", L::tr), "Inbox");
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "Gelen Kutusu", L::tr), "Gelen Kutusu");

    // A flat map: the top-level names are the texts or keys themselves. One value is empty on
    // purpose, for the check on "Empty" below.
    writeFile(temp_ / "custom.json", R"({"Inbox": "Posteingang!", "inbox.key": "By key", "Empty": "",
                                         "Sprandel is off": "Sprandel כבוי"})");
    ASSERT_TRUE(store.loadJSONPack(temp_ / "custom.json"));
    for (L language : {L::en, L::tr, L::de, L::ja})
        EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "Gelen", language), "Posteingang!");
    // In a right-to-left language an override reads from the right as the catalog's own texts do.
    EXPECT_EQ(store.resolve(std::nullopt, "Sprandel is off", "", L::he), "\u200F\u2068Sprandel\u2069 כבוי");
    // Both "inbox.key" and "Inbox" have an override here, so the answer shows that the key is
    // asked before the text.
    EXPECT_EQ(store.string("inbox.key", "Inbox", "Gelen", L::tr), "By key");
    EXPECT_EQ(store.resolve(std::nullopt, "Empty", "Boş", L::tr), "Boş");  // empty overrides are ignored

    writeFile(temp_ / "broken.json", "{not json");
    EXPECT_FALSE(store.loadJSONPack(temp_ / "broken.json"));
    EXPECT_FALSE(store.loadJSONPack(temp_ / "custom.json.lzfse"));
    EXPECT_FALSE(store.loadJSONPack(temp_ / "missing.json"));
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "", L::de), "Posteingang!");  // the old overrides stay

    // In the pack form the overrides come from "strings", not from the top level.
    writeFile(temp_ / "pack.json", R"({"code":"x","strings":{"Inbox":"From a pack"},"templates":{"{0} x":"no"}})");
    ASSERT_TRUE(store.loadJSONPack(temp_ / "pack.json"));
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "", L::en), "From a pack");
    // The new file replaces the earlier overrides instead of merging with them, so the key from
    // custom.json no longer answers and the text comes back as it was passed.
    EXPECT_EQ(store.resolve(std::nullopt, "inbox.key", "", L::en), "inbox.key");
    store.clearCustomPack();
    EXPECT_EQ(store.resolve(std::nullopt, "Inbox", "", L::en), "Inbox");
}

// European Portuguese reads the Brazilian catalog for what its own lacks, and Traditional Chinese
// reads the Simplified one. Japanese has neither a catalog here nor such a parent, so it gets the
// English text.
TEST_F(VornLocalizationStoreTest, LanguagesFallBackToTheirParentThenEnglish) {
    writePack(high_, "pt-BR", {{"Archive", "Arquivar"}});
    writePack(high_, "pt-PT", {{"Delete", "Eliminar"}});
    writePack(high_, "zh-Hans", {{"Archive", "归档"}});
    VornLocalizationStore store({high_});
    EXPECT_EQ(store.resolve(std::nullopt, "Archive", "", L::ptPT), "Arquivar");
    EXPECT_EQ(store.resolve(std::nullopt, "Delete", "", L::ptPT), "Eliminar");
    // The fallback runs one way: "Delete" exists only in pt-PT, and the parent does not look into
    // its child.
    EXPECT_EQ(store.resolve(std::nullopt, "Delete", "", L::ptBR), "Delete");
    EXPECT_EQ(store.resolve(std::nullopt, "Archive", "", L::zhHant), "归档");
    EXPECT_EQ(store.resolve(std::nullopt, "Archive", "", L::ja), "Archive");
    EXPECT_EQ(store.resolve("archive.key", "Archive", "", L::ptBR), "Arquivar");  // an unknown key falls to the text
}

// A text that counts is looked up by its template and gets its counts as numbers; a plural translation
// answers it alone, never the same words filled in before the lookup.
TEST_F(VornLocalizationStoreTest, CountsChooseFormsOnlyWhereTheyArePassedAsNumbers) {
    // Russian picks "one" for 21, which ends in 1 but not in 11, and "few" for 1234, which ends in
    // 4 but not in 14. The # sign prints the count grouped as the language does, here with a
    // no-break space.
    const std::string files = "{0, plural, one {# файл} few {# файла} many {# файлов} other {# файла}}";
    writePack(high_, "ru", nlohmann::json::object(), {{"{0} files", files}, {"{0} of {1} files", "{0} из {1}"}});
    // No pt-PT file is written, so the pt-PT check below can only be answered through the parent.
    writePack(high_, "pt-BR", nlohmann::json::object(),
              {{"{0} files", "{0, plural, one {# arquivo} other {# arquivos}}"}});
    VornLocalizationStore store({high_});
    // The Turkish text is the same for each call; only lookups in Turkish use it, and the other
    // languages answer from a catalog, an override or the English template.
    const auto counted = [&](std::vector<std::int64_t> counts, L language, std::string_view english = "{0} files") {
        return store.resolveCounts(english, "{0} dosya", counts, language);
    };
    EXPECT_EQ(counted({21}, L::ru), "21 файл");
    EXPECT_EQ(counted({1234}, L::ru), "1\u00A0234 файла");
    EXPECT_EQ(store.resolve(std::nullopt, "5 files", "", L::ru), "5 files");  // filled in: no count to choose by
    EXPECT_EQ(counted({3, 5}, L::ru, "{0} of {1} files"), "3 из 5");
    EXPECT_EQ(counted({3}, L::ru, "{0} of {1} files"), "3 of {1} files");  // a count short: English
    EXPECT_EQ(counted({1}, L::ptPT), "1 arquivo");                         // the parent's catalog
    EXPECT_EQ(counted({1234}, L::en), "1,234 files");
    EXPECT_EQ(counted({1234}, L::tr), "1.234 dosya");
    // This pack has both a plain string and a plural template, to show that English takes the
    // second and still ignores the first.
    writePack(high_, "en", {{"Files", "catalog english"}},
              {{"{0} file(s)", "{0, plural, one {# file} other {# files}}"}});
    // English was already looked up above, so the new file stays unseen until the cache is
    // dropped.
    store.reloadCatalogs();
    EXPECT_EQ(counted({1}, L::en, "{0} file(s)"), "1 file");  // English's forms by a count come from its catalog
    EXPECT_EQ(counted({1234}, L::en, "{0} file(s)"), "1,234 files");
    EXPECT_EQ(store.resolve(std::nullopt, "Files", "", L::en), "Files");
    EXPECT_EQ(counted({3}, L::fa), "\u2068۳\u2069 files");  // no catalog: English, the numbers still Persian

    // An override is keyed by the template, not by a filled-in text, and its plural forms are
    // chosen by the count: 1 gives "Datei", 2 gives "Dateien". It answers in Russian and English
    // alike, ahead of the Russian catalog.
    writeFile(temp_ / "custom.json", R"({"{0} files": "{0, plural, one {# Datei} other {# Dateien}}"})");
    ASSERT_TRUE(store.loadJSONPack(temp_ / "custom.json"));
    EXPECT_EQ(counted({1}, L::ru), "1 Datei");
    EXPECT_EQ(counted({2}, L::en), "2 Dateien");
}

// Four layers hold French, strongest first: high_, low_, the custom folder, the suite folder. Each
// key is settled on its own: A is missing from high_ and so comes from low_, B comes from high_,
// and D exists only in the suite.
TEST_F(VornLocalizationStoreTest, HigherDirectoriesWinKeyByKey) {
    const fs::path custom = VornLocalizationStore::customLanguagePacksDirectory();
    const fs::path suite = VornLocalizationStore::sharedSuiteLocalizationsDirectory();
    EXPECT_EQ(suite, temp_ / "data/Quillmere/Localizations");
    writePack(suite, "fr", {{"A", "suite A"}, {"B", "suite B"}, {"C", "suite C"}, {"D", "suite D"}});
    writePack(custom, "fr", {{"A", "custom A"}, {"B", "custom B"}, {"C", ""}});
    writePack(low_, "fr", {{"A", "low A"}});
    writePack(high_, "fr", {{"B", "high B"}});
    VornLocalizationStore store({high_, low_});
    EXPECT_EQ(store.resolve(std::nullopt, "A", "", L::fr), "low A");
    EXPECT_EQ(store.resolve(std::nullopt, "B", "", L::fr), "high B");
    EXPECT_EQ(store.resolve(std::nullopt, "C", "", L::fr), "suite C");  // an empty value hides nothing
    EXPECT_EQ(store.resolve(std::nullopt, "D", "", L::fr), "suite D");

    const auto dirs = store.candidateDirectories();
    // More folders may follow these, so only a lower bound is checked. The assertion ends the test
    // before the indexing below could run past the end.
    ASSERT_GE(dirs.size(), 4u);
    EXPECT_EQ(dirs[0], high_);
    EXPECT_EQ(dirs[1], low_);
    EXPECT_EQ(dirs[2], custom);
}

// The texts are none the shipped catalogs hold, which lie beneath these folders.
TEST_F(VornLocalizationStoreTest, UnreadableCatalogsAreSkippedAndFlatMapsRead) {
    // A compressed file beside the plain one must not keep nl.json from being read.
    writeFile(high_ / "nl.json.lzfse", "compressed bytes");
    writeFile(high_ / "nl.json", R"({"Open it": "Openen"})");
    // The broken file in the stronger folder counts as absent, so the weaker folder answers for
    // Swedish.
    writeFile(high_ / "sv.json", "{broken");
    writeFile(low_ / "sv.json", R"({"Open it": "Öppna"})");
    writeFile(high_ / "fi.json",
              R"({"code": "fi", "nativeName": "Suomi", "englishName": "Finnish", "Open it": "Avaa"})");
    // The number inside "strings" spoils the pack form, and the object under "strings" spoils the
    // flat form, whose values must be texts. The whole file is dropped, so even the valid "Luk" is
    // not served.
    writeFile(high_ / "da.json", R"({"strings": {"Open it": 5}, "Open it": "Luk"})");
    writeFile(high_ / "it.json", R"([1, 2])");
    VornLocalizationStore store({high_, low_});
    EXPECT_EQ(store.resolve(std::nullopt, "Open it", "", L::nl), "Openen");
    EXPECT_EQ(store.resolve(std::nullopt, "Open it", "", L::sv), "Öppna");
    EXPECT_EQ(store.resolve(std::nullopt, "Open it", "", L::fi), "Avaa");
    EXPECT_EQ(store.resolve(std::nullopt, "code", "", L::fi), "fi");          // a pack-less flat map keeps every entry
    EXPECT_EQ(store.resolve(std::nullopt, "Open it", "", L::da), "Open it");  // neither a pack nor a flat map
    EXPECT_EQ(store.resolve(std::nullopt, "Open it", "", L::it), "Open it");
    // The unreadable file hides nothing of the shipped catalog beneath it.
    EXPECT_EQ(store.resolve(std::nullopt, "Cancel", "", L::it), "Annulla");
}

// Catalogs are read at the first lookup of a language and then kept. The steps depend on their
// order, since each file is written either before or after the moment that empties the cache.
TEST_F(VornLocalizationStoreTest, CachedCatalogsChangeOnlyOnReloadOrRegistration) {
    VornLocalizationStore store({low_});
    EXPECT_EQ(store.resolve(std::nullopt, "Mute", "", L::pl), "Mute");
    writePack(low_, "pl", {{"Mute", "Wycisz"}});
    EXPECT_EQ(store.resolve(std::nullopt, "Mute", "", L::pl), "Mute");  // the empty catalog is cached
    store.reloadCatalogs();
    EXPECT_EQ(store.resolve(std::nullopt, "Mute", "", L::pl), "Wycisz");

    writePack(high_, "pl", {{"Mute", "Wyciszenie"}});
    // A new folder goes to the front of the list and so outranks low_. Registering it also drops
    // the cached Polish catalog, so no separate reload is needed.
    store.registerSearchDirectory(high_);
    EXPECT_EQ(store.extraSearchDirectories(), (std::vector<fs::path>{high_, low_}));
    EXPECT_EQ(store.resolve(std::nullopt, "Mute", "", L::pl), "Wyciszenie");

    writePack(low_, "pl", {{"Mute", "Cisza"}});
    store.registerSearchDirectory(low_);  // already there: keeps its place, empties the cache
    EXPECT_EQ(store.extraSearchDirectories(), (std::vector<fs::path>{high_, low_}));
    // Written after the registration but before the next lookup, and still picked up, because
    // registering only empties the cache. With "Mute" gone from high_, the lookup goes down to the
    // new text in low_.
    writePack(high_, "pl", {{"Other", "x"}});
    EXPECT_EQ(store.resolve(std::nullopt, "Mute", "", L::pl), "Cisza");
}

// The catalog spells é as e plus a combining accent, while the lookups use the single composed
// character. Both the exact strings and the literal text of templates must match across the two
// spellings.
TEST_F(VornLocalizationStoreTest, CanonicallyEquivalentTextsFindTheSameTranslation) {
    writePack(high_, "fr", {{"Cafe\xCC\x81", "Café (fr)"}}, {{"{0} re\xCC\x81sume\xCC\x81", "{0} résumé (fr)"}});
    VornLocalizationStore store({high_});
    EXPECT_EQ(store.resolve(std::nullopt, "Caf\xC3\xA9", "", L::fr), "Café (fr)");
    EXPECT_EQ(store.resolve(std::nullopt, "Mon r\xC3\xA9sum\xC3\xA9", "", L::fr), "Mon résumé (fr)");
}

TEST_F(VornLocalizationStoreTest, LookupsStayWholeWhileOtherThreadsReloadAndRegister) {
    // Both files are finished before any thread starts, so a reader cannot meet a half-written
    // one. Only low_ has the template, and it stays registered throughout; "Open" has the same
    // translation in both, so each lookup has one right answer whichever folder comes first.
    writePack(low_, "de", {{"Open", "Öffnen"}}, {{"{0} new messages", "{0} neue Nachrichten"}});
    writePack(high_, "de", {{"Open", "Öffnen"}});
    VornLocalizationStore store({low_});
    std::atomic<bool> stop = false;
    // Readers only count mismatches, and the main thread checks the total once after joining them.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                if (store.resolve(std::nullopt, "Open", "", L::de) != "Öffnen") ++wrong;
                if (store.resolve(std::nullopt, "3 new messages", "", L::de) != "3 neue Nachrichten") ++wrong;
            }
        });
    for (int i = 0; i < 200; ++i) {
        store.reloadCatalogs();
        // Round 0 registers low_ again, round 1 puts high_ in front, and later rounds find both
        // present and merely empty the cache. The preload then refills it in competition with the
        // readers.
        store.registerSearchDirectory(i % 2 ? high_ : low_);
        store.preloadIfNeeded(L::de);
    }
    // Must come before the joins, since the readers loop until they see it.
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong, 0);
}

// A source needs {0} and at least two characters of literal text. A placeholder that is out of
// order or repeated is kept as literal text: in "Hello {1} {0}" the {1} comes too early, so the
// opening literal is "Hello {1} ".
TEST(CompiledTemplateTest, CompilesOnlyIncreasingPlaceholdersWithEnoughLiteralText) {
    struct Case {
        const char* source;
        std::vector<std::string> literals;  // empty: rejected
    };
    const Case cases[] = {
        {"{0} new messages", {"", " new messages"}},
        {"Hello {1} {0}", {"Hello {1} ", ""}},
        {"{0} and {0}", {"", " and {0}"}},
        {"Sent {0} to {1}", {"Sent ", " to ", ""}},
        {"x{0}{1}y", {"x", "", "y"}},
        {"a{0}", {}},
        {"{0}{1}", {}},
        {"{0}", {}},
        {"no placeholder", {}},
        {"{1} first", {}},
        {"é{0}", {}},  // one character, whatever its bytes
    };
    for (const auto& c : cases) {
        // The target "t" is plain text without placeholders, so acceptance here depends on the
        // source alone.
        const auto compiled = CompiledTemplate::compile(c.source, "t");
        if (c.literals.empty()) {
            EXPECT_FALSE(compiled) << c.source;
            continue;
        }
        ASSERT_TRUE(compiled) << c.source;
        EXPECT_EQ(compiled->sourceLiterals(), c.literals) << c.source;
        // The literals are the pieces around the placeholders, empty ones included, so there is
        // one more of them than placeholders: "Sent {0} to {1}" gives three pieces and two
        // placeholders.
        EXPECT_EQ(compiled->placeholderCount(), static_cast<int>(c.literals.size()) - 1);
    }
    // A translation with plural forms must be MessageFormat that ICU reads.
    EXPECT_TRUE(CompiledTemplate::compile("{0} files", "{0, plural, one {# Datei} other {# Dateien}}"));
    // Lacks the last brace, the one that closes the plural argument, so compiling fails instead of
    // yielding a template that cannot be formatted.
    EXPECT_FALSE(CompiledTemplate::compile("{0} files", "{0, plural, one {# Datei} other {# Dateien}"));
}

TEST(CompiledTemplateTest, AppliesWithShortestCapturesBeforeEachMiddleLiteral) {
    struct Case {
        const char* source;
        const char* target;
        const char* text;
        std::optional<std::string> expected;
    };
    // In "Sent a to b to c" the first " to " after "Sent " ends {0} at "a", and {1} takes the
    // remaining "b to c". In "xaby" the empty literal between {0} and {1} matches at once, leaving
    // {0} empty, so there is no match. The "ab" text is written as two pieces because "cd"
    // directly after \x81 would be read as more hex digits.
    const Case cases[] = {
        {"{0} new messages", "{0} neue Nachrichten", "5 new messages", "5 neue Nachrichten"},
        {"{0} new messages", "{0} neue Nachrichten", "new messages", std::nullopt},
        {"{0} new messages", "{0} neue Nachrichten", " new messages", std::nullopt},  // empty capture
        {"Sent {0} to {1}", "{1} <- {0}", "Sent a to b to c", "b to c <- a"},
        {"Sent {0} to {1}", "{1} <- {0}", "Sent  to b", std::nullopt},
        {"Sent {0} to {1}", "{1} <- {0}", "Sent a to ", std::nullopt},
        {"x{0}{1}y", "{0}{1}", "xaby", std::nullopt},
        {"ab{0}ba", "[{0}]", "aba", std::nullopt},     // literals overlap
        {"{0} x {1}", "{1}-{0}", "{1} x B", "B-{1}"},  // a capture holding {1} stays as it is
        {"{0} of {1}", "{0}/{1}/{2}", "3 of 4", "3/4/{2}"},
        {"{0} ünread", "{0} ungelesen", "7 u\xCC\x88nread", std::nullopt},  // callers pass NFC text
        {"{0} \xF0\x9F\x87\xB9\xF0\x9F\x87\xB7", "flag {0}", "go \xF0\x9F\x87\xB9\xF0\x9F\x87\xB7", "flag go"},
        {"ab{0}", "[{0}]",
         "ab\xCC\x81"
         "cd",
         std::nullopt},  // "b" + combining acute: the literal ends inside a character
        {"{0} b {1}", "{0}|{1}", "x b\xCC\x81 y b z", "x b\xCC\x81 y|z"},
    };
    for (const auto& c : cases) {
        const auto compiled = CompiledTemplate::compile(c.source, c.target);
        ASSERT_TRUE(compiled) << c.source;
        // A text that does not match gives nullopt, not an empty string, so a caller can go on to
        // another template.
        EXPECT_EQ(compiled->apply(c.text), c.expected) << c.source << " / " << c.text;
    }
}

// The two "Sent" templates both match "Sent 4 to Bo". The one with more literal text is tried
// first, so the shorter one cannot swallow "4 to Bo" as a single value; it still answers "Sent 4",
// which has no " to ".
TEST(LoadedLanguageCatalogTest, ExactBeatsTemplatesAndMoreLiteralTextIsTriedFirst) {
    const std::map<std::string, std::string> templates{
        {"Sent {0}", "gesendet: {0}"}, {"Sent {0} to {1}", "{0} an {1} gesendet"},
        {"{0} wow!!", "{0} toll!!"},   {"{0} unread", ""},
        {"ab{0}", "kurz {0}"},
    };
    const LoadedLanguageCatalog catalog(
        vorn::StringMap{{"Sent 3 to Ann", "exakt"}, {"ok", "okay"}, {"key.x", "by key"}}, templates);
    EXPECT_EQ(catalog.lookup(std::nullopt, "Sent 3 to Ann"), "exakt");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Sent 4 to Bo"), "4 an Bo gesendet");
    EXPECT_EQ(catalog.lookup(std::nullopt, "Sent 4"), "gesendet: 4");
    EXPECT_EQ(catalog.lookup(std::nullopt, "so wow!!"), "so toll!!");   // filed by its end
    EXPECT_EQ(catalog.lookup(std::nullopt, "5 unread"), std::nullopt);  // empty target dropped
    EXPECT_EQ(catalog.lookup(std::nullopt, "abc"), "kurz c");           // filed under its two-character literal
    EXPECT_EQ(catalog.lookup(std::nullopt, "ok"), "okay");
    EXPECT_EQ(catalog.lookup(std::nullopt, "ab"), std::nullopt);  // under 3 characters: exact only
    EXPECT_EQ(catalog.lookup("key.x", "whatever"), "by key");
    // Templates are filed under the first three characters of their opening literal, so both
    // "Sent" ones share "Sen". The heaviest stands in front: "Sent " has 5 characters and " to "
    // has 4, which makes 9.
    EXPECT_EQ(catalog.byPrefix().at("Sen").front().literalWeight(), 9u);
    EXPECT_EQ(catalog.byPrefix().at("ab").size(), 1u);
    // This template opens with its placeholder, so there is no prefix to file it by and the last
    // three characters of its closing literal serve instead.
    EXPECT_EQ(catalog.bySuffix().at("w!!").size(), 1u);
}

TEST(VornLocalizationPackTest, RoundTripsAndRejectsWrongMemberTypes) {
    vorn::VornLocalizationPack pack{"de", "Deutsch", "German", false, {{"Open", "Öffnen"}}, {{"{0} x", "{0} y"}}};
    const auto json = pack.toJSON();
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(vorn::VornLocalizationPack::fromJSON(json), pack);
    EXPECT_FALSE(vorn::VornLocalizationPack::fromJSON(nlohmann::json::parse(R"({"isRTL": "no"})")));
    EXPECT_FALSE(vorn::VornLocalizationPack::fromJSON(nlohmann::json::parse(R"({"templates": []})")));
    // A null member, an unknown one and missing ones are all accepted; the two rejections above
    // come from members that are present with the wrong type.
    EXPECT_TRUE(vorn::VornLocalizationPack::fromJSON(nlohmann::json::parse(R"({"code": null, "other": 1})")));
}

TEST(ShippedCatalogTest, TheSourceTreeCatalogsServeTheSharedStore) {
    vorn::test::TemporaryDirectory temp;
    // Points at an empty folder, so that installed packs cannot cover the shipped texts being
    // checked.
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    // The shared store lives as long as the process, so catalogs cached by an earlier test must be
    // dropped first.
    VornLocalizationStore::shared().reloadCatalogs();
    EXPECT_EQ(vorn::vornText("Settings (Ctrl+,)", "Ayarlar (Ctrl+,)", L::de), "Einstellungen (Ctrl+,)");
    EXPECT_EQ(vorn::vornText("Until 14:30", "14:30'e kadar", L::de), "Bis 14:30");
    EXPECT_EQ(vorn::vornText("Settings (Ctrl+,)", "Ayarlar (Ctrl+,)", L::tr), "Ayarlar (Ctrl+,)");
    EXPECT_EQ(vorn::vornText("Settings (Ctrl+,)", "Ayarlar (Ctrl+,)", "settings.title", L::de),
              "Einstellungen (Ctrl+,)");
    // Portugal's catalog holds only its own words and falls back to Brazil's for the rest.
    EXPECT_EQ(vorn::vornText("Settings (Ctrl+,)", "Ayarlar (Ctrl+,)", L::ptPT), "Definições (Ctrl+,)");
    // Compared with the Brazilian answer instead of a fixed word, so the translation may change
    // freely. The next check is needed as well: two fallbacks to English would also be equal.
    EXPECT_EQ(vorn::vornText("1h", "1 sa", L::ptPT), vorn::vornText("1h", "1 sa", L::ptBR));
    EXPECT_NE(vorn::vornText("1h", "1 sa", L::ptPT), "1h");
}

// Each template of each shipped catalog must catch the text the code builds and put its values where the
// translation wants them, without a shorter or shadowing template answering first; a translation that
// chooses plural forms answers the text's counts, and never a text filled in before the lookup.
TEST(ShippedCatalogTest, EveryTemplateFillsItsValuesInItsLanguage) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    VornLocalizationStore::shared().reloadCatalogs();
    const auto folder = vorn::VornResources::sourceTreeDirectory().value() / "localization";
    // Values unlike any text of a template, so each capture ends where its value does.
    const auto filled = [](std::string text) {
        for (int i = 0; i < 10; ++i) {
            const auto placeholder = "{" + std::to_string(i) + "}";
            // The inserted value contains no brace, so searching on from the same position cannot
            // find it again and the loop ends.
            for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
                text.replace(at, placeholder.size(), "\u27e8v" + std::to_string(i) + "\u27e9");
        }
        return text;
    };
    // Without what the lookup sets into a right-to-left text: its marks, and the no-break space that keeps a
    // figure to its unit.
    const auto withoutIsolates = [](std::string text) {
        for (const std::string mark : {"\u2068", "\u2069", "\u200F"})
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.erase(at, mark.size());
        // The no-break space takes two bytes in UTF-8, hence the length of 2. It becomes an
        // ordinary space instead of vanishing, so the words stay apart.
        for (auto at = text.find("\u00A0"); at != std::string::npos; at = text.find("\u00A0")) text.replace(at, 2, " ");
        return text;
    };
    int checked = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        // The file name without its ending must be a language code the program knows, such as
        // pt-BR; any other file in the folder ends the test.
        const auto language = L::fromRawValue(file.path().stem().string());
        ASSERT_TRUE(language) << file.path();
        std::ifstream in(file.path());
        const auto templates = nlohmann::json::parse(in).value("templates", nlohmann::json::object());
        for (auto entry = templates.begin(); entry != templates.end(); ++entry) {
            const auto target = entry.value().get<std::string>();
            const auto english = filled(entry.key());
            const auto looked = withoutIsolates(vorn::vornText(english, "", *language));
            ++checked;
            // For a plain translation both sides are stripped alike, since the target itself may
            // contain a no-break space.
            if (!vorn::PluralMessage::isPluralPattern(target)) {
                EXPECT_EQ(looked, withoutIsolates(filled(target))) << file.path().filename() << ": " << entry.key();
                continue;
            }
            // For a plural translation the filled-in text must come back in English, as it carries
            // no number to choose a form by.
            EXPECT_EQ(looked, english) << file.path().filename() << ": " << entry.key();
            const auto format = vorn::LanguageValueFormat::forLanguage(*language);
            // The counts 7, 8, … (or 1, 2, …) and the code's own text with them.
            const auto countsFrom = [&](std::int64_t first) {
                std::pair<std::vector<std::int64_t>, std::vector<std::string>> out;
                // Takes placeholders from {0} upward and stops at the first number that is
                // missing. With a start of 7, a template holding {0} and {1} gives the counts 7
                // and 8, each also written the way the language shows it.
                for (int i = 0; entry.key().find("{" + std::to_string(i) + "}") != std::string::npos; ++i) {
                    out.first.push_back(first + i);
                    out.second.push_back(format->insertedCount(first + i));
                }
                return out;
            };
            const auto [counts, shown] = countsFrom(7);
            const auto [ones, onesShown] = countsFrom(1);
            auto& store = VornLocalizationStore::shared();
            const auto counted = store.resolveCounts(entry.key(), "", counts, *language);
            // The translation answers, not the code's text: at 7, or at 1 where English's "7 models" is that text.
            EXPECT_TRUE(counted != CompiledTemplate::filledIn(entry.key(), shown) ||
                        store.resolveCounts(entry.key(), "", ones, *language) !=
                            CompiledTemplate::filledIn(entry.key(), onesShown))
                << file.path().filename() << ": " << entry.key();
            // A leftover brace or # would mean that the plural pattern reached the user
            // unformatted or that a value was not filled in.
            EXPECT_EQ(counted.find_first_of("{}#"), std::string::npos) << file.path().filename() << ": " << counted;
            // Looks for the first count at 7 and not at 1, because a form for a small count may
            // leave the figure out, as the Arabic ones for 0, 1 and 2 do in the next test.
            EXPECT_NE(counted.find(shown.front()), std::string::npos) << file.path().filename() << ": " << counted;
        }
    }
    // Without this, a folder with no templates would pass with nothing checked.
    EXPECT_GT(checked, 0);
}

// Counts through the real lookup, in languages with three, four and six forms.
TEST(ShippedCatalogTest, CountsChooseTheirFormsByTheLanguagesRules) {
    vorn::test::TemporaryDirectory temp;
    vorn::test::ScopedEnvironment data("XDG_DATA_HOME", temp.path().string());
    VornLocalizationStore::shared().reloadCatalogs();
    struct Case {
        L language;
        const char* english;                  // {0} is the count
        std::array<const char*, 6> expected;  // for 0, 1, 2, 5, 21 and 101
    };
    // The same count falls into different forms: 21 goes with 1 in Russian but with 5 in Polish
    // and Czech. The Arabic row uses a different form for each of its six counts. The entries are
    // fragments of the full sentence, and the space after "1 zrzut " keeps it from matching "1
    // zrzuty".
    const Case cases[] = {
        {L::ru,
         "{0} added · +Account",
         {"0 добавлено", "1 добавлена", "2 добавлены", "5 добавлено", "21 добавлена", "101 добавлена"}},
        {L::pl,
         "You can attach up to {0} screenshots.",
         {"0 zrzutów", "1 zrzut ", "2 zrzuty", "5 zrzutów", "21 zrzutów", "101 zrzutów"}},
        {L::cs,
         "You can attach up to {0} screenshots.",
         {"0 snímků", "1 snímek", "2 snímky", "5 snímků", "21 snímků", "101 snímků"}},
        {L::en,
         "You can attach up to {0} screenshots.",
         {"0 screenshots.", "1 screenshot.", "2 screenshots.", "5 screenshots.", "21 screenshots.",
          "101 screenshots."}},
        {L::ar,
         "Browse & search all models ({0} models)",
         // A count keeps to its noun with a no-break space.
         {"(لا نماذج)", "(نموذج واحد)", "(نموذجان)", "(5\u00A0نماذج)", "(21\u00A0نموذجًا)", "(101\u00A0نموذج)"}},
    };
    // Paired by position with the expected texts, so both lists must keep the same order and
    // length.
    const int counts[] = {0, 1, 2, 5, 21, 101};
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(counts); ++i) {
            auto text = vorn::vornCountText(c.english, "", {counts[i]}, c.language);
            // Direction marks may stand around the figure and would break up the expected
            // fragment. The no-break space stays, because the Arabic texts expect it.
            for (const std::string mark : {"\u2068", "\u2069"})
                for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                    text.erase(at, mark.size());
            EXPECT_NE(text.find(c.expected[i]), std::string::npos) << c.language.rawValue() << ": " << text;
        }
    }
}

}  // namespace
