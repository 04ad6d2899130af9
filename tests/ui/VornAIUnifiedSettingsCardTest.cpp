/*
 * Drives the AI settings card in a real GTK window and checks what clicks and typing do to the
 * configuration and to the words on screen. The fixture plays the host: the card reads and writes
 * `config` through callbacks, while two HTTP servers in the test answer for the catalog and for a
 * local model server. A test builds the card with makeCard() and, where it counts or picks models,
 * calls waitForCatalog() first, since they arrive while the main loop runs. Sections are opened
 * before their widgets are asked for, and the tests that measure text wait for frames so that the
 * layout is current.
 */
#include <gtest/gtest.h>

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/Cloud/VornAIModelRegistry.hpp"
#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornAIUnifiedSettingsCard.hpp"
#include "kit/UI/VornAdvancedSettingsSection.hpp"
#include "kit/UI/VornAllModelsBrowser.hpp"
#include "kit/UI/VornDisclosureCard.hpp"
#include "kit/UI/VornModelRowView.hpp"
#include "kit/UI/VornOwnKeySection.hpp"
#include "kit/UI/VornQuickPicksSection.hpp"
#include "support/unit/HostLanguage.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/SheetTesting.hpp"
#include "ui/SignedOutCreditsAccount.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

namespace vorn {
namespace {

using Response = test::RecordingHttpServer::Response;
using Section = VornAIUnifiedSettingsUIState::Section;

constexpr int fakeModelCount = 1000;

// The shipped catalog with a thousand more cloud models, and the tiles' well-known models.
std::string bigCatalog() {
    VornAIModelCatalogDocument document = VornAIModelRegistry::loadBundledFallback();
    // The status line of the advanced section starts with this version, which is how a test sees
    // that the served catalog, not the bundled one, is in use.
    document.catalogVersion = "fake-1000";
    // A copy, because push_back below may move the vector's storage and would leave a reference
    // dangling. Whatever add() does not overwrite is the same in every added model. at() throws if
    // the bundled catalog has fewer than two models.
    const VornAIModelSpec pattern = document.models.at(1);
    const auto add = [&](const std::string& id, const std::string& apiModelId, const std::string& name, int order) {
        VornAIModelSpec model = pattern;
        model.id = id;
        model.apiModelId = apiModelId;
        // Otherwise each added model would carry the pattern's aliases, and one alias would name a
        // thousand models.
        model.aliases.clear();
        model.displayName = name;
        model.sortOrder = order;
        document.models.push_back(std::move(model));
    };
    add("openai/gpt-5-mini", "gpt-5-mini", "GPT-5 mini", 1);
    add("anthropic/claude-sonnet-4-5", "claude-sonnet-4-5", "Claude Sonnet 4.5", 2);
    // The zero-padded numbers make the search counts in the tests exact: names run from 0000 to
    // 0999, so "fake model 0" is in all 1000 of them, "fake model 09" in 100 and "fake model 099"
    // in 10. Sort orders run from 50 to 1049, behind the 1 and 2 given above.
    for (int i = 0; i < fakeModelCount; ++i)
        add(fmt::format("openai/fake-{:04}", i), fmt::format("fake-{:04}", i), fmt::format("Fake Model {:04}", i),
            50 + i);
    return document.toJSON().dump();
}

// Each test gets a new fixture, with its own servers, temporary folder, store and starting
// configuration. Cards made one after another within a test share all of these, so a choice made
// in the first is still in `config` when the second is built.
class VornAIUnifiedSettingsCardTest : public ::testing::Test {
protected:
    void SetUp() override { VornGlassStyle::install(); }

