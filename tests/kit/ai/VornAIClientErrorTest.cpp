/*
 * Checks the part of the AI client that reads answers without any network: HTTP error bodies
 * become typed errors, those errors become English and Turkish sentences, and billing figures are
 * read from a body or from headers. Parsing keeps the provider's text mostly as it came, and the
 * descriptions trim it later. Each test is a table of inputs with the exact result expected.
 */
#include "kit/Cloud/VornAIClient.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using Kind = VornAIClientError::Kind;
using nlohmann::json;

// Status 402 splits into two cases, an exceeded app budget or missing credits; the other statuses
// here stay plain HTTP errors, even a 429 whose code speaks of a quota.
TEST(VornAIClientError, ErrorAnswersBecomeTheirCases) {
    struct Case {
        long status;
        std::string body;
        VornAIClientError expected;
    };
    // Longer than the 300 characters kept for an HTTP error, so the cut shows. The last row
    // expects the same text uncut for missing credits.
    const std::string longMessage(500, 'm');
    // Within an error object the message comes first, then the code, then the type, and an empty
    // message is passed over. A JSON message is cut to 300 characters without a mark, while a
    // plain body of 400 becomes 299 plus an ellipsis. HTML loses its tags and style rules, and its
    // whitespace is collapsed. Bytes that are not UTF-8 leave an empty text. The budget code is
    // matched in either case, even inside other text, and the app name may stand beside the error
    // object or in it.
    const std::vector<Case> cases{
        {502, "Bad Gateway", VornAIClientError::httpError(502, "Bad Gateway")},
        {400, R"({"error":{"message":"bad model","code":"model_not_found"}})",
         VornAIClientError::httpError(400, "bad model")},
        {400, R"({"error":{"code":"model_not_found"}})", VornAIClientError::httpError(400, "model_not_found")},
        {400, R"({"error":{"type":"invalid_request_error","message":""}})",
         VornAIClientError::httpError(400, "invalid_request_error")},
        {400, R"({"error":"plain code"})", VornAIClientError::httpError(400, "plain code")},
        {400, R"({"code":"top_level","message":"  spaced  "})", VornAIClientError::httpError(400, "  spaced  ")},
        {429,
         R"({"error":{"message":"You exceeded your current quota.","type":"insufficient_quota","code":"insufficient_quota"}})",
         VornAIClientError::httpError(429, "You exceeded your current quota.")},
        {500, R"({"message":")" + longMessage + R"("})", VornAIClientError::httpError(500, std::string(300, 'm'))},
        {500, "", VornAIClientError::httpError(500, "")},
        {500, "\xff\xfe not text", VornAIClientError::httpError(500, "")},
        {500, "[1,2]", VornAIClientError::httpError(500, "[1,2]")},
        {503,
         "<html><head><title>503</title><style>body{color:red}</style></head>\n<body><h1>Service Temporarily "
         "Unavailable</h1><hr><center>nginx</center></body></html>",
         VornAIClientError::httpError(503, "503 Service Temporarily Unavailable nginx")},
        {502, std::string(400, 'b'), VornAIClientError::httpError(502, std::string(299, 'b') + "\u2026")},
        {402, R"({"error":{"code":"APP_BUDGET_EXCEEDED","message":"cap reached"},"app":"VornKavo"})",
         VornAIClientError::appBudgetExceeded("VornKavo", "cap reached")},
        {402, R"({"detail":"hit app_budget_exceeded today"})", VornAIClientError::appBudgetExceeded({}, {})},
        {402, R"({"error":{"app":"Sprandel","code":"app_budget_exceeded"}})",
         VornAIClientError::appBudgetExceeded("Sprandel", {})},
        {402, R"({"message":"out of funds"})", VornAIClientError::insufficientCredits("out of funds")},
        {402, "", VornAIClientError::insufficientCredits({})},
        {402, R"({"message":")" + longMessage + R"("})", VornAIClientError::insufficientCredits(longMessage)},
    };
    // The status and body are added to the failure output because the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(VornAIClient::parseHTTPError(c.status, c.body), c.expected) << c.status << " " << c.body;
}

