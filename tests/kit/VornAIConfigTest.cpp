/*
 * Settings for the AI provider are tested here: how defaults are filled in, where the gateway
 * address comes from, and how a config is stored as JSON. An address is looked up in a fixed
 * order: an explicit override, the environment, the user defaults, then the built-in one.
 * VornAIConfig::make resolves it once and keeps the result as a plain string. Each test that
 * depends on the environment sets or clears the variable itself, so the machine's own settings do
 * not leak in.
 */
#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/VornUserDefaults.hpp"
#include "support/unit/ScopedEnvironment.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vorn::VornAIConfig;
using vorn::VornAIProvider;
using vorn::VornGatewayAddress;

namespace {

using vorn::test::ScopedEnvironment;

TEST(VornAIConfig, AbsentValuesTakeTheProviderDefaultsAndGivenOnesStay) {
    // A gateway address set on the developer's machine would otherwise change the built-in
    // endpoint expected below.
    ScopedEnvironment none("QUILLMERE_API_URL", std::nullopt);
    auto ollama = VornAIConfig::make(VornAIProvider::ollamaLocal);
    EXPECT_EQ(ollama.endpointURL, "http://127.0.0.1:11434/api/chat");
    EXPECT_EQ(ollama.model, "llama3.2");
    EXPECT_EQ(VornAIConfig::make(VornAIProvider::openAI).model, "gpt-4o-mini");
    EXPECT_EQ(VornAIConfig::make(VornAIProvider::quillmereCredits).endpointURL,
              std::string(VornGatewayAddress::defaultGatewayURL) + "/v1/ai/chat/completions");
    // An empty string counts as given, so only an absent argument takes the default.
    auto empty = VornAIConfig::make(VornAIProvider::openAI, "", "");
    EXPECT_EQ(empty.endpointURL, "");
    EXPECT_EQ(empty.model, "");
}

TEST(VornAIConfig, TheGatewayEndpointFollowsTheAddressAtCreation) {
    ScopedEnvironment env("QUILLMERE_API_URL", "  https://gw.example/// \n");
    auto built = VornAIConfig::make(VornAIProvider::quillmereCredits);
    EXPECT_EQ(built.endpointURL, "https://gw.example/v1/ai/chat/completions");
    {
        ScopedEnvironment changed("QUILLMERE_API_URL", "https://other.example");
        EXPECT_EQ(VornAIConfig::make(VornAIProvider::quillmereCredits).endpointURL,
                  "https://other.example/v1/ai/chat/completions");
    }
    // The config made earlier keeps its endpoint, since the address is read at creation and not at
    // each use.
    EXPECT_EQ(built.endpointURL, "https://gw.example/v1/ai/chat/completions");
}

TEST(VornGatewayAddress, OverrideThenEnvironmentThenBuiltIn) {
    ScopedEnvironment env("QUILLMERE_API_URL", "https://env.example/");
    EXPECT_EQ(VornGatewayAddress::resolved(" https://override.example// "), "https://override.example");
    // An override of nothing but spaces counts as absent, so the search goes on to the
    // environment.
    EXPECT_EQ(VornGatewayAddress::resolved("   "), "https://env.example");
    EXPECT_EQ(VornGatewayAddress::resolved(std::nullopt), "https://env.example");
    // Slashes are not blank, so this override is chosen, and stripping them leaves an empty
    // address.
    EXPECT_EQ(VornGatewayAddress::resolved("///"), "");
    // A blank variable is passed over in the same way as a blank override.
    ScopedEnvironment blank("QUILLMERE_API_URL", " ");
    EXPECT_EQ(VornGatewayAddress::resolved(std::nullopt), VornGatewayAddress::defaultGatewayURL);
}

TEST(VornGatewayAddress, TheUserDefaultsTextComesAfterTheEnvironment) {
    vorn::test::TemporaryDirectory config{"vorn-gateway"};
    // The defaults are stored below this folder, so it must be redirected before standard() is
    // used, or the test would write into the user's real settings.
    ScopedEnvironment home("XDG_CONFIG_HOME", config.path().string());
    ScopedEnvironment env("QUILLMERE_API_URL", std::nullopt);
    ASSERT_TRUE(
        vorn::VornUserDefaults::standard().set(VornGatewayAddress::userDefaultsKey, " https://defaults.example/ "));
    EXPECT_EQ(VornGatewayAddress::resolved(std::nullopt), "https://defaults.example");
    {
        ScopedEnvironment set("QUILLMERE_API_URL", "https://env.example");
        EXPECT_EQ(VornGatewayAddress::resolved(std::nullopt), "https://env.example");
    }
    // Blank text in the defaults is accepted by set() but skipped on lookup, so the built-in
    // address applies.
    ASSERT_TRUE(vorn::VornUserDefaults::standard().set(VornGatewayAddress::userDefaultsKey, "  "));
    EXPECT_EQ(VornGatewayAddress::resolved(std::nullopt), VornGatewayAddress::defaultGatewayURL);
}

TEST(VornAIProvider, DisplayNameIsWrittenInTheLanguageAskedFor) {
    using vorn::VornLanguage;
    EXPECT_EQ(vorn::displayName(VornAIProvider::ollamaLocal, VornLanguage::tr), "Yerel Ollama (%100 Çevrimdışı)");
    EXPECT_EQ(vorn::displayName(VornAIProvider::quillmereCredits, VornLanguage::tr),
              "Quillmere Kredisi (quillmere.com)");
    EXPECT_EQ(vorn::displayName(VornAIProvider::openAI, VornLanguage::en), "OpenAI-Compatible (BYO Key)");
    EXPECT_EQ(vorn::displayName(VornAIProvider::quillmereCredits, VornLanguage::en),
              "Quillmere Credits (quillmere.com)");
}

TEST(VornAIConfig, ReadingNeedsAllThreeKeysAndAKnownProvider) {
    auto config = VornAIConfig::make(VornAIProvider::openAI, "https://llm.example/v1/chat/completions", "m");
    auto j = config.toJSON();
    EXPECT_EQ(
        j, (json{{"provider", "openAI"}, {"endpointURL", "https://llm.example/v1/chat/completions"}, {"model", "m"}}));
    EXPECT_EQ(VornAIConfig::fromJSON(j), config);
    // Unknown keys are ignored on reading, so a file with additional members still loads.
    auto extra = j;
    extra["temperature"] = 1;
    EXPECT_EQ(VornAIConfig::fromJSON(extra), config);
    // Each pass removes one key from a fresh copy, which shows that every one of the three is
    // required and that none is replaced by a default.
    for (const char* key : {"provider", "endpointURL", "model"}) {
        auto missing = j;
        missing.erase(key);
        EXPECT_FALSE(VornAIConfig::fromJSON(missing)) << key;
    }
    // Provider names are matched with their exact case.
    j["provider"] = "OpenAI";
    EXPECT_FALSE(VornAIConfig::fromJSON(j));
    EXPECT_EQ(vorn::fromRawValue<VornAIProvider>("openAI"), VornAIProvider::openAI);
}

}  // namespace