    // Builds a card in the given language and presents it in the fixture's window. With
    // `keyringRefusal` set, each attempt to save a key fails with that text; without it, each
    // succeeds.
    VornAIUnifiedSettingsCard& makeCard(VornLanguage language, std::optional<std::string> keyringRefusal = {}) {
        hostLanguage.set(language);
        VornAIUnifiedSettingsCard::Inputs inputs;
        // Reads the member at each call, so a test may assign to `config` directly and the card
        // gets the new value the next time it asks.
        inputs.config = [this] { return config; };
        inputs.setConfig = [this](const VornAIConfig& changed) {
            config = changed;
            ++configWrites;
        };
        inputs.hasSavedAPIKey = false;
        // The key is recorded before the answer is given, so `savedKeys` also holds refused keys.
        // `done` runs inside this call, not later from the main loop, so a test can check the
        // feedback right after the click.
        inputs.saveAPIKey = [this, keyringRefusal](const std::string& key, auto done) {
            savedKeys.push_back(key);
            if (keyringRefusal) {
                done(tl::unexpected(*keyringRefusal));
            } else {
                done({});
            }
        };
        inputs.clearAPIKey = [](std::function<void()> done) { done(); };
        inputs.accent = VornGlassTokens::accentViolet;
        inputs.catalog = store;
        inputs.credits = credits;
        // The managed widgets belong to their parents: the card to the scroller, the scroller to
        // the overlay, the overlay to the window. The reference returned below is therefore good
        // only while this tree remains the window's child.
        auto* card = Gtk::make_managed<VornAIUnifiedSettingsCard>(std::move(inputs), hostLanguage.published());
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_child(*card);
        // With no horizontal scrolling, the content's minimum width becomes the scroller's own. A
        // card that needs more than the window's 640 pixels thus grows wider instead of being
        // scrolled, and the width checks in the later tests can see it.
        scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        // On the application's ground, as the settings sheet shows it.
        auto* ground = Gtk::make_managed<Gtk::Overlay>();
        ground->set_child(*Gtk::make_managed<VornGroundBackground>(VornProductPalette::deepCyan));
        ground->add_overlay(*scroller);
        window.set_default_size(640, 1500);
        window.add_css_class("vorn-window");
        window.set_child(*ground);
        window.present();
        return *card;
    }

    // Waits for the refresh the card starts when it shows: the catalog and the local servers.
    void waitForCatalog(VornAIUnifiedSettingsCard& card) {
        // An idle store alone proves nothing, as it may not have started yet. More than 1000 rows
        // can only come from the served catalog, and a discovered model shows that the local
        // server was heard too. The model counts in the tests rely on both.
        ASSERT_TRUE(test::iterateMainContextUntil([&] {
            return !store->isSyncing().get() && card.rows().size() > fakeModelCount &&
                   !store->discoveredLocalModels().get().empty();
        }));
    }

    void open(VornAIUnifiedSettingsCard& card, Section section, VornDisclosureCard& disclosure) {
        // A click on the header toggles the section, so clicking one that is already open would
        // fold it. The two frames afterwards let the new content be laid out before a test looks
        // at it.
        if (!card.uiState().state().get().isExpanded(section)) test::click(disclosure.header());
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 2)));
    }

    test::TemporaryDirectory folder{"vorn-ai-card"};
    // Declared before the server whose handler reads it through `this`, so the text exists before
    // any request can come and outlives the server.
    const std::string catalogText = bigCatalog();
    test::RecordingHttpServer catalogServer{[this](const auto&) { return Response{200, catalogText}; }};
    test::RecordingHttpServer ollama{[](const auto&) {
        return Response{200, R"({"models":[{"name":"qwen3:8b","size":5200000000}]})"};
    }};
    // Declared after both servers because it needs their ports. Of the two local addresses, the
    // first leads to the server above, which lists one model, and the second to an unused port, so
    // exactly one local model is found.
    std::shared_ptr<VornAIModelCatalogStore> store = VornAIModelCatalogStore::create(
        std::make_shared<VornAIModelRegistry>(folder.path() / "AI",
                                              fmt::format("http://127.0.0.1:{}/models.json", catalogServer.port())),
        {fmt::format("http://127.0.0.1:{}", ollama.port()),
         fmt::format("http://127.0.0.1:{}/v1", test::RecordingHttpServer::unusedPort())});
    std::shared_ptr<VornCreditsAccountStore> credits = test::signedOutCreditsAccount();
    VornAIConfig config = VornAIConfig::make(VornAIProvider::quillmereCredits);
    // The language the card's host publishes.
    test::HostLanguage hostLanguage;
    int configWrites = 0;
    std::vector<std::string> savedKeys;
    // Declared last and so destroyed first, together with the card in it, while the configuration,
    // the saved keys and the store that the card's callbacks reach are still alive.
    Gtk::Window window;
};

