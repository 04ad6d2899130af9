/*
 * Builds the settings tab for the AI provider and the external agents. The AI card is made once
 * and kept in a slot that build() puts back, while the agent card is made anew on each build.
 * Controls write through updateSettings, and bound functions bring the settings back into them.
 * Two status dots stand apart from the settings: one reads the Control API server directly, the
 * other shows the last health answer, which arrives by callback and is dropped if the tab has been
 * hidden or destroyed meanwhile.
 */
#include "app/Views/KavoSettingsAIAgentTab.hpp"

#include <array>

#include <fmt/format.h>
#include <glibmm/main.h>

#include "app/Assistant/KavoAIChatViewModel.hpp"
#include "app/Interfaces/KavoAgentBrowserHealth.hpp"
#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornProductPalette.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/UI/VornAIUnifiedSettingsCard.hpp"

namespace vorn {
namespace {

// The order must match the picker's labels in agentCard(), as only the index links a label to its
// mode. A further mode also needs a label there and a higher loop bound.
constexpr std::array<KavoAIPermissionMode, 3> permissionModes{
    KavoAIPermissionMode::readOnly, KavoAIPermissionMode::draftOnly, KavoAIPermissionMode::interactiveApproved};

// A status circle: success while on, muted otherwise.
Gtk::Widget* dot(int size) {
    // Starts muted; showOn() adds or removes the class that lights it.
    auto* circle = Gtk::make_managed<Gtk::Box>();
    circle->set_size_request(size, size);
    circle->set_valign(Gtk::Align::CENTER);
    circle->add_css_class("kavo-status-dot");
    return circle;
}

void showOn(Gtk::Widget& circle, bool on) {
    if (on)
        circle.add_css_class("on");
    else
        circle.remove_css_class("on");
}

}  // namespace

KavoSettingsAIAgentTab::KavoSettingsAIAgentTab(const KavoSettingsEditing& settings, KavoAssistantChat& assistant,
                                               KavoAgentBrowserHealth& agentBrowser,
                                               std::shared_ptr<VornAIModelCatalogStore> modelCatalog,
                                               std::shared_ptr<VornCreditsAccountStore> credits)
    : KavoSettingsTabView(settings), agentBrowser_(agentBrowser) {
    makeAISettingsCard(assistant, std::move(modelCatalog), std::move(credits));
    signal_map().connect([this] { checkAgentBrowser(); });
    // Replacing the token expires every weak pointer handed out so far, so answers still on their
    // way when the tab is hidden are ignored. The next mapping asks afresh.
    signal_unmap().connect([this] { alive_ = std::make_shared<bool>(true); });
    rebuild();
}

void KavoSettingsAIAgentTab::build() {
    // A GTK widget can have only one parent, so the slot leaves its old place before it is
    // appended again. The cast counts on that parent being a Gtk::Box.
    if (auto* parent = cardSlot_.get_parent()) dynamic_cast<Gtk::Box*>(parent)->remove(cardSlot_);
    append(cardSlot_);
    append(*agentCard());
}

void KavoSettingsAIAgentTab::makeAISettingsCard(KavoAssistantChat& assistant,
                                                std::shared_ptr<VornAIModelCatalogStore> modelCatalog,
                                                std::shared_ptr<VornCreditsAccountStore> credits) {
    auto* chat = dynamic_cast<KavoAIChatViewModel*>(&assistant.aiChatControl());
    // With any other kind of chat control the slot stays empty and no card is made, which is why
    // settingsChanged() tests aiCard_.
    if (!chat) return;
    VornAIUnifiedSettingsCard::Inputs inputs;
    // A function rather than a value, so that each call reads the settings as they are at that
    // moment.
    inputs.config = [this] { return settings().aiConfig; };
    inputs.setConfig = [this](const VornAIConfig& config) {
        // The edit borrows config by reference, so updateSettings has to run it before returning.
        settings_.actions.updateSettings([&config](KavoSettings& s) { s.aiConfig = config; });
    };
    // Only the starting value; later changes reach the card through the signal connected at the
    // end of this method.
    inputs.hasSavedAPIKey = chat->hasSavedBYOKey().get();
    inputs.saveAPIKey = [this, chat](const std::string& key, auto done) {
        // The outcome is passed on through done on either path, with a failure turned into text in
        // the language current when the answer arrives, not when the save began.
        chat->saveBYOAPIKey(key, [this, done = std::move(done)](tl::expected<void, VornKeychainError> saved) {
            if (saved) return done({});
            done(tl::unexpected(saved.error().localizedDescription(settings_.state.language.get())));
        });
    };
    inputs.clearAPIKey = [chat](std::function<void()> done) { chat->clearBYOAPIKey(std::move(done)); };
    inputs.accent = accentColor(VornProductPalette::deepCyan);
    inputs.catalog = std::move(modelCatalog);
    inputs.credits = std::move(credits);
    aiCard_ = Gtk::make_managed<VornAIUnifiedSettingsCard>(std::move(inputs), settings_.state.language);
    cardSlot_.append(*aiCard_);
    connections_.push_back(chat->hasSavedBYOKey().signalChanged().connect(
        [this](const bool& saved) { aiCard_->setHasSavedAPIKey(saved); }));
}

Gtk::Widget* KavoSettingsAIAgentTab::agentCard() {
    auto* box = card(12);
    box->add_css_class("kavo-agent-card");
    box->append(*headingRow());
    box->append(*KavoFormKit::text(
        text("Shares the exact same Quillmere Credits account, auto-synced AI/models.json catalog, @eN DOM snapshot "
             "protocol, and MCP server architecture as Sprandel — upgrades propagate across both apps automatically.",
             "Sprandel ile birebir aynı Quillmere Kredi hesabını, ortak AI/models.json kataloğunu, @eN DOM anlık "
             "görüntü protokolünü ve MCP mimarisini kullanır — biri geliştikçe diğeri otomatik güçlenir."),
        "kavo-agent-explanation"));

    auto* permissionRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    auto* permissionText =
        KavoFormKit::text(text("AI Action Permission:", "AI Eylem İzin Düzeyi:"), "kavo-agent-permission-caption");
    permissionText->set_hexpand(true);
    permissionRow->append(*permissionText);
    // The picker starts with -1, no choice, and gets its selection from the bound function below.
    auto* picker = KavoFormKit::menuPicker(
        {text("Read-Only", "Sadece Oku"), text("Draft-Only (Recommended)", "Taslak Yaz (Önerilen)"),
         text("Interactive + Send Guard", "Etkileşimli + Gönderim Kalkanı")},
        -1, 225, [this](int index) {
            settings_.actions.updateSettings(
                [mode = permissionModes[index]](KavoSettings& s) { s.aiPermissionMode = mode; });
        });
    VornTooltip::set(*picker, permissionText->get_text());
    bind([this, picker] {
        // Finds the position of the stored mode: draftOnly gives 1. A mode outside the array
        // leaves -1, so no entry is shown as chosen rather than a wrong one.
        int selected = -1;
        for (int index = 0; index < 3; ++index)
            if (permissionModes[index] == settings().aiPermissionMode) selected = index;
        KavoFormKit::showChoice(*picker, selected);
    });
    permissionRow->append(*picker);
    box->append(*permissionRow);

    box->append(*controlAPISwitch());
    // The lower bound keeps clear of the ports below 1024, which Unix systems reserve for
    // privileged processes; 65535 is the highest port there is.
    box->append(*settingNumber(text("Control API port:", "Control API bağlantı noktası:"),
                               &KavoSettings::aiAgentControlAPIPort, 1024, 65535, 1));
    box->append(*settingSwitch(text("Open external chat links in Sprandel when running (falls back to default browser)",
                                    "Sohbet içi harici bağlantıları açıksa Sprandel'da aç (kapalıysa varsayılan "
                                    "tarayıcı)"),
                               &KavoSettings::openExternalLinksInSprandel));
    box->append(*buttonRow());
    return box;
}

Gtk::Widget* KavoSettingsAIAgentTab::controlAPISwitch() {
    // Takes the finished row apart, so it depends on settingSwitch() returning a Gtk::Box whose
    // first child is the title label.
    auto* row =
        dynamic_cast<Gtk::Box*>(settingSwitch(controlAPISwitchTitle(), &KavoSettings::aiAgentControlAPIEnabled));
    auto* title = dynamic_cast<Gtk::Label*>(row->get_first_child());
    // The port row below changes the address the title names.
    bind([this, row, title] {
        const auto shown = controlAPISwitchTitle();
        // Changes to other settings leave the title as it was, so only a new port or language
        // touches the label and the tooltip that repeats it.
        if (title->get_text().raw() == shown) return;
        title->set_text(shown);
        VornTooltip::set(KavoFormKit::switchOf(*row), shown);
    });
    return row;
}

std::string KavoSettingsAIAgentTab::controlAPISwitchTitle() const {
    // This is the port asked for in the settings, whereas the listener label shows the port the
    // server has actually bound.
    const auto address = fmt::format("127.0.0.1:{}", settings().aiAgentControlAPIPort);
    return text("Enable local authenticated Control API & MCP bridge (" + address + ")",
                "Yerel şifreli Control API & MCP köprüsünü etkinleştir (" + address + ")");
}

Gtk::Widget* KavoSettingsAIAgentTab::headingRow() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* title = KavoFormKit::heading(
        "network.badge.shield.half.filled",
        text("External AI Agents, MCP & Sprandel Bridge", "Dış AI Ajanları, MCP & Sprandel Köprüsü"), "vorn-accent");
    title->set_hexpand(true);
    row->append(*title);
    // The dot and label are kept in members so that showListener() can update them later; each new
    // heading row replaces both pointers.
    listenerDot_ = dot(8);
    row->append(*listenerDot_);
    listenerLabel_ = KavoViewKit::label("", "kavo-status-listener-text");
    listenerLabel_->set_valign(Gtk::Align::START);
    // Overrides the centring from dot(), so the dot sits near the top, level with the label's
    // first line.
    listenerDot_->set_valign(Gtk::Align::START);
    listenerDot_->set_margin_top(4);
    row->append(*listenerLabel_);
    // Fills the new, empty label at once instead of waiting for the next settings change.
    showListener();
    return row;
}

