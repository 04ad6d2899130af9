/*
 * Builds the settings window of one service and keeps the edits in uiState_ until they are saved.
 * The state's fields are plain values that the widgets write directly, so a handler whose change
 * shows elsewhere has to refresh that place itself, through refreshColour or fieldEdited. A
 * language change throws the whole content away and builds it again from uiState_. Save turns the
 * state into a record for editing_.updating or shows which field was refused; closing by any other
 * way hands no edits on.
 */
#include "app/Views/KavoServiceEditSheet.hpp"

#include <gtkmm/expander.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "app/Views/KavoFormKit.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "core/Services/KavoAccentSwatch.hpp"
#include "core/Services/KavoDockBadgePlanner.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornScrollIntoView.hpp"
#include "kit/Design/VornSegmentedControl.hpp"
#include "kit/Design/VornTextLanguage.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// The slider uses this both for its small steps and for its page steps.
constexpr double zoomStep = 0.05;
// The order is shared with the titles of the segmented control in browserCard: a segment's index
// picks the mode here. A change in order or number has to be made in the titles and in the loop
// there as well.
constexpr KavoUserAgentMode modes[] = {KavoUserAgentMode::safariDesktop, KavoUserAgentMode::chromeDesktop,
                                       KavoUserAgentMode::custom};

// The badge preview: the capsule and its count both carry the badge's look, in the chosen colour.
void styleBadge(Gtk::Widget& widget, std::uint32_t hex) {
    widget.add_css_class("kavo-edit-badge");
    VornComputedStyle::set(widget, {{"background-color", VornColor::fromHex(hex, 1).css()}});
}

Gtk::Box* card(int spacing) {
    return Gtk::make_managed<VornGlassCard>("kavo-edit-card", Gtk::Orientation::VERTICAL, spacing);
}

}  // namespace

// The state starts as the service's current settings. Rebuilding on a language change loses no
// input, because each control writes its value to uiState_ as soon as it changes.
KavoServiceEditSheet::KavoServiceEditSheet(const KavoServiceEditing& editing, const Published<VornLanguage>& language,
                                           const KavoServiceInstance& service, Gtk::Window& parent)
    : KavoSheetWindow(parent, width, height),
      editing_(editing),
      language_(language),
      service_(service),
      uiState_(service) {
    setContent(column_);
    languageConnection_ = language_.signalChanged().connect([this](const VornLanguage&) { rebuild(); });
    rebuild();
}

std::string KavoServiceEditSheet::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, language_.get());
}

void KavoServiceEditSheet::dismiss() { editing_.sheets.dismissServiceEditor(); }

// The state checks its fields and gives a record only if they are accepted; it gets the language
// for the wording of a refusal. When refused, nothing is sent and the sheet stays open on the
// faulty field.
void KavoServiceEditSheet::saveChanges() {
    const auto record = uiState_.save(service_, language_.get());
    if (!record) {
        showValidationError();
        return;
    }
    editing_.updating.updateService(*record);
    dismiss();
}

// Replaces the whole content, and the order matters. swatches_ and problemPlaces_ point into the
// widgets just removed, so they are emptied before form() registers new ones.
void KavoServiceEditSheet::rebuild() {
    set_title(text("Service Settings", "Servis Ayarları"));
    while (auto* child = column_.get_first_child()) column_.remove(*child);
    swatches_.clear();
    problemPlaces_.clear();
    column_.append(*headerBar());
    column_.append(*KavoViewKit::divider(false, "kavo-separator"));
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller->set_vexpand(true);
    scroller->set_child(*form());
    column_.append(*scroller);
    // Has to come after form(), which creates the swatches to mark and the placeholder that the
    // coloured badge replaces.
    refreshColour();
}

