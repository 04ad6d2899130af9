/*
 * Lets the user choose between three AI providers and, for the own key, type, save or clear it.
 * State comes in two ways: `update` brings what the host knows (provider, saved key, sign-in), and
 * the state object's change signal runs `stateChanged` for the typed text, the save button and the
 * feedback. Clicks and typing go out to the host's callbacks or to the state object, and a tile
 * click marks nothing by itself. The constructor leaves the check marks and both blocks visible,
 * so `update` must run once before the section shows a real choice.
 */
#include "kit/UI/VornOwnKeySection.hpp"

#include "kit/Cloud/VornGatewayAddress.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <gtkmm/image.h>
#include <gtkmm/separator.h>

namespace vorn {

namespace {

Gtk::Image* symbol(const std::string& name, int size) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(name));
    image->set_pixel_size(size);
    return image;
}

}  // namespace

// Keeps a reference to `state`, which has to outlive the section, while `actions` is moved in and
// belongs to it.
VornOwnKeySection::VornOwnKeySection(VornAIUnifiedSettingsUIState& state, VornColor accent, VornLanguage language,
                                     Actions actions)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 11),
      state_(state),
      accent_(accent),
      language_(language),
      actions_(std::move(actions)) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* about = vornMakeTextLabel(
        t("Choose whether to use Quillmere Credits, your own API key, or local Ollama.",
          "Quillmere kredisi yerine kendi API anahtarınızı veya yerel Ollama motorunu seçebilirsiniz."),
        "vorn-settings-section-explanation");
    vornWrapAtWords(*about);
    about->set_hexpand(true);
    header->append(*about);
    // Tested once, here: without the callback no button is made, and since `actions_` is const the
    // dereference in the click handler stays valid.
    if (actions_.connectDravik) {
        auto* connect = Gtk::make_managed<Gtk::Button>();
        connect->set_child(*vornMakeSymbolLabel("bolt.fill", t("Connect Dravik", "Dravik Bağla")));
        VornGlassButtonStyle::apply(*connect, false);
        connect->signal_clicked().connect([this] { (*actions_.connectDravik)(); });
        header->append(*connect);
    }
    append(*header);

    auto* tileRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    tileRow->set_homogeneous(true);
    tileRow->append(*makeTile(VornAIProvider::quillmereCredits, t("Quillmere Credits", "Quillmere Kredisi"),
                              std::string(VornGatewayAddress::defaultPortalHost), "sparkles"));
    tileRow->append(*makeTile(VornAIProvider::openAI, t("Own API Key", "Kendi Anahtarım"),
                              t("OpenAI / Compatible", "OpenAI / Uyumlu"), "key.fill"));
    tileRow->append(*makeTile(VornAIProvider::ollamaLocal, t("Local Ollama", "Yerel Ollama"),
                              t("Free · Offline", "Ücretsiz · Çevrimdışı"), "desktopcomputer"));
    append(*tileRow);

    // The own key.
    keyBlock_.append(*Gtk::make_managed<Gtk::Separator>());
    auto* keyHeader = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* keyTitle = vornMakeTextLabel(t("API Key (keyring)", "API Anahtarı (anahtarlık)"), "vorn-own-key-caption");
    keyTitle->set_hexpand(true);
    keyHeader->append(*keyTitle);
    auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    badge->append(*symbol("checkmark.shield.fill", 11));
    badge->append(*vornMakeTextLabel(t("Saved securely", "Güvenle kayıtlı"), "vorn-own-key-saved"));
    badge->add_css_class("vorn-success");
    savedBadge_ = badge;
    keyHeader->append(*badge);
    keyBlock_.append(*keyHeader);
    auto* entryRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    keyField_.set_visibility(false);
    keyField_.set_hexpand(true);
    // Filled before the handler below is connected, so that taking over the state's text isn't
    // reported back to it as typing.
    keyField_.set_text(state_.state().get().apiKeyInput);
    vornGlassInputField(keyField_, "vorn-own-key-field");
    // Each edit goes to the state object. If its change signal comes back with the same text,
    // `stateChanged` leaves the field alone, which ends the round trip.
    keyField_.signal_changed().connect([this] { state_.setAPIKeyInput(keyField_.get_text()); });
    save_.set_label(t("Save Key", "Kaydet"));
    VornPrimaryButtonStyle::apply(save_);
    save_.signal_clicked().connect([this] { state_.saveAPIKey(actions_.saveKey, language_); });
    clear_.set_label(t("Clear", "Temizle"));
    VornGlassButtonStyle::apply(clear_, false);
    clear_.signal_clicked().connect([this] {
        if (actions_.clearKey) state_.clearAPIKey(*actions_.clearKey, language_);
    });
    entryRow->append(keyField_);
    entryRow->append(save_);
    entryRow->append(clear_);
    keyBlock_.append(*entryRow);
    feedback_.set_xalign(0);
    vornWrapAtWords(feedback_);
    feedback_.add_css_class("vorn-outcome-message");
    keyBlock_.append(feedback_);
    append(keyBlock_);

    // The gateway's hint.
    hintIcon_.set_pixel_size(12);
    // The host's accent until signed in; the style sheet gives the signed-in colour.
    hintIcon_.add_css_class("vorn-own-key-hint-icon");
    VornComputedStyle::set(hintIcon_, {{"color", accent_.css(), ":not(.signed-in)"}});
    hintText_.set_xalign(0);
    vornWrapAtWords(hintText_);
    hintText_.add_css_class("vorn-own-key-hint");
    hint_.append(hintIcon_);
    hint_.append(hintText_);
    append(hint_);

    // Connected last, when the widgets that `stateChanged` touches have been set up.
    stateConnection_ = state_.state().signalChanged().connect([this](const auto&) { stateChanged(); });
}

