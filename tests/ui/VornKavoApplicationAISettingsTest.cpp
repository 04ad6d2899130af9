// The AI settings card in the running application: the provider, the own key in the keyring and a
// model out of a thousand reach the settings file and the assistant's next request.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Views/KavoMainView.hpp"
#include "app/Views/KavoSettingsAIAgentTab.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "kit/Cloud/VornAIModelRegistry.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornAIUnifiedSettingsCard.hpp"
#include "kit/UI/VornAdvancedSettingsSection.hpp"
#include "kit/UI/VornAllModelsBrowser.hpp"
#include "kit/UI/VornDisclosureCard.hpp"
#include "kit/UI/VornOwnKeySection.hpp"
#include "support/unit/FakeChatBackend.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/RecordingHttpServer.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/SecretServiceDaemon.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// Also the threshold by which `shownCard` tells the served catalog from a card that does not hold
// it yet.
constexpr int fakeModelCount = 1000;
constexpr const char* ownKey = "sk-own-test-7f3a";
constexpr const char* chatPath = "/chat/completions";

// The shipped catalog and a provider on the fake server that offers a thousand models.
std::string catalogWithAThousandModels(const std::string& providerBaseURL) {
    // Starting from the shipped document keeps its own providers and models in the served one,
    // which therefore holds more than a thousand models.
    VornAIModelCatalogDocument document = VornAIModelRegistry::loadBundledFallback();
    document.catalogVersion = "fake-1000";
    // A copy of a shipped provider supplies the fields that are not set here. `at` throws if the
    // shipped catalog has fewer than two entries.
    VornAIProviderSpec provider = document.providers.at(1);
    provider.id = "fakeco";
    provider.name = provider.shortName = "FakeCo";
    provider.apiFormat = "openai-compatible";
    provider.defaultBaseUrl = providerBaseURL;
    provider.chatPath = chatPath;
    document.providers.push_back(provider);
    // Copied by value, because the `push_back` calls below can move the vector's storage and would
    // leave a reference dangling.
    const VornAIModelSpec pattern = document.models.at(1);
    for (int i = 0; i < fakeModelCount; ++i) {
        VornAIModelSpec model = pattern;
        // The catalog id and the API's model id differ: number 777 is `fakeco/fake-0777` in the
        // catalog and `fake-0777` in the settings and the request. The four-digit padding gives
        // the names one length, so the search for "Fake Model 0777" can match one row alone.
        model.id = fmt::format("fakeco/fake-{:04}", i);
        model.providerId = provider.id;
        model.apiModelId = fmt::format("fake-{:04}", i);
        // Otherwise the thousand copies would all share the aliases of the model they were copied
        // from.
        model.aliases.clear();
        model.displayName = fmt::format("Fake Model {:04}", i);
        model.sortOrder = 50 + i;
        document.models.push_back(std::move(model));
    }
    return document.toJSON().dump();
}

// The AI card of the open settings sheet, once it holds the fetched catalog.
VornAIUnifiedSettingsCard* shownCard(VornKavoAppDelegate& delegate) {
    // Each link of the chain may still be absent while the application starts or the sheet opens,
    // so a missing one gives null and the caller can ask again.
    auto* window = delegate.windowController()->window();
    auto* mainView = window ? findWidget<KavoMainView>(*window) : nullptr;
    auto* sheet = mainView ? mainView->settingsSheet() : nullptr;
    auto* tab = sheet ? findWidget<KavoSettingsAIAgentTab>(*sheet) : nullptr;
    auto* card = tab ? tab->aiSettingsCard() : nullptr;
    // The served catalog is the shipped models plus the thousand, so a card with a thousand rows
    // or fewer does not count as ready.
    return card && card->rows().size() > fakeModelCount ? card : nullptr;
}