Gtk::Widget* KavoServiceEditSheet::headerBar() {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    bar->set_margin_start(18);
    bar->set_margin_end(14);
    bar->set_margin_top(12);
    bar->set_margin_bottom(12);
    // The tile shows the service as it was given, not the colour being edited.
    const auto colour = VornColor::fromHex(service_.accentHex, 1);
    auto* tile = Gtk::make_managed<Gtk::Box>();
    tile->set_size_request(34, 34);
    tile->add_css_class("kavo-edit-service-tile");
    KavoViewKit::fill(*tile, colour.withOpacity(0.24));
    auto* symbol = KavoViewKit::symbol(service_.symbolName, 17, colour);
    symbol->set_hexpand(true);
    tile->append(*symbol);
    // Set explicitly because the symbol's wish to expand would otherwise pass up through the tile
    // and stretch it beyond 34 pixels.
    tile->set_hexpand(false);
    tile->set_valign(Gtk::Align::CENTER);
    bar->append(*tile);
    auto* title = KavoFormKit::text(text("Service Settings", "Servis Ayarları"), "kavo-edit-title");
    title->set_hexpand(true);
    title->set_valign(Gtk::Align::CENTER);
    bar->append(*title);
    bar->append(*closeButton(text("Close", "Kapat"), [this] { dismiss(); }));
    return bar;
}

// Lays out the cards in order and, on the way, registers where the address error appears;
// browserCard does the same for the user agent.
Gtk::Widget* KavoServiceEditSheet::form() {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
    column->set_margin(18);
    column->append(*fieldRow(text("Display Name", "Görünen Ad"), uiState_.name));
    auto* address = fieldRow(text("URL", "Web Adresi"), uiState_.urlString);
    // fieldRow appends its entry last, so the last child is the entry until placeProblem adds the
    // message below it. The cast throws if that order in fieldRow ever changes.
    placeProblem(KavoServiceEditState::Field::address, *address, dynamic_cast<Gtk::Entry&>(*address->get_last_child()));
    column->append(*address);
    column->append(*fieldRow(text("Group (Optional)", "Grup (İsteğe Bağlı)"), uiState_.workspaceGroup));
    column->append(*colourCard());
    column->append(*switchCard());
    column->append(*zoomCard());
    column->append(*browserCard());
    column->append(*buttonRow());
    return column;
}

// Binds an entry to a string by reference. The handler keeps that reference, so the string has to
// outlive the widget, as the members of uiState_ passed by form() do.
Gtk::Box* KavoServiceEditSheet::fieldRow(const std::string& title, std::string& field) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    row->append(*KavoFormKit::text(title, "kavo-edit-section-title"));
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    vornGlassInputField(*entry, "kavo-form-field");
    // Filled before the handler is connected, so that building the form does not count as an edit.
    entry->set_text(field);
    VornTooltip::set(*entry, title);
    entry->signal_changed().connect([this, entry, &field] {
        // The new text has to be stored first, since fieldEdited lets the state judge whether the
        // error still holds.
        field = entry->get_text();
        fieldEdited();
    });
    row->append(*entry);
    return row;
}

// Adds a message label below the input and records the three widgets for showValidationError. The
// label is shown at once if the state already holds an error for this field, so a refusal stays
// visible through a rebuild. The pointers are good until the next rebuild, which empties the map.
void KavoServiceEditSheet::placeProblem(KavoServiceEditState::Field field, Gtk::Box& area, Gtk::Entry& input) {
    const auto& error = uiState_.validationError;
    auto* message = KavoFormKit::text(error ? error->message : "", "kavo-edit-validation");
    message->set_visible(error && error->field == field);
    area.append(*message);
    problemPlaces_[field] = {&area, &input, message};
}

// Shows the message first, then moves focus and view to its field. The lookup throws for a field
// that was never registered, so a new kind of error needs its own placeProblem call.
void KavoServiceEditSheet::showValidationError() {
    showProblems();
    const auto& error = uiState_.validationError;
    if (!error) return;
    // The user mends the field at once, and sees it with its message wherever the sheet was scrolled.
    const auto& place = problemPlaces_.at(error->field);
    // Focusing an entry normally selects its text, and the next key would then replace the whole
    // address or agent. This keeps the text for mending.
    place.input->grab_focus_without_selecting();
    // The message has just become visible and changes the height of the area, so scrolling waits
    // for the layout.
    VornScrollIntoView::afterLayout(*place.area);
}