TEST(VornAIClientError, DescriptionsInEnglishAndTurkish) {
    struct Case {
        VornAIClientError error;
        std::string en;
        std::string tr;
    };
    // The app name and the provider's message are trimmed here. A blank name gives way to a
    // general phrase for the app, and a blank message leaves out the parentheses at the end. HTTP
    // errors read the same in both languages and keep the colon and blank even when the text is
    // empty.
    const std::vector<Case> cases{
        {VornAIClientError::appBudgetExceeded(" VornKavo\n", {}),
         "VornKavo reached its Quillmere credit spending limit. Increase or remove the limit from the Credits menu or "
         "quillmere.com/en/usage, or switch to your own API key / local Ollama.",
         "VornKavo için belirlediğiniz Quillmere kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden veya "
         "quillmere.com/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
         "geçebilirsiniz."},
        {VornAIClientError::appBudgetExceeded("   ", "cap"),
         "This app reached its Quillmere credit spending limit. Increase or remove the limit from the Credits menu or "
         "quillmere.com/en/usage, or switch to your own API key / local Ollama. (cap)",
         "Bu uygulama için belirlediğiniz Quillmere kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden "
         "veya quillmere.com/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
         "geçebilirsiniz. (cap)"},
        {VornAIClientError::insufficientCredits(" out of funds "),
         "Insufficient Quillmere Credits. Top up at quillmere.com/en/credits or switch to your own API key / local "
         "Ollama. (out of funds)",
         "Quillmere Krediniz yetersiz. quillmere.com/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / "
         "yerel Ollama'ya geçebilirsiniz. (out of funds)"},
        {VornAIClientError::insufficientCredits("  "),
         "Insufficient Quillmere Credits. Top up at quillmere.com/en/credits or switch to your own API key / local "
         "Ollama.",
         "Quillmere Krediniz yetersiz. quillmere.com/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / "
         "yerel Ollama'ya geçebilirsiniz."},
        {VornAIClientError::httpError(502, "Bad Gateway"), "HTTP 502: Bad Gateway", "HTTP 502: Bad Gateway"},
        {VornAIClientError::httpError(500, ""), "HTTP 500: ", "HTTP 500: "},
        {VornAIClientError::of(Kind::invalidEndpoint), "Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi."},
        {VornAIClientError::of(Kind::missingAPIKey), "API key or Quillmere credit token is required for this provider.",
         "Bu sağlayıcı için API anahtarı veya Quillmere kredi jetonu gereklidir."},
        {VornAIClientError::of(Kind::emptyResponse), "Provider returned an empty response.",
         "Sağlayıcı boş yanıt döndürdü."},
    };
    // Both languages are checked from the same error value, so a row fails if one translation
    // treats a blank name or message differently.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.localizedDescription(VornLanguage::en), c.en);
        EXPECT_EQ(c.error.localizedDescription(VornLanguage::tr), c.tr);
    }
}

TEST(VornAIClientError, BillingComesFromTheBodyBeforeTheHeaders) {
    HttpResponse headers;
    // The amount is padded with blanks to show that header values are trimmed before they are read
    // as numbers.
    headers.headers = {{"x-quill-available-usd", " 7.25 "}, {"x-quill-credits-available", "7250"}};
    // A null response stands for a caller that has no headers, so a row without one shows what the
    // body yields by itself.
    struct Case {
        json body;
        const HttpResponse* http;
        VornAIBillingBalance expected;
    };
    // Each figure falls back separately: the first row takes 12.5 from the body and 7250 from the
    // header. An amount in micros is divided by a million, so 2,500,000 gives 2.5. Numbers in
    // strings are accepted with blanks around them, but "inf", "NaN" and "12 dollars" are not and
    // count as missing. The boolean true is read as 1. A billing member that is no object is
    // ignored.
    const std::vector<Case> cases{
        {json{{"quillmere_billing", {{"available_usd", 12.5}}}}, &headers, {12.5, 7250}},
        {json{{"quillmere_billing", {{"available_micros", 2500000}, {"credits_available", "2500"}}}},
         nullptr,
         {2.5, 2500}},
        {json{{"quillmere_billing", {{"available_usd", " 3.75 "}}}}, nullptr, {3.75, std::nullopt}},
        {json{{"quillmere_billing", {{"available_usd", "inf"}, {"credits_available", "NaN"}}}}, &headers, {7.25, 7250}},
        {json{{"quillmere_billing", {{"available_usd", "12 dollars"}, {"credits_available", true}}}},
         nullptr,
         {std::nullopt, 1}},
        {json{{"quillmere_billing", "not an object"}}, &headers, {7.25, 7250}},
        {json::object(), nullptr, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornAIClient::extractBillingBalance(c.http, &c.body), c.expected) << c.body;
    // Both sources may be null, and the result is then a balance with neither figure set.
    EXPECT_EQ(VornAIClient::extractBillingBalance(nullptr, nullptr), VornAIBillingBalance{});
}

}  // namespace
}  // namespace vorn