TEST_F(VornAIUnifiedSettingsCardTest, BrowsingAThousandModelsFiltersAndPicksOne) {
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    const std::size_t total = card.rows().size();
    const auto& english = VornNumberFormat::of(VornLanguage::en);  // "1,010"
    EXPECT_TRUE(
        test::containsLabel(card, fmt::format("Browse & search all models ({} models)", english.integer(total))));
    EXPECT_EQ(card.browser(), nullptr) << "a folded section builds nothing";

    open(card, Section::allModels, card.allModelsCard());
    VornAllModelsBrowser* browser = card.browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->shownRows().size(), total);
    // The list view is handed the models a page at a time, and more once it scrolls near the end.
    const auto listed = [browser] {
        // Counts the items in the model behind the list view, which may be fewer than shownRows(),
        // the full result of the search and filter.
        return g_list_model_get_n_items(G_LIST_MODEL(browser->list().get_model()->gobj()));
    };
    const guint firstPage = listed();
    EXPECT_LT(firstPage, total);
    auto adjustment = browser->list().get_vadjustment();
    // The end moves down whenever a page is added, so each pass scrolls to the new end. Asking for
    // three times the first page shows that loading goes on after the first addition.
    ASSERT_TRUE(test::iterateMainContextUntil([&] {
        adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        return listed() >= 3 * firstPage;
    }));
    browser->activate(listed() - 1);
    EXPECT_EQ(config.model, browser->shownRows()[listed() - 1].id) << "a row listed late is picked by its place";
    // The state keeps the query as typed, while matching ignores the leading spaces and the case.
    // Names 0900 to 0999 match, which makes 100.
    browser->searchField().set_text("  FAKE MODEL 09");
    EXPECT_EQ(card.uiState().state().get().searchQuery, "  FAKE MODEL 09");
    EXPECT_EQ(browser->shownRows().size(), 100u);
    EXPECT_TRUE(browser->clearSearchButton().get_visible());
    // Typing narrows and deleting widens the list exactly, a letter at a time or all at once.
    const std::pair<const char*, std::size_t> typing[] = {{"fake model 099", 10},
                                                          {"fake model 09", 100},
                                                          {"fake model 0", 1000},
                                                          {"fake model", 1000},
                                                          {"fake model 0999", 1}};
    // Starting from the 100 rows of the search above, the list narrows to 10, widens to 100 and
    // then 1000, stays there, and drops straight to 1. A filter that only searched the rows
    // already shown would fail on the second step.
    for (const auto& [query, shown] : typing) {
        browser->searchField().set_text(query);
        EXPECT_EQ(browser->shownRows().size(), shown) << query;
    }
    ASSERT_EQ(browser->shownRows().size(), 1u);
    EXPECT_TRUE(
        test::containsLabel(card, fmt::format("Browse & search all models ({} models)", english.integer(total))))
        << "the title counts every model";

    browser->activate(0);
    // The whole configuration is compared, so a changed provider or endpoint would fail as well.
    // The model is stored as "openai/fake-0999", the catalog id, and not as "fake-0999", its API
    // model id.
    EXPECT_EQ(config, (VornAIConfig{VornAIProvider::quillmereCredits, defaultEndpoint(VornAIProvider::quillmereCredits),
                                    "openai/fake-0999"}))
        << "a cloud model picked on the gateway stays there, named by its id";
    EXPECT_TRUE(test::containsLabel(card.quickPicks(), "Active: Fake Model 0999"));

    // The query "fake model 0999" is still set and applies together with the chip. The only
    // installed model is qwen3:8b, which does not match it, so nothing is left. The button then
    // clears the text but not the chip, and that one model appears.
    test::click(browser->chip(VornAIModelFilterCategory::installed));
    EXPECT_TRUE(browser->showsEmptyMessage());
    EXPECT_TRUE(test::containsLabel(*browser, "No models match this filter."));
    test::click(browser->clearSearchButton());
    ASSERT_EQ(browser->shownRows().size(), 1u);
    EXPECT_EQ(browser->shownRows()[0].apiModelId, "qwen3:8b");
    browser->activate(0);
    // Picking a local model changes all three fields: the provider, the endpoint and the model,
    // which here is the API model id. The endpoint is the provider's usual one, not the port of
    // the test's server.
    EXPECT_EQ(config, (VornAIConfig{VornAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "qwen3:8b"}));

    // Folding keeps the search and the filter.
    test::click(card.allModelsCard().header());
    // Folding drops the browser, so the `browser` pointer must not be used from here on; the
    // checks below ask the card for the new one.
    EXPECT_EQ(card.browser(), nullptr);
    test::click(card.allModelsCard().header());
    ASSERT_NE(card.browser(), nullptr);
    EXPECT_EQ(card.browser()->shownRows().size(), 1u);
}