// Builds one tile and records it under the provider's numeric value, which must be 0, 1 or 2 to
// fit `tiles_`. `update` walks the tile by position: the button's child is the box, the box's
// first child is the icon row, and that row's last child is the check mark. Adding a widget before
// the icon row or after the check mark would make `update` show and hide the wrong one.
Gtk::Button* VornOwnKeySection::makeTile(VornAIProvider provider, const std::string& title, const std::string& subtitle,
                                         const std::string& symbolName) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_hexpand(true);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    box->add_css_class("vorn-own-key-choice");
    VornComputedStyle::set(
        *box, {{"border-color", accent_.withOpacity(0.85).css(), ".chosen"}, {"color", accent_.css(), ".chosen"}});
    auto* icons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* icon = symbol(symbolName, 12);
    icon->set_hexpand(true);
    icon->set_halign(Gtk::Align::START);
    icons->append(*icon);
    icons->append(*symbol("checkmark.circle.fill", 12));
    box->append(*icons);
    auto* name = vornMakeTextLabel(title, "vorn-own-key-provider-name");
    name->set_ellipsize(Pango::EllipsizeMode::END);
    box->append(*name);
    auto* detail = vornMakeTextLabel(subtitle, "vorn-own-key-provider-detail");
    detail->set_ellipsize(Pango::EllipsizeMode::END);
    box->append(*detail);
    button->set_child(*box);
    // Only reports the choice; the mark moves in `update`, once the host calls it with the new
    // provider. `provider` is captured by value because the parameter ends with this call.
    button->signal_clicked().connect([this, provider] { actions_.selectProvider(provider); });
    tiles_[static_cast<std::size_t>(provider)] = button;
    return button;
}

// Can be called any number of times, since each class, text and visibility is set both ways. With
// openAI the key block shows and the hint hides; with quillmereCredits it is the reverse; with
// ollamaLocal both hide.
void VornOwnKeySection::update(VornAIProvider provider, bool hasSavedAPIKey, bool signedIn) {
    provider_ = provider;
    hasSavedAPIKey_ = hasSavedAPIKey;
    for (const VornAIProvider each :
         {VornAIProvider::ollamaLocal, VornAIProvider::openAI, VornAIProvider::quillmereCredits}) {
        Gtk::Button& tile = providerTile(each);
        Gtk::Widget* box = tile.get_child();
        const bool chosen = each == provider;
        if (chosen) {
            box->add_css_class("chosen");
        } else {
            box->remove_css_class("chosen");
        }
        // The check mark is the last symbol of the tile's icon row.
        box->get_first_child()->get_last_child()->set_visible(chosen);
    }
    keyBlock_.set_visible(provider == VornAIProvider::openAI);
    hint_.set_visible(provider == VornAIProvider::quillmereCredits);
    savedBadge_->set_visible(hasSavedAPIKey);
    keyField_.set_placeholder_text(
        hasSavedAPIKey ? vornText("Saved in the keyring — enter a new key to replace…",
                                  "Anahtarlıkta kayıtlı — değiştirmek için yeni anahtar girin…", language_)
                       : "sk-…");
    // Clearing needs both a saved key and a callback: with a key but no callback the button stays
    // hidden.
    clear_.set_visible(hasSavedAPIKey && actions_.clearKey.has_value());
    hintIcon_.set_from_icon_name(vornSymbolIconName(signedIn ? "checkmark.seal.fill" : "info.circle"));
    if (signedIn) {
        hintIcon_.add_css_class("signed-in");
    } else {
        hintIcon_.remove_css_class("signed-in");
    }
    hintText_.set_text(signedIn ? vornText("Connected automatically with your Quillmere account.",
                                           "Quillmere hesabınızla otomatik olarak çalışır.", language_)
                                : vornText("Sign in to Quillmere above — no separate API key needed.",
                                           "Yukarıdan Quillmere hesabınıza giriş yapın — ayrıca API anahtarı gerekmez.",
                                           language_));
    // The feedback's visibility depends on `provider_`, which was set above without any signal
    // from the state object.
    stateChanged();
}

void VornOwnKeySection::stateChanged() {
    const auto& shown = state_.state().get();
    // Writes only when the raw UTF-8 bytes differ: a rewrite on each change would disturb the
    // cursor while the user types.
    if (keyField_.get_text().raw() != shown.apiKeyInput) keyField_.set_text(shown.apiKeyInput);
    save_.set_sensitive(state_.canSaveAPIKey());
    const auto& feedback = shown.apiKeyFeedback;
    // Feedback about the key is held back while another provider is chosen, and shows again if the
    // state still holds it when openAI is chosen once more.
    feedback_.set_visible(feedback.has_value() && provider_ == VornAIProvider::openAI);
    feedback_.set_text(feedback ? feedback->text : "");
    if (feedback && feedback->isError) {
        feedback_.add_css_class("failed");
    } else {
        feedback_.remove_css_class("failed");
    }
}

}  // namespace vorn
