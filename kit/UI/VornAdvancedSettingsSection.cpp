/*
 * Builds the catalog status row and the two hand-typed fields, and decides which edits reach the
 * owner. A typed endpoint goes through a check before setEndpoint is called, while a typed model
 * goes out unchecked. update() brings saved values back into the fields under filling_, which
 * keeps these writes from being sent out as edits. The catalog's syncing signal drives the button,
 * its icon and the spinner.
 */
#include "kit/UI/VornAdvancedSettingsSection.hpp"

#include "kit/Cloud/VornAIProvider.hpp"
#include "kit/Cloud/VornAISettingsTexts.hpp"
#include "kit/Cloud/VornEndpointCheck.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

#include <gtkmm/separator.h>

namespace vorn {

namespace {

Gtk::Widget* fieldRow(const std::string& label, Gtk::Entry& field) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* caption = Gtk::make_managed<Gtk::Label>(label);
    caption->set_xalign(0);
    // The same caption width in both rows makes the two fields start at the same place, as long as
    // the labels fit in 72 pixels.
    caption->set_size_request(72, -1);
    caption->add_css_class("vorn-advanced-caption");
    field.set_hexpand(true);
    vornGlassInputField(field, "vorn-advanced-field");
    field.add_css_class("vorn-advanced-field");
    row->append(*caption);
    row->append(field);
    return row;
}

}  // namespace

VornAdvancedSettingsSection::VornAdvancedSettingsSection(std::shared_ptr<VornAIModelCatalogStore> catalog,
                                                         VornLanguage language, Actions actions)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 10),
      catalog_(std::move(catalog)),
      language_(language),
      actions_(std::move(actions)) {
    const auto t = [language](std::string_view en, std::string_view tr) { return vornText(en, tr, language); };
    auto* catalogRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    status_.set_xalign(0);
    status_.set_hexpand(true);
    vornWrapAtWords(status_);
    status_.add_css_class("vorn-advanced-status");
    auto* buttonLabel = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 5);
    updateIcon_.set_from_icon_name(vornSymbolIconName("arrow.triangle.2.circlepath"));
    buttonLabel->append(spinner_);
    buttonLabel->append(updateIcon_);
    buttonLabel->append(*Gtk::make_managed<Gtk::Label>(t("Update Model List", "Model Listesini Güncelle")));
    update_.set_child(*buttonLabel);
    VornGlassButtonStyle::apply(update_, false);
    update_.signal_clicked().connect([this] {
        // The reason why a refresh could not start stays in the status line until the next
        // update() writes over it.
        if (const auto started = catalog_->refresh(true, true); !started)
            status_.set_text(started.error().describe(language_));
    });
    catalogRow->append(status_);
    catalogRow->append(update_);
    append(*catalogRow);
    append(*Gtk::make_managed<Gtk::Separator>());

    auto* manual = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    auto* title = Gtk::make_managed<Gtk::Label>(t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı"));
    title->set_xalign(0);
    title->add_css_class("vorn-advanced-title");
    manual->append(*title);
    manual->append(*fieldRow(t("Endpoint", "Uç Nokta"), endpoint_));
    endpointMessage_.set_xalign(0);
    vornWrapAtWords(endpointMessage_);
    endpointMessage_.set_visible(false);
    endpointMessage_.add_css_class("vorn-endpoint-message");
    manual->append(endpointMessage_);
    manual->append(*fieldRow(t("Model ID", "Model Kimliği"), model_));
    append(*manual);

    endpoint_.signal_changed().connect([this] { endpointEdited(); });
    // Each typed change of the model is handed on, an emptied field included.
    model_.signal_changed().connect([this] {
        if (!filling_) actions_.setModel(model_.get_text());
    });
    syncing_ = catalog_->isSyncing().signalChanged().connect([this](const auto&) { showSyncing(); });
    // The signal tells only of changes, so a sync already running when the section is made must be
    // shown here.
    showSyncing();
}

void VornAdvancedSettingsSection::showSyncing() {
    const bool syncing = catalog_->isSyncing().get();
    // The button is off during a sync, so a click cannot ask for a second one; icon and spinner
    // take turns in its label.
    update_.set_sensitive(!syncing);
    spinner_.set_visible(syncing);
    spinner_.set_spinning(syncing);
    updateIcon_.set_visible(!syncing);
}

void VornAdvancedSettingsSection::endpointEdited() {
    if (filling_) return;
    const std::string text = endpoint_.get_text();
    const VornEndpointCheck check = VornEndpointCheck::of(text);
    const std::optional<std::string> message = check.message(language_);
    endpointMessage_.set_visible(message.has_value());
    endpointMessage_.set_text(message.value_or(""));
    // Message and refusal are separate: an accepted address may still carry a warning, so it is
    // the class, which update() also reads, that marks a refusal. A refused text goes no further,
    // and the host keeps its last endpoint.
    if (check.accepts()) {
        endpointMessage_.remove_css_class("refused");
        actions_.setEndpoint(text);
    } else {
        endpointMessage_.add_css_class("refused");
    }
}

void VornAdvancedSettingsSection::update(std::size_t rowCount, const VornAIConfig& config) {
    status_.set_text(VornAISettingsTexts::catalogStatus(catalog_->document().get().catalogVersion, rowCount,
                                                        catalog_->discoveredLocalModels().get().size(), language_));
    endpoint_.set_placeholder_text(defaultEndpoint(config.provider));
    model_.set_placeholder_text(defaultModel(config.provider));
    // set_text emits the changed signal before it returns, so the flag must cover both writes
    // below; without it a saved value would be sent back as an edit.
    filling_ = true;
    // A refused address stays in the field while the saved one is unchanged; a new saved one
    // (another provider, a picked model) replaces it.
    const bool showsRefused = endpointMessage_.has_css_class("refused");
    // With A saved and a refused B typed, the text differs but lastEndpoint_ is still A, so B
    // stays. When C is saved, lastEndpoint_ no longer matches, and C replaces B and hides its
    // message. Text equal to the saved endpoint is left alone, so a field being typed in is not
    // rewritten.
    if (endpoint_.get_text().raw() != config.endpointURL && !(showsRefused && lastEndpoint_ == config.endpointURL)) {
        endpoint_.set_text(config.endpointURL);
        endpointMessage_.set_visible(false);
        endpointMessage_.remove_css_class("refused");
    }
    // Must come after the test above, which needs the endpoint of the update before.
    lastEndpoint_ = config.endpointURL;
    if (model_.get_text().raw() != config.model) model_.set_text(config.model);
    filling_ = false;
}

}  // namespace vorn