TEST_F(VornAIUnifiedSettingsCardTest, QuickPicksShowTheActiveModelAndApplyTheirRow) {
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    const auto tiles = card.quickPicks().tiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(test::containsLabel(*tiles[0], "✓ Selected")) << "the router is the configured model";
    EXPECT_TRUE(test::containsLabel(card.quickPicks(), "Active: Quillmere Auto (Smart Cost Router)"));
    EXPECT_TRUE(test::containsLabel(*tiles[3], "Ready on this computer"));
    test::click(*tiles[2]);
    EXPECT_EQ(config.model, "anthropic/claude-sonnet-4-5");
    // The tiles are fetched again after each pick, so the check does not depend on whether a pick
    // rebuilds them.
    EXPECT_TRUE(test::containsLabel(*card.quickPicks().tiles()[2], "✓ Selected"));
    test::click(*card.quickPicks().tiles()[1]);
    EXPECT_EQ(config.model, "openai/gpt-5-mini");
}

TEST_F(VornAIUnifiedSettingsCardTest, SwitchingProviderFillsItsDefaultsAndTheKeyIsSavedOnlyWhenTheKeyringTakesIt) {
    auto& card = makeCard(VornLanguage::en, "the keyring is locked");
    waitForCatalog(card);
    open(card, Section::ownKey, card.ownKeyCard());
    VornOwnKeySection* section = card.ownKeySection();
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->showsKeyBlock());
    EXPECT_TRUE(test::containsLabel(*section, "Sign in to Quillmere above — no separate API key needed."));

    // Set behind the card's back, as a custom address left from earlier. Switching provider must
    // replace it with the new provider's default and not carry it over.
    config.endpointURL = "http://10.0.0.5:9000/v1/chat/completions";
    test::click(section->providerTile(VornAIProvider::openAI));
    EXPECT_EQ(config, (VornAIConfig{VornAIProvider::openAI, defaultEndpoint(VornAIProvider::openAI), "gpt-4o-mini"}));
    EXPECT_EQ(card.uiState().state().get().selectedCategory, VornAIModelFilterCategory::cloud);
    ASSERT_TRUE(section->showsKeyBlock());
    // On a GTK entry this says whether the characters are readable, not whether the field is on
    // screen.
    EXPECT_FALSE(section->keyField().get_visibility()) << "the key is never shown";
    EXPECT_FALSE(section->saveButton().get_sensitive());
    section->keyField().set_text("  sk-secret-1 ");
    ASSERT_TRUE(section->saveButton().get_sensitive());
    test::click(section->saveButton());
    // The spaces around the pasted key are dropped on the way to the keyring, while the field
    // keeps its text exactly as typed, as checked below.
    EXPECT_EQ(savedKeys, std::vector<std::string>{"sk-secret-1"});
    EXPECT_TRUE(test::containsLabel(*section, "The API key was not saved: the keyring is locked"));
    EXPECT_FALSE(test::containsLabel(*section, "API key saved."));
    EXPECT_EQ(section->keyField().get_text(), "  sk-secret-1 ") << "the refused key stays for another try";

    test::click(section->providerTile(VornAIProvider::ollamaLocal));
    EXPECT_EQ(config, (VornAIConfig{VornAIProvider::ollamaLocal, "http://127.0.0.1:11434/api/chat", "llama3.2"}));
    EXPECT_EQ(card.uiState().state().get().selectedCategory, VornAIModelFilterCategory::installed);
    EXPECT_FALSE(section->showsKeyBlock());
    // The refusal belonged to the OpenAI key, so its message must not stay once another provider
    // is chosen.
    EXPECT_FALSE(section->feedback().get_visible());
}