// There is one error at most, so showing it in one place also hides the message in the other. A
// hidden label keeps its old text, which is replaced before it is shown again.
void KavoServiceEditSheet::showProblems() {
    const auto& error = uiState_.validationError;
    for (auto& [field, place] : problemPlaces_) {
        const bool here = error && error->field == field;
        place.message->set_visible(here);
        if (here) place.message->set_text(error->message);
    }
}

// Only takes an error away once the edit has mended it, and touches the labels only then. New
// errors come from saveChanges alone, so the user is not corrected while typing.
void KavoServiceEditSheet::fieldEdited() {
    if (uiState_.forgetMendedError()) showProblems();
}

Gtk::Widget* KavoServiceEditSheet::colourCard() {
    auto* box = card(8);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* caption = KavoFormKit::text(text("Dock & Badge Color", "Dock & Rozet Rengi"), "kavo-edit-caption");
    caption->set_hexpand(true);
    top->append(*caption);
    // An empty placeholder that marks the badge's position as the last item of the row;
    // refreshColour puts the real badge there.
    badge_ = Gtk::make_managed<Gtk::Box>();
    top->append(*badge_);
    box->append(*top);

    auto* grid = Gtk::make_managed<Gtk::FlowBox>();
    grid->set_selection_mode(Gtk::SelectionMode::NONE);
    grid->set_homogeneous(true);
    grid->set_column_spacing(8);
    grid->set_row_spacing(8);
    grid->set_min_children_per_line(6);
    grid->set_max_children_per_line(12);
    grid->set_halign(Gtk::Align::CENTER);
    for (const auto& swatch : KavoAccentSwatch::all()) {
        auto* button = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*button);
        auto* dot = Gtk::make_managed<Gtk::Box>();
        dot->add_css_class("kavo-edit-swatch");
        VornComputedStyle::set(*dot, {{"background-color", VornColor::fromHex(swatch.hex, 1).css()}});
        button->set_child(*dot);
        // text() takes C strings, so the names of a swatch have to end in a null character.
        VornTooltip::set(*button, text(swatch.nameEN.data(), swatch.nameTR.data()));
        // accentHex is a plain value without a signal, so the click has to refresh the marks and
        // the badge itself.
        button->signal_clicked().connect([this, hex = swatch.hex] {
            uiState_.accentHex = hex;
            refreshColour();
        });
        grid->append(*button);
        // The flow box wraps the button in a cell when it is appended, so the parent exists only
        // after the line above.
        button->get_parent()->add_css_class("kavo-edit-swatch-cell");
        // Records the dot and not the button, because the dot is what carries the selected class.
        swatches_.emplace_back(swatch.hex, dot);
    }
    box->append(*grid);
    return box;
}

// Marks the swatch of the chosen colour and renews the badge preview. A service whose accent is
// not among the swatches gets no mark, while the badge still shows its colour.
void KavoServiceEditSheet::refreshColour() {
    for (auto& [hex, dot] : swatches_) {
        if (hex == uiState_.accentHex)
            dot->add_css_class("selected");
        else
            dot->remove_css_class("selected");
    }
    // A fresh badge each time: its rules carry the colour.
    auto* parent = badge_ ? badge_->get_parent() : nullptr;
    // Without a badge in a row there is nothing to replace.
    if (!parent) return;
    auto* fresh = Gtk::make_managed<Gtk::Box>();
    fresh->set_valign(Gtk::Align::CENTER);
    // The 2 is a sample count, written in the number format of the interface language.
    badgeCount_ = Gtk::make_managed<Gtk::Label>(VornNumberFormat::of(language_.get()).integer(2));
    badgeCount_->set_hexpand(true);
    fresh->append(*badgeCount_);
    fresh->set_hexpand(false);
    styleBadge(*fresh, uiState_.accentHex);
    styleBadge(*badgeCount_, uiState_.accentHex);
    // The digit is dark or light depending on the chosen colour, by the same planner class that
    // decides it for the dock badge, so it stays readable on pale and deep accents.
    badgeCount_->add_css_class(KavoDockBadgePlanner::prefersDarkText(uiState_.accentHex) ? "vorn-dark-text"
                                                                                         : "vorn-light-text");
    // The badge is the last item of its row, so appending the new one puts it back in the same
    // position. The pointer is updated right after, as the old badge is gone.
    dynamic_cast<Gtk::Box*>(parent)->remove(*badge_);
    dynamic_cast<Gtk::Box*>(parent)->append(*fresh);
    badge_ = fresh;
}