void unfold(VornDisclosureCard& section, Gtk::Widget* content) {
    // Clicks only while the content is missing, so that a repeated step does not click the header
    // of an open section again. `content` is the pointer from before the click, and callers must
    // fetch it anew afterwards.
    if (!content) click(section.header());
}

// The application's home for these tests: an empty store with the hot key off, a data folder of its own, and the
// model catalog served on loopback by `serveCatalog`.
struct HomeWithACatalog {
    // `serveCatalog` may capture by reference, so whatever it refers to must outlive this home.
    // The store is written in the body, after all members exist, and must be there before the
    // application is run on it.
    explicit HomeWithACatalog(RecordingHttpServer::Handler serveCatalog)
        : catalogServer(std::move(serveCatalog)),
          catalogURL(std::string(VornAIModelRegistry::catalogURLEnvironmentVariable),
                     fmt::format("http://127.0.0.1:{}/models.json", catalogServer.port())),
          dataHome("XDG_DATA_HOME", (temp.path() / "data").string()) {
        KavoSettings settings;
        settings.globalHotkeyEnabled = false;
        writeStore(storeDirectory, {}, settings);
    }

    // Members are initialised in the order of declaration, whatever the initialiser list says. The
    // folder and the server come first, because the environment values need the folder's path and
    // the server's port, and `storeDirectory` needs the folder as well. On destruction the two
    // variables go before the server and the folder they name.
    TemporaryDirectory temp;
    RecordingHttpServer catalogServer;
    ScopedEnvironment catalogURL;
    ScopedEnvironment dataHome;
    const std::filesystem::path storeDirectory = temp.path() / "store";
};

}  // namespace

