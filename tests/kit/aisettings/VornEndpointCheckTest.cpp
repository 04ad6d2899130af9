/*
 * Checks how an endpoint address typed by the user is sorted into four verdicts, and what follows
 * from each. The scheme decides first, then for plain http the host: this computer or another one.
 * The verdict drives both accepts and message, and a plain address to another computer is accepted
 * and still brings a warning.
 */
#include "kit/Cloud/VornEndpointCheck.hpp"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Verdict = VornEndpointCheck::Verdict;

TEST(VornEndpointCheckTest, OnlyWebAddressesPassAndPlainHttpToAnotherComputerIsWarned) {
    struct Case {
        const char* text;
        Verdict verdict;
    };
    // The scheme is matched without regard to case. Loopback covers the whole 127 block, [::1],
    // localhost and names ending in .localhost; localhost.example.com only begins with the word,
    // so it is remote, as is a private network address such as 192.168.1.20. An address without a
    // host is rejected, and so is one with a space, even a leading one, since the text is not
    // trimmed here.
    for (const Case& c :
         {Case{"https://api.openai.com/v1/chat/completions", Verdict::secure},
          Case{"HTTPS://Example.com/chat", Verdict::secure},
          Case{"http://127.0.0.1:11434/api/chat", Verdict::plainLoopback},
          Case{"http://127.8.9.10:1234/v1/chat/completions", Verdict::plainLoopback},
          Case{"http://localhost:1234/v1", Verdict::plainLoopback},
          Case{"http://llm.localhost/v1", Verdict::plainLoopback},
          Case{"http://[::1]:8080/chat", Verdict::plainLoopback},
          Case{"http://192.168.1.20:11434/api/chat", Verdict::plainRemote},
          Case{"http://api.example.com/v1", Verdict::plainRemote},
          Case{"http://localhost.example.com/v1", Verdict::plainRemote}, Case{"", Verdict::rejected},
          Case{"api.openai.com/v1", Verdict::rejected}, Case{"ftp://example.com/chat", Verdict::rejected},
          Case{"file:///etc/passwd", Verdict::rejected}, Case{"javascript:alert(1)", Verdict::rejected},
          Case{"https://", Verdict::rejected}, Case{"https://exa mple.com/v1", Verdict::rejected},
          Case{" https://example.com/v1", Verdict::rejected}}) {
        EXPECT_EQ(VornEndpointCheck::of(c.text).verdict, c.verdict) << '"' << c.text << '"';
    }
}

TEST(VornEndpointCheckTest, OnlyRefusedAndClearTextAddressesSayAnything) {
    EXPECT_FALSE(VornEndpointCheck::of("https://example.com").message(VornLanguage::en));
    EXPECT_FALSE(VornEndpointCheck::of("http://127.0.0.1:1").message(VornLanguage::en));
    const auto warning = VornEndpointCheck::of("http://example.com").message(VornLanguage::tr);
    // Stops the test here if there is no message, because the next line dereferences it.
    ASSERT_TRUE(warning);
    EXPECT_NE(warning->find("https"), std::string::npos);
    // Having a message does not mean refusal: this address and the ftp one below both have one,
    // and only accepts tells them apart.
    EXPECT_TRUE(VornEndpointCheck::of("http://example.com").accepts());
    EXPECT_FALSE(VornEndpointCheck::of("ftp://example.com").accepts());
    EXPECT_TRUE(VornEndpointCheck::of("ftp://example.com").message(VornLanguage::en));
}

}  // namespace
}  // namespace vorn
