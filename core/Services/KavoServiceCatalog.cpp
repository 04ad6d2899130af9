#include "core/Services/KavoServiceCatalog.hpp"

#include "kit/Utilities/UnicodeText.hpp"

#include <array>

namespace vorn {
namespace {

using C = KavoServiceCategory;
using UA = KavoUserAgentMode;

std::vector<KavoServiceTemplate> makeTemplates() {
    return {
        {"whatsapp", "WhatsApp", "WA", C::messaging, "https://web.whatsapp.com", {"whatsapp.com", "whatsapp.net"},
         0x25D366, "message.fill", UA::safariDesktop, true, "End-to-end encrypted messaging via WhatsApp Web",
         "WhatsApp Web üzerinden hızlı ve hafif sohbet"},
        {"telegram", "Telegram", "TG", C::messaging, "https://web.telegram.org/a/", {"telegram.org", "t.me"},
         0x2AABEE, "paperplane.fill", UA::safariDesktop, true, "Fast cloud chats, channels & bots via Telegram Web A",
         "Telegram Web A ile sohbetler, kanallar ve botlar"},
        {"messenger", "Messenger", "FM", C::messaging, "https://www.messenger.com",
         {"messenger.com", "facebook.com", "fb.com"}, 0x8B5CF6, "bolt.horizontal.circle.fill", UA::safariDesktop,
         false, "Facebook Messenger direct & group conversations", "Facebook Messenger bireysel ve grup sohbetleri"},
        {"google-messages", "Google Messages", "GM", C::messaging, "https://messages.google.com/web",
         {"messages.google.com", "google.com"}, 0x4285F4, "bubble.left.and.text.bubble.right.fill",
         UA::safariDesktop, false, "Android SMS & RCS messages synced via QR code",
         "QR kod ile Android SMS ve RCS mesajlaşma"},
        {"element", "Element (Matrix)", "EL", C::messaging, "https://app.element.io", {"element.io", "matrix.org"},
         0x0DBD8B, "hexagon.fill", UA::safariDesktop, false, "Open decentralized Matrix encrypted chat",
         "Açık ve merkeziyetsiz Matrix şifreli sohbet"},
        {"line", "WeChat / Line Web", "WC", C::messaging, "https://wx.qq.com", {"qq.com", "wechat.com"}, 0x07C160,
         "ellipsis.message.fill", UA::safariDesktop, false, "Lightweight web messaging client",
         "Hafif web mesajlaşma istemcisi"},
        {"slack", "Slack", "SL", C::teamWork, "https://app.slack.com/client", {"slack.com", "slack-edge.com"},
         0xE01E5A, "number.square.fill", UA::safariDesktop, true,
         "Team workspaces, threads & huddles without Electron", "Electron olmadan Slack ekip kanalları ve mesajlar"},
        {"discord", "Discord", "DC", C::teamWork, "https://discord.com/channels/@me", {"discord.com", "discordapp.com"},
         0x5865F2, "headphones.circle.fill", UA::safariDesktop, false,
         "Servers, DMs & communities at a fraction of Electron RAM", "Discord sunucu ve DM'leri çok daha düşük RAM ile"},
        {"teams", "Microsoft Teams", "MT", C::teamWork, "https://teams.microsoft.com",
         {"teams.microsoft.com", "microsoft.com", "live.com", "microsoftonline.com"}, 0x6264A7, "person.3.fill",
         UA::chromeDesktop, false, "Microsoft Teams chats, channels & calendar",
         "Microsoft Teams ekip sohbeti ve kanalları"},
        {"google-chat", "Google Chat", "GC", C::teamWork, "https://chat.google.com",
         {"chat.google.com", "mail.google.com", "google.com"}, 0x00AC47, "bubble.left.and.bubble.right.fill",
         UA::safariDesktop, false, "Google Workspace direct messages & spaces",
         "Google Workspace sohbetleri ve alanları"},
        {"mattermost", "Mattermost", "MM", C::teamWork, "https://community.mattermost.com", {"mattermost.com"},
         0x1E325C, "shield.lefthalf.filled.badge.checkmark", UA::safariDesktop, false,
         "Self-hosted or cloud Mattermost team server (edit URL)",
         "Kendi sunucunuz veya bulut Mattermost (URL'yi düzenleyin)"},
        {"rocketchat", "Rocket.Chat", "RC", C::teamWork, "https://open.rocket.chat", {"rocket.chat"}, 0xF5455C,
         "flame.fill", UA::safariDesktop, false, "Open-source team collaboration server (edit URL)",
         "Açık kaynaklı Rocket.Chat iletişim sunucusu"},
        {"instagram", "Instagram DM", "IG", C::socialDM, "https://www.instagram.com/direct/inbox/",
         {"instagram.com", "facebook.com"}, 0xE1306C, "camera.circle.fill", UA::safariDesktop, false,
         "Direct jump to your Instagram Direct inbox", "Doğrudan Instagram Direct mesaj kutusu"},
        {"x-dm", "X Messages", "X", C::socialDM, "https://x.com/messages", {"x.com", "twitter.com"}, 0x9CA3AF,
         "at.circle.fill", UA::safariDesktop, false, "Direct Messages on X (Twitter)", "X (Twitter) Direkt Mesajlar"},
        {"linkedin", "LinkedIn", "IN", C::socialDM, "https://www.linkedin.com/messaging/", {"linkedin.com"}, 0x0A66C2,
         "briefcase.fill", UA::safariDesktop, false, "LinkedIn Messaging inbox without distracting feeds",
         "Akışa dağılmadan doğrudan LinkedIn Mesajlaşma"},
        {"reddit-chat", "Reddit Chat", "RD", C::socialDM, "https://chat.reddit.com", {"reddit.com"}, 0xFF4500,
         "text.bubble.fill", UA::safariDesktop, false, "Reddit private chats & community channels",
         "Reddit özel sohbetleri ve topluluk kanalları"},
        {"twitch", "Twitch", "TW", C::socialDM, "https://www.twitch.tv", {"twitch.tv"}, 0x9146FF, "sparkles.tv.fill",
         UA::safariDesktop, false, "Twitch whispers & live stream chats",
         "Twitch fısıltıları ve canlı yayın sohbetleri"},
        {"gmail", "Gmail", "ML", C::mailProductivity, "https://mail.google.com", {"mail.google.com", "google.com"},
         0xEA4335, "envelope.fill", UA::safariDesktop, false, "Google Mail inbox in an isolated lightweight tab",
         "İzole ve hafif sekmede Gmail gelen kutusu"},
        {"outlook", "Outlook Mail", "OL", C::mailProductivity, "https://outlook.live.com/mail/",
         {"outlook.live.com", "outlook.office.com", "microsoft.com", "live.com"}, 0x0078D4, "tray.full.fill",
         UA::safariDesktop, false, "Microsoft Outlook & Office 365 webmail",
         "Microsoft Outlook ve Office 365 web e-posta"},
        {"notion", "Notion", "NT", C::mailProductivity, "https://www.notion.so", {"notion.so", "notion.site"},
         0xE5E7EB, "doc.text.fill", UA::safariDesktop, false,
         "Lightweight Notion workspace without Electron overhead", "Electron yükü olmadan hafif Notion çalışma alanı"},
        {"custom", "Custom Web Service", "WEB", C::custom, "https://", {}, 0x38E8FF, "globe", UA::safariDesktop, false,
         "Add any web messenger, CRM, helpdesk or self-hosted app",
         "İstediğiniz herhangi bir web mesajlaşma veya iş uygulamasını ekleyin"},
    };
}

bool matches(const KavoServiceTemplate& t, const std::string& query) {
    if (query.empty()) return true;
    for (const std::string* field : {&t.displayName, &t.id, &t.shortCode, &t.summaryEN, &t.summaryTR})
        if (UnicodeText::lowercased(*field).find(query) != std::string::npos) return true;
    return false;
}

}  // namespace

const std::vector<KavoServiceTemplate>& KavoServiceCatalog::allTemplates() {
    static const std::vector<KavoServiceTemplate> templates = makeTemplates();
    return templates;
}

const std::vector<std::string>& KavoServiceCatalog::popularTemplateIDs() {
    static const std::vector<std::string> ids = {"whatsapp", "telegram", "messenger", "instagram",
                                                 "discord",  "slack",    "x-dm",      "gmail"};
    return ids;
}

const KavoServiceTemplate* KavoServiceCatalog::templateFor(std::string_view id) {
    for (const auto& t : allTemplates())
        if (UnicodeText::equalsIgnoringCase(t.id, id)) return &t;
    return nullptr;
}

std::vector<KavoServiceTemplate> KavoServiceCatalog::search(std::string_view query,
                                                            std::optional<KavoServiceCategory> category) {
    auto q = UnicodeText::lowercased(UnicodeText::trimmed(query));
    std::vector<KavoServiceTemplate> found;
    for (const auto& t : allTemplates())
        if ((!category || *category == t.category) && matches(t, q)) found.push_back(t);
    return found;
}

}  // namespace vorn