// Two fake servers stand for the two providers, and each counts its own requests. The script takes
// the card through the own-key provider, the key, the model and one prompt, then through the local
// provider and a second prompt. The checks after the run look at what arrived at each server and
// what was left on disk.
TEST(VornKavoApplication, TheAISettingsCardChoosesProviderKeyAndModelForTheAssistantsNextTurn) {
    PrivateSessionBus bus;
    SecretServiceDaemon keyring(bus);
    ASSERT_TRUE(keyring.start());
    FakeChatBackend ownKeyServer(FakeChatBackend::Dialect::openAI);
    // Makes the key part of the exchange: the reply depends on the key having travelled from the
    // card through the keyring into the request.
    ownKeyServer.requireKey(ownKey);
    ownKeyServer.answer(FakeChatBackend::Reply::text("Hello from the picked model."));
    FakeChatBackend ollama(FakeChatBackend::Dialect::ollama);
    ollama.answer(FakeChatBackend::Reply::text("Hello from the local server."));
    std::string providerBase = ownKeyServer.endpoint();
    // Cuts the 17 characters of `chatPath` off the end, since the catalog names base and path
    // separately and the two must join to the server's endpoint again. This needs an endpoint that
    // ends in `chatPath`.
    providerBase.resize(providerBase.size() - std::string(chatPath).size());
    const std::string catalog = catalogWithAThousandModels(providerBase);
    // The handler holds `catalog` by reference, so the string is declared before `home` and
    // outlives the server inside it. It answers whatever path is asked.
    HomeWithACatalog home([&catalog](const auto&) { return RecordingHttpServer::Response{200, catalog}; });

    const auto run = runScripted(optionsOn(home.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& chat = dynamic_cast<KavoAIChatViewModel&>(vm.aiChatControl());
        const auto language = vm.settingsEditing().state.language.get();
        // Reads the settings anew on each call and returns a copy, so a step compares against the
        // value of that moment.
        const auto config = [&vm] { return vm.settingsEditing().state.settings.get().aiConfig; };
        const auto card = [&delegate] { return shownCard(delegate); };
        // Sends the prompt on its first call and afterwards only reports whether the turn is over.
        // The lambda is copied into two steps below, and each copy has its own `asked`, so each
        // step sends one prompt. The test on the last line relies on `runPrompt` having set the
        // running state before it returns.
        const auto turnEnded = [&vm, asked = false]() mutable {
            if (!asked) vm.aiChatControl().runPrompt("Say hello.");
            asked = true;
            return !vm.aiChatControl().isRunning();
        };
        return Script::Steps{
            {"the settings open on the AI tab with the fetched catalog",
             [&vm, card] {
                 // The sheet is asked for only while it is not shown, because this step may be
                 // tried many times before the catalog has arrived.
                 if (!vm.presentation().showSettingsSheet().get()) vm.presentation().showAISettings();
                 return card() != nullptr;
             }},
            {"the own key provider is chosen",
             [card, config] {
                 unfold(card()->ownKeyCard(), card()->ownKeySection());
                 // The section may not exist right after the header's click. The step then reports
                 // false through the unchanged provider and can be tried again.
                 if (auto* section = card()->ownKeySection()) click(section->providerTile(VornAIProvider::openAI));
                 return config().provider == VornAIProvider::openAI;
             }},
            {"the key field hides what is typed and the keyring takes the key",
             [card, &chat, language, typed = false]() mutable {
                 // Safe to dereference only because the step before passed by clicking a tile
                 // inside this section.
                 auto& section = *card()->ownKeySection();
                 EXPECT_FALSE(section.keyField().get_visibility());
                 // Saving goes through the keyring and may take several passes. `typed` keeps a
                 // later pass from filling the field and pressing Save again while the result is
                 // awaited.
                 if (!typed) {
                     section.keyField().set_text(ownKey);
                     click(section.saveButton());
                     typed = true;
                 }
                 // Both the chat's own state and the text shown to the user must agree, so a
                 // message without a key that the assistant can use does not pass.
                 return chat.hasSavedBYOKey().get() &&
                        section.feedback().get_text().raw() ==
                            vornText("API key saved.", "API anahtarı kaydedildi.", language);
             }},
            {"a model is picked out of the thousand",
             [card, config] {
                 unfold(card()->allModelsCard(), card()->browser());
                 // Fetched again after `unfold`, since the pointer passed to it was taken before
                 // the section opened.
                 auto* browser = card()->browser();
                 if (!browser) return false;
                 browser->searchField().set_text("Fake Model 0777");
                 // Row 0 is the wanted model only once the search has narrowed the list to one
                 // row. Activating it earlier could pick a different model.
                 if (browser->shownRows().size() != 1) return false;
                 browser->activate(0);
                 return config().model == "fake-0777";
             }},
            {"the assistant's next turn asks the picked model with the own key", turnEnded},
            {"the local Ollama provider is chosen",
             [card, config] {
                 click(card()->ownKeySection()->providerTile(VornAIProvider::ollamaLocal));
                 return config().provider == VornAIProvider::ollamaLocal;
             }},
            {"the endpoint and model are typed in the advanced section",
             [card, config, &ollama] {
                 unfold(card()->advancedCard(), card()->advancedSection());
                 auto* section = card()->advancedSection();
                 if (!section) return false;
                 // The step passes once the settings hold both values, so the next prompt cannot
                 // start with the new endpoint and the old model.
                 section->endpointField().set_text(ollama.endpoint());
                 section->modelField().set_text("llama3.2");
                 return config().endpointURL == ollama.endpoint() && config().model == "llama3.2";
             }},
            {"the assistant's next turn asks the local server", turnEnded},
            {"a picture of the settings' AI tab",
             [&delegate] {
                 auto* sheet = findWidget<KavoMainView>(*delegate.windowController()->window())->settingsSheet();
                 writeScreenshot(*sheet, artefactsDirectory() / "settings-ai-card-in-the-application.png");
                 return true;
             }},
        };
    });
    EXPECT_EQ(run.failedStep, "");

    // One request on each server shows that neither prompt went to the wrong provider or was sent
    // twice. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(ownKeyServer.requests().size(), 1u);
    EXPECT_EQ(ownKeyServer.requestBody(0).value("model", ""), "fake-0777");
    EXPECT_EQ(ownKeyServer.requests()[0].headers.at("authorization"), fmt::format("Bearer {}", ownKey));
    ASSERT_EQ(ollama.requests().size(), 1u);
    EXPECT_EQ(ollama.requestBody(0).value("model", ""), "llama3.2");

    // A new store on the same folder reads what the run left on disk, not the state the
    // application held in memory.
    KavoPersistenceStore reread(home.storeDirectory);
    EXPECT_EQ(reread.loadSettings().aiConfig,
              VornAIConfig::make(VornAIProvider::ollamaLocal, ollama.endpoint(), "llama3.2"));
    // The key lives only in the keyring: neither the settings file nor the log holds it.
    for (const auto& file : {home.storeDirectory / "settings.json", home.storeDirectory / "logs" / "vornkavo.log"}) {
        std::ifstream in(file);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(text.find(ownKey), std::string::npos) << file;
    }
}

