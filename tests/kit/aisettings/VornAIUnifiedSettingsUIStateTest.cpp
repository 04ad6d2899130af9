/*
 * Drives the state behind the AI settings card: which sections are open, the model filter, the
 * provider switch and the key field. The tests change the card through its methods and read the
 * result from state().get(). Saving and clearing a key are asynchronous: the card hands a
 * completion callback to a function supplied by the test, which keeps it and calls it later. That
 * lets the tests look at the card before the answer, after it, and after the card that asked is
 * gone.
 */
#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Cloud/VornAIUnifiedSettingsUIState.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vorn {
namespace {

using Category = VornAIModelFilterCategory;
using Section = VornAIUnifiedSettingsUIState::Section;

TEST(VornAIUnifiedSettingsUIStateTest, ANewCardStartsCollapsedUnfilteredAndEmpty) {
    VornAIUnifiedSettingsUIState card;
    for (const Section section : {Section::budgetEditor, Section::allModels, Section::ownKey, Section::advanced})
        EXPECT_FALSE(card.state().get().isExpanded(section));
    EXPECT_EQ(card.state().get().selectedCategory, Category::all);
    EXPECT_EQ(card.state().get().searchQuery, "");
    EXPECT_FALSE(card.canSaveAPIKey());
    // Opening one section leaves the others as they are.
    card.toggle(Section::ownKey);
    EXPECT_TRUE(card.state().get().isExpanded(Section::ownKey));
    EXPECT_FALSE(card.state().get().isExpanded(Section::advanced));
}

TEST(VornAIUnifiedSettingsUIStateTest, SwitchingProviderFillsItsDefaultsAndPointsTheFilter) {
    // The flag anyLocal says whether local models exist. It changes the outcome for Ollama alone,
    // where the filter goes to installed models if there are some and to local ones if not.
    struct Case {
        VornAIProvider provider;
        bool anyLocal;
        const char* model;
        Category category;
    };
    for (const Case& c : {Case{VornAIProvider::quillmereCredits, true, "quillmere-auto", Category::quillmere},
                          Case{VornAIProvider::openAI, false, "gpt-4o-mini", Category::cloud},
                          Case{VornAIProvider::ollamaLocal, true, "llama3.2", Category::installed},
                          Case{VornAIProvider::ollamaLocal, false, "llama3.2", Category::local}}) {
        VornAIUnifiedSettingsUIState card;
        card.setAPIKeyInput("sk-typed");
        const VornAIConfig config = card.selectProvider(c.provider, c.anyLocal);
        EXPECT_EQ(config, (VornAIConfig{c.provider, defaultEndpoint(c.provider), c.model}));
        EXPECT_EQ(card.state().get().selectedCategory, c.category);
        EXPECT_EQ(card.state().get().apiKeyInput, "sk-typed") << "typed text survives a provider switch";
    }
    EXPECT_EQ(defaultEndpoint(VornAIProvider::ollamaLocal), "http://127.0.0.1:11434/api/chat");
}

// The keyring's side of a save: keeps the key and answers when told.
struct FakeKeyring {
    std::vector<std::string> saved;
    // Holds the latest save's callback. Nothing is answered until a test calls it, which keeps the
    // card in its saving state for as long as the test needs.
    std::function<void(tl::expected<void, std::string>)> pendingSave;
    int clears = 0;