// The switches change only uiState_; muting or notifications do not change for the service itself
// until Save.
Gtk::Widget* KavoServiceEditSheet::switchCard() {
    auto* box = card(10);
    box->append(*KavoFormKit::switchRow(text("Keep Awake (Never Auto-Hibernate)", "Asla Uyutma (Canlı Tut)"),
                                        uiState_.keepAwake, [this](bool on) { uiState_.keepAwake = on; }));
    box->append(*KavoFormKit::switchRow(text("Mute Service Audio", "Servis Sesini Kapat"), uiState_.isMuted,
                                        [this](bool on) { uiState_.isMuted = on; }));
    box->append(*KavoFormKit::switchRow(text("Allow Desktop Notifications", "Masaüstü Bildirimlerine İzin Ver"),
                                        uiState_.notificationsEnabled,
                                        [this](bool on) { uiState_.notificationsEnabled = on; }));
    return box;
}

Gtk::Widget* KavoServiceEditSheet::zoomCard() {
    auto* box = card(8);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* caption = KavoFormKit::text(text("Page Zoom", "Sayfa Yakınlaştırma"), "kavo-edit-caption");
    caption->set_hexpand(true);
    top->append(*caption);
    auto* percent = KavoViewKit::label(KavoServiceEditState::zoomPercentText(uiState_.zoomLevel, language_.get()),
                                       "kavo-edit-zoom-percent");
    percent->add_css_class("vorn-monospace");
    top->append(*percent);
    box->append(*top);
    // The range runs from 0.6 to 1.6, the same limits the handler below clamps to; both have to
    // change together.
    auto* slider = Gtk::make_managed<Gtk::Scale>(Gtk::Adjustment::create(1.0, 0.6, 1.6, zoomStep, zoomStep, 0));
    slider->set_draw_value(false);
    // Shown clamped; a zoom outside the range is kept until the user moves the slider.
    slider->set_value(uiState_.zoomLevel);
    // This signal reports moves by the user, not calls to set_value. The initial value above
    // therefore leaves uiState_ alone, and setting the slider inside the handler does not call it
    // again.
    slider->signal_change_value().connect(
        [this, slider, percent](Gtk::ScrollType, double value) {
            // Rounds to a step first and clamps after, so rounding cannot lead out of the range: a
            // result of 1.65 ends as 1.6.
            const double snapped = std::clamp(KavoServiceInstance::zoomOnStep(value), 0.6, 1.6);
            uiState_.zoomLevel = snapped;
            percent->set_text(KavoServiceEditState::zoomPercentText(snapped, language_.get()));
            slider->set_value(snapped);
            // Tells GTK the move is handled. The handler is connected to run before the default
            // one, which would otherwise put the slider back on the unrounded value.
            return true;
        },
        false);
    box->append(*slider);
    return box;
}