// The settings' AI tab opened in Arabic, every folding section of its card opened too, lays out without a
// warning or a critical of GTK, each of which the tests' log writer turns into a failure (a row of a symbol and
// wrapping text once measured itself a pixel shorter than it is, which GTK reports as a critical).
TEST(VornKavoApplication, TheAITabOpensInArabicWithoutAToolkitWarning) {
    // The catalog request gets a 404 here, so this test works without the thousand models, and its
    // `card` does not wait for a number of rows as `shownCard` does.
    HomeWithACatalog home([](const auto&) { return RecordingHttpServer::Response{404, ""}; });
    // Set before the run so that the application starts in Arabic. The choice is static and
    // outlasts the run, which is why it is set back to English at the end.
    VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::ar));

    const auto run = runScripted(optionsOn(home.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        const auto sheet = [&delegate] {
            auto* window = delegate.windowController()->window();
            auto* mainView = window ? findWidget<KavoMainView>(*window) : nullptr;
            return mainView ? mainView->settingsSheet() : nullptr;
        };
        const auto card = [sheet] {
            auto* tab = sheet() ? findWidget<KavoSettingsAIAgentTab>(*sheet()) : nullptr;
            return tab ? tab->aiSettingsCard() : nullptr;
        };
        // The frame counter is made on the first call, because the sheet does not exist while the
        // steps are being listed. The lambda is copied into two steps while `frames` is still
        // empty, so each step counts three frames of its own.
        const auto drawn = [sheet, frames = std::optional<std::function<bool()>>()]() mutable {
            if (!frames) frames = afterFrames(*sheet(), 3);
            return (*frames)();
        };
        return Script::Steps{
            {"the settings open on the AI tab, in Arabic",
             [&vm, card] {
                 if (!vm.presentation().showSettingsSheet().get()) vm.presentation().showAISettings();
                 return vm.settingsEditing().state.language.get() == VornLanguage::ar && card() != nullptr;
             }},
            {"the tab is drawn", drawn},
            {"each folding section of the card opens",
             [card] {
                 // Each section gets its own click, and the pointers are asked for again on the
                 // return line. A pass that finds one still missing reports false, and the next
                 // pass clicks only the closed ones.
                 unfold(card()->allModelsCard(), card()->browser());
                 unfold(card()->ownKeyCard(), card()->ownKeySection());
                 unfold(card()->advancedCard(), card()->advancedSection());
                 return card()->browser() && card()->ownKeySection() && card()->advancedSection();
             }},
            {"the open sections are drawn", drawn},
            {"a picture of the tab",
             [sheet] {
                 writeScreenshot(*sheet(), artefactsDirectory() / "settings-ai-tab-in-the-application-ar.png");
                 return true;
             }},
        };
    });
    // Comes before the check so that later tests get English even when the script failed.
    VornLanguage::setCurrent(VornLanguageSelection::explicitLanguage(VornLanguage::en));
    EXPECT_EQ(run.failedStep, "");
}