    // The returned function captures this fake by pointer, so the fake must stay alive and in
    // place while a card may call it.
    VornAIUnifiedSettingsUIState::SaveKey saver() {
        return [this](const std::string& key, auto done) {
            saved.push_back(key);
            pendingSave = std::move(done);
        };
    }
};

TEST(VornAIUnifiedSettingsUIStateTest, AKeyIsReportedSavedOnlyOnceTheKeyringTookIt) {
    VornAIUnifiedSettingsUIState card;
    FakeKeyring keyring;
    // Whitespace alone counts as no key: the save must end before the keyring is asked.
    card.setAPIKeyInput(" \n\t");
    EXPECT_FALSE(card.canSaveAPIKey());
    card.saveAPIKey(keyring.saver(), VornLanguage::en);
    EXPECT_TRUE(keyring.saved.empty());

    // The keyring receives the trimmed key, while the field keeps the text as typed until a save
    // succeeds.
    card.setAPIKeyInput("  sk-test-123\n");
    card.saveAPIKey(keyring.saver(), VornLanguage::en);
    ASSERT_EQ(keyring.saved, std::vector<std::string>{"sk-test-123"});
    EXPECT_TRUE(card.state().get().isSavingAPIKey);
    EXPECT_FALSE(card.canSaveAPIKey()) << "one save at a time";
    EXPECT_FALSE(card.state().get().apiKeyFeedback);
    keyring.pendingSave(tl::unexpected(std::string("the keyring is locked")));
    ASSERT_TRUE(card.state().get().apiKeyFeedback);
    EXPECT_TRUE(card.state().get().apiKeyFeedback->isError);
    EXPECT_EQ(card.state().get().apiKeyFeedback->text, "The API key was not saved: the keyring is locked");
    EXPECT_EQ(card.state().get().apiKeyInput, "  sk-test-123\n") << "a refused key stays for another try";

    // The refusal must have ended the saving state, or this retry would not go out. The feedback
    // uses the language passed with this save, not that of the first.
    card.saveAPIKey(keyring.saver(), VornLanguage::tr);
    // Empty braces make a tl::expected without an error, which means success.
    keyring.pendingSave({});
    EXPECT_EQ(card.state().get().apiKeyFeedback, (VornAIKeyFeedback{"API anahtarı kaydedildi.", false}));
    EXPECT_EQ(card.state().get().apiKeyInput, "");

    card.selectProvider(VornAIProvider::openAI, false);
    EXPECT_FALSE(card.state().get().apiKeyFeedback) << "any tile tap drops the feedback";
}

TEST(VornAIUnifiedSettingsUIStateTest, ClearingEmptiesTheFieldAndSaysSoWhenTheKeyringIsDone) {
    VornAIUnifiedSettingsUIState card;
    std::function<void()> pending;
    card.setAPIKeyInput("half-typed");
    // Only stores the callback, so the next check sees the field before the keyring is done: the
    // text must still be there.
    card.clearAPIKey([&](std::function<void()> done) { pending = std::move(done); }, VornLanguage::en);
    EXPECT_EQ(card.state().get().apiKeyInput, "half-typed");
    pending();
    EXPECT_EQ(card.state().get().apiKeyInput, "");
    EXPECT_EQ(card.state().get().apiKeyFeedback, (VornAIKeyFeedback{"API key removed.", false}));
}

// The keyring's answer to a closed card reaches no card: not even a new one made where the closed one
// lived, which an answer holding the old card's address would write into.
TEST(VornAIUnifiedSettingsUIStateTest, AnAnswerAfterTheCardClosedIsDropped) {
    FakeKeyring keyring;
    std::optional<VornAIUnifiedSettingsUIState> card(std::in_place);
    const auto* place = &*card;
    card->setAPIKeyInput("sk-1");
    card->saveAPIKey(keyring.saver(), VornLanguage::en);
    // Destroys the first card and builds a second in the same storage, while the first one's
    // callback is still pending.
    card.emplace();
    // The test proves nothing unless both cards share one address, so this is checked first.
    ASSERT_EQ(&*card, place);
    card->setAPIKeyInput("sk-2");
    const auto before = card->state().get();
    int changes = 0;
    // Connected after the setup, so that it counts only what the late answer causes. The count
    // also catches a write that leaves the state equal to the snapshot.
    const ScopedConnection watch = card->state().signalChanged().connect([&](const auto&) { ++changes; });
    keyring.pendingSave({});
    EXPECT_EQ(card->state().get(), before);
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace vorn