TEST_F(VornAIUnifiedSettingsCardTest, TheEndpointFieldSavesOnlyWebAddressesAndWarnsOfClearText) {
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    open(card, Section::advanced, card.advancedCard());
    VornAdvancedSettingsSection* section = card.advancedSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->status().get_text().raw(),
              fmt::format("fake-1000 · {} models · 1 local installed",
                          VornNumberFormat::of(VornLanguage::en).integer(card.rows().size())));
    EXPECT_EQ(section->endpointField().get_text().raw(), config.endpointURL);
    // A copy, to prove below that a refused address leaves the configuration untouched.
    const std::string saved = config.endpointURL;

    section->endpointField().set_text("ftp://example.com/chat");
    EXPECT_EQ(config.endpointURL, saved);
    EXPECT_TRUE(section->endpointMessage().get_visible());
    EXPECT_EQ(section->endpointField().get_text(), "ftp://example.com/chat") << "the typed text stays to be mended";

    // Plain http to another machine is saved but brings a warning. The loopback address further
    // down is plain http too, yet has none, since that traffic does not leave the computer.
    section->endpointField().set_text("http://192.168.1.20:11434/api/chat");
    EXPECT_EQ(config.endpointURL, "http://192.168.1.20:11434/api/chat");
    EXPECT_NE(section->endpointMessage().get_text().find("unencrypted"), std::string::npos);

    section->endpointField().set_text("http://127.0.0.1:8080/v1/chat/completions");
    EXPECT_EQ(config.endpointURL, "http://127.0.0.1:8080/v1/chat/completions");
    EXPECT_FALSE(section->endpointMessage().get_visible());

    section->modelField().set_text("my-model ");
    EXPECT_EQ(config.model, "my-model ") << "a model id is kept as typed";
    // Editing the endpoint and the model by hand leaves the provider as it was.
    EXPECT_EQ(config.provider, VornAIProvider::quillmereCredits);
}

// The card speaks the language its host publishes from the moment it changes.
TEST_F(VornAIUnifiedSettingsCardTest, TheCardFollowsTheHostsLanguageAtOnce) {
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    card.uiState().selectCategory(VornAIModelFilterCategory::vision);
    EXPECT_TRUE(test::containsLabel(card, "2. Quick Model Selection"));
    // No main loop runs between this line and the checks, so the card has to redraw within the
    // call.
    hostLanguage.set(VornLanguage::tr);
    EXPECT_TRUE(test::containsLabel(card, "2. Hızlı Model Seçimi"));
    EXPECT_TRUE(
        test::containsLabel(card, fmt::format("Tüm modelleri gör ve ara ({} model)",
                                              VornNumberFormat::of(VornLanguage::tr).integer(card.rows().size()))));
    EXPECT_EQ(card.uiState().state().get().selectedCategory, VornAIModelFilterCategory::vision)
        << "the view state outlives the redraw";
}