void KavoSettingsAIAgentTab::settingsChanged() {
    if (aiCard_) aiCard_->configChanged();
    // Waiting for the main loop to fall idle lets the current change be handled in full before the
    // server's state is read. The weak pointer skips the call if the tab is unmapped or destroyed
    // first.
    Glib::signal_idle().connect_once([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) showListener();
    });
}

void KavoSettingsAIAgentTab::showListener() {
    // Nothing to update until headingRow() has run once.
    if (!listenerLabel_) return;
    const auto& server = settings_.actions.controlAPIServer();
    showOn(*listenerDot_, server.isRunning());
    // The address in the code face, the word "Off" in the text's own.
    if (server.isRunning()) {
        listenerLabel_->add_css_class("vorn-monospace");
        listenerLabel_->set_text(fmt::format("127.0.0.1:{}", server.boundPort()));
    } else {
        listenerLabel_->remove_css_class("vorn-monospace");
        listenerLabel_->set_text(text("Off", "Kapalı"));
    }
}

Gtk::Widget* KavoSettingsAIAgentTab::buttonRow() {
    // The buttons wrap below each other where a long translation leaves them no room in one row.
    auto* row = Gtk::make_managed<VornFlowBox>(10, 8);
    row->append(*KavoFormKit::primaryButton("cable.connector",
                                            text("Register MCP & Skill (Antigravity / Claude / Codex / Cursor)",
                                                 "MCP & Skill Kaydet (Antigravity / Claude / Codex / Cursor)"),
                                            [this] { settings_.actions.registerMCPAgents(); }));
    auto* check = Gtk::make_managed<Gtk::Button>();
    auto* label = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    browserDot_ = dot(7);
    label->append(*browserDot_);
    browserLabel_ = KavoViewKit::label("", "kavo-status-browser-text");
    label->append(*browserLabel_);
    check->set_child(*label);
    VornGlassButtonStyle::apply(*check, false);
    check->signal_clicked().connect([this] { checkAgentBrowser(); });
    row->append(*check);
    // Puts the last known answer on the new button, so a rebuild does not lose it.
    showAgentBrowser();
    return row;
}

void KavoSettingsAIAgentTab::showAgentBrowser() {
    if (!browserLabel_) return;
    // An error and a plain "not running" both leave the dot muted; only the text tells them apart,
    // since an error describes itself while false offers the check again.
    const bool connected = agentBrowserConnected_.value_or(false);
    showOn(*browserDot_, connected);
    if (!agentBrowserConnected_)
        browserLabel_->set_text(agentBrowserConnected_.error().describe(settings_.state.language.get()));
    else
        browserLabel_->set_text(connected ? text("Sprandel Live", "Sprandel Bağlı")
                                          : text("Check Sprandel", "Sprandel Kontrol"));
}

void KavoSettingsAIAgentTab::checkAgentBrowser() {
    agentBrowser_.checkHealth([this, alive = std::weak_ptr<bool>(alive_)](KavoAgentBrowserHealth::Answer running) {
        // This test must come before any use of this, which may be gone by the time the answer
        // arrives. If a click and a mapping both have checks under way, the answer that arrives
        // last is the one shown.
        if (alive.expired()) return;
        agentBrowserConnected_ = running;
        showAgentBrowser();
    });
}

}  // namespace vorn