Gtk::Widget* KavoServiceEditSheet::browserCard() {
    auto* box = card(8);
    box->append(*KavoFormKit::text(text("Browser Identity (User-Agent)", "Tarayıcı Kimliği (User-Agent)"),
                                   "kavo-edit-caption"));
    // A mode that is not in the list would show as the first segment. For chromeDesktop the loop
    // ends with 1, which is the segment titled "Chrome".
    int selected = 0;
    for (int index = 0; index < 3; ++index)
        if (modes[index] == uiState_.userAgentMode) selected = index;
    // The custom agent's field, with the message of a refused agent under it.
    auto* agentArea = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    auto* customAgent = Gtk::make_managed<Gtk::Entry>();
    auto* picker = Gtk::make_managed<VornSegmentedControl>(
        std::vector<std::string>{"Safari", "Chrome", text("Custom", "Özel")}, selected, [this, agentArea](int index) {
            // The mode is stored before the other two lines read it. Leaving the custom mode can
            // settle a refused agent, so this counts as an edit. The area is only hidden, and a
            // typed agent is back when the user returns to the custom segment.
            uiState_.userAgentMode = modes[index];
            agentArea->set_visible(uiState_.userAgentMode == KavoUserAgentMode::custom);
            fieldEdited();
        });
    picker->add_css_class("kavo-edit-agent-modes");
    box->append(*picker);
    vornGlassInputField(*customAgent, "kavo-edit-agent-field");
    customAgent->add_css_class("vorn-monospace");
    // A browser identity is no text in the interface language: shaped as Turkish, "Linux" took the
    // font's Turkish "i".
    VornTextLanguage::keep(*customAgent, "en");
    customAgent->set_placeholder_text("Mozilla/5.0 ...");
    customAgent->set_text(uiState_.customUserAgent);
    customAgent->signal_changed().connect([this, customAgent] {
        uiState_.customUserAgent = customAgent->get_text();
        fieldEdited();
    });
    agentArea->append(*customAgent);
    // Called after the entry is in the area, so that the message lands below it.
    placeProblem(KavoServiceEditState::Field::userAgent, *agentArea, *customAgent);
    // Sets the visibility for the mode the sheet opens with; later choices are handled by the
    // picker's callback.
    agentArea->set_visible(uiState_.userAgentMode == KavoUserAgentMode::custom);
    box->append(*agentArea);
    box->append(*KavoFormKit::switchRow(text("Request Dark Color Scheme", "Karanlık Tema İpucu Gönder"),
                                        uiState_.preferDarkColorScheme,
                                        [this](bool on) { uiState_.preferDarkColorScheme = on; }));

    auto* css = Gtk::make_managed<Gtk::Expander>();
    css->set_label_widget(
        *KavoFormKit::text(text("Custom CSS (Optional)", "Özel CSS (İsteğe Bağlı)"), "kavo-edit-caption"));
    auto* editor = Gtk::make_managed<Gtk::TextView>();
    editor->set_monospace(true);
    editor->set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    // Set before the change handler is connected, so loading the stored CSS does not write it
    // back.
    editor->get_buffer()->set_text(uiState_.customCSS);
    editor->get_buffer()->signal_changed().connect(
        [this, editor] { uiState_.customCSS = editor->get_buffer()->get_text(); });
    editor->add_css_class("kavo-edit-css-editor");
    auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
    frame->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    // A fixed minimum height with its own scrolling keeps long CSS from pushing the buttons far
    // down the sheet.
    frame->set_size_request(-1, 76);
    frame->set_margin_top(6);
    frame->set_child(*editor);
    frame->add_css_class("kavo-edit-field-frame");
    css->set_child(*frame);
    // Whether the section is open is not part of the service, so it is kept in a member of the
    // sheet; without it a language change would fold the section up.
    css->set_expanded(cssExpanded_);
    css->property_expanded().signal_changed().connect([this, css] { cssExpanded_ = css->get_expanded(); });
    box->append(*css);
    return box;
}

// Reset and Remove act at once on the stored service by its id and close the sheet, so unsaved
// edits are dropped. In both, dismiss() comes last, and nothing uses the sheet after asking for it
// to close.
Gtk::Widget* KavoServiceEditSheet::buttonRow() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->set_margin_top(4);
    row->append(
        *KavoFormKit::glassButton("arrow.counterclockwise", text("Reset Session & Cookies", "Oturumu Sıfırla"), [this] {
            editing_.updating.clearSession(service_.id);
            dismiss();
        }));
    auto* remove = KavoFormKit::glassButton("trash", text("Remove", "Kaldır"), [this] {
        editing_.updating.removeService(service_.id);
        dismiss();
    });
    remove->add_css_class("kavo-edit-remove");
    row->append(*remove);
    row->append(*KavoFormKit::spacer());
    // Does not close the sheet itself: saveChanges does so only when the record was accepted. The
    // spacer before it keeps Save at the far end, away from Reset and Remove.
    row->append(*KavoFormKit::primaryButton("", text("Save", "Kaydet"), [this] { saveChanges(); }));
    return row;
}

}  // namespace vorn