// The account's sign-in error is kept as what went wrong, and the card writes it in each language it switches to.
TEST_F(VornAIUnifiedSettingsCardTest, TheAccountsSignInErrorReadsInTheLanguageShown) {
    auto& card = makeCard(VornLanguage::en);
    // A token of blanks only is refused. The error is raised once, before the loop, so each pass
    // shows the same stored error in another language; English comes again at the end to show that
    // switching back works.
    credits->saveManualToken("   ");
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::tr, VornLanguage::ar, VornLanguage::en}) {
        SCOPED_TRACE(language.rawValue());
        hostLanguage.set(language);
        EXPECT_TRUE(test::iterateMainContextUntil([&] {
            return test::containsLabel(card, vornText("Please paste a valid Quillmere token.",
                                                      "Lütfen geçerli bir Quillmere jetonu yapıştırın.", language));
        }));
    }
}

// In every language the card keeps to the width it is given, and the model in use shows whole under its
// section's titles, however long the word for "Active" is there, as does each quick pick's model.
TEST_F(VornAIUnifiedSettingsCardTest, TheCardAndTheActiveModelFitInEveryLanguage) {
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    for (const auto language : VornLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue());
        hostLanguage.set(language);
        // The model's name, set apart from the text around it in a right-to-left language.
        const auto shows = [&card](const std::string& part) {
            return card.quickPicks().activeLabel().get_text().raw().find(part) != std::string::npos;
        };
        ASSERT_TRUE(test::iterateMainContextUntil([&] {
            return shows(vornText("Active", "Aktif", language)) && shows("Quillmere Auto");
        })) << card.quickPicks().activeLabel().get_text().raw();
        // The label has its new text already, but its size and position date from the last layout.
        // Two frames bring them up to date before they are measured.
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 2)));
        // The accessor gives a const label, while gtkmm's get_layout() is not const. Nothing is
        // changed through the cast.
        auto& active = const_cast<Gtk::Label&>(card.quickPicks().activeLabel());
        EXPECT_FALSE(active.get_layout()->is_ellipsized());
        graphene_rect_t bounds{};
        // The bounds are in the card's coordinates, so 0 is its left edge and get_width() its
        // right edge, whichever way the language runs.
        ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(active.gobj()), GTK_WIDGET(card.gobj()), &bounds));
        EXPECT_GE(bounds.origin.x, 0);
        EXPECT_LE(bounds.origin.x + bounds.size.width, static_cast<float>(card.get_width()));
        EXPECT_LE(card.get_width(), 640 + 1) << "the card fits the width it is given";
        // Nor is the name of a quick pick's model cut.
        const auto* cut = test::findWidget<Gtk::Label>(card, [](Gtk::Label& label) {
            return label.has_css_class("vorn-quick-pick-model") && label.get_layout()->is_ellipsized();
        });
        EXPECT_EQ(cut, nullptr) << (cut ? cut->get_text().raw() : "");
        if (language == VornLanguage::ru || language == VornLanguage::ar || language == VornLanguage::fa ||
            language == VornLanguage::fr)
            test::writeScreenshot(
                *window.get_child(),
                test::artefactsDirectory() / fmt::format("ai-settings-card-active-{}.png", language.rawValue()));
    }
}

// A model's name in the list of all models takes a second line beside its badge rather than being cut: at a row's
// width where the router's name fits on one line in English and German, it takes two in Russian and French, whose
// words for it and for "Recommended" run long. A name longer than two lines is cut at the end of the second.
TEST_F(VornAIUnifiedSettingsCardTest, AModelsNameTakesASecondLineBesideItsBadgeAndIsCutAfterIt) {
    constexpr int rowWidth = 440;
    auto& card = makeCard(VornLanguage::en);
    waitForCatalog(card);
    const struct {
        VornLanguage language;
        const char* longName;  // in place of the router's own, when given
        // The line count alone does not tell a name that fits from one that is cut: the router's
        // French name and the long one both take 2 lines, and only `cut` sets them apart.
        int lines;
        bool cut;
    } cases[] = {
        {VornLanguage::en, nullptr, 1, false},
        {VornLanguage::de, nullptr, 1, false},
        {VornLanguage::ru, nullptr, 2, false},
        {VornLanguage::fr, nullptr, 2, false},
        {VornLanguage::fr,
         "Quillmere Auto, the router whose name runs on and on, well past the two lines that a row gives the name of "
         "its model",
         2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.rawValue());
        hostLanguage.set(c.language);
        // Looked up again for each case, because the rows may be rebuilt when the language changes
        // and an earlier iterator would then be invalid.
        const auto router = std::find_if(card.rows().begin(), card.rows().end(),
                                         [](const VornUnifiedModelRowItem& row) { return row.isManagedAutoRouter; });
        ASSERT_NE(router, card.rows().end());
        // A copy, so that the long name replaces the router's in this row alone and not in the
        // card's own rows.
        VornUnifiedModelRowItem shown = *router;
        if (c.longName) shown.displayName = c.longName;
        Gtk::Window rowWindow;
        rowWindow.add_css_class("vorn-window");
        VornModelRowView view(VornGlassTokens::accentViolet, c.language);
        view.show(shown, false);
        rowWindow.set_child(view);
        // Only the width is fixed; -1 leaves the height to the row, which can then grow by a
        // second line.
        rowWindow.set_default_size(rowWidth, -1);
        rowWindow.present();
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(rowWindow, 2)));
        auto* name = test::findWidget<Gtk::Label>(
            view, [](Gtk::Label& label) { return label.has_css_class("vorn-model-name"); });
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->get_layout()->get_line_count(), c.lines) << name->get_text().raw();
        EXPECT_EQ(name->get_layout()->is_ellipsized(), c.cut) << name->get_text().raw();
        rowWindow.destroy();
    }
}

// Pictures of the card in each provider's state, in English, Turkish and Russian, for a person to look at; the
// router's long name in the list of all models shows whole beside its badge.
TEST_F(VornAIUnifiedSettingsCardTest, PicturesOfEveryProviderInThreeLanguages) {
    // `config` carries over between the passes: each ends on the local provider, so the next card
    // starts there until the first tile is clicked. Three languages and three providers make nine
    // pictures.
    for (const VornLanguage language : {VornLanguage::en, VornLanguage::tr, VornLanguage::ru}) {
        auto& card = makeCard(language);
        waitForCatalog(card);
        open(card, Section::allModels, card.allModelsCard());
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 4)));
        // Only a mapped label counts, that is, one really on screen.
        const auto* router = test::findWidget<Gtk::Label>(card, [](Gtk::Label& label) {
            return label.has_css_class("vorn-model-name") && label.get_mapped() &&
                   label.get_text().raw().starts_with("Quillmere Auto");
        });
        ASSERT_NE(router, nullptr) << language.rawValue();
        EXPECT_FALSE(const_cast<Gtk::Label*>(router)->get_layout()->is_ellipsized()) << router->get_text().raw();
        open(card, Section::ownKey, card.ownKeyCard());
        open(card, Section::advanced, card.advancedCard());
        for (const VornAIProvider provider :
             {VornAIProvider::quillmereCredits, VornAIProvider::openAI, VornAIProvider::ollamaLocal}) {
            test::click(card.ownKeySection()->providerTile(provider));
            ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 4)));
            EXPECT_LE(card.get_width(), 640 + 1) << "the card fits the width it is given";
            test::writeScreenshot(*window.get_child(),
                                  test::artefactsDirectory() / fmt::format("ai-settings-card-{}-{}.png",
                                                                           rawValue(provider), language.rawValue()));
        }
        // Drops this pass's card, and `card` with it, before the next pass builds another in the
        // same window.
        window.unset_child();
    }
}

}  // namespace
}  // namespace vorn
