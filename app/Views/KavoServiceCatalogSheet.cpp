/*
 * Builds the add-service window: a searchable grid of template cards on the left and, once a
 * template is picked, its form on the right. Widgets write their input into uiState_ and do not
 * redraw anything themselves; the change signals of its published fields then rebuild or restyle
 * the part that depends on them. The constructor lays out the permanent holders once, and the
 * rebuild methods empty and refill them, also when the language or the service list changes. An
 * add takes the request from uiState_ to adding_.creating and either closes the sheet or publishes
 * a refusal that appears under the address.
 */
#include "app/Views/KavoServiceCatalogSheet.hpp"

#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassInputField.hpp"
#include "kit/Design/VornScrollIntoView.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

VornColor templateAccent(const KavoServiceTemplate& serviceTemplate) {
    return VornColor::fromHex(serviceTemplate.accentHex, 1);
}

// GTK ignores adding a class that is present and removing one that is absent, so the refresh
// methods can call this for widgets whose state has not changed.
void setClass(Gtk::Widget& widget, const char* name, bool on) {
    if (on)
        widget.add_css_class(name);
    else
        widget.remove_css_class(name);
}

// The zero alignment matters once a label is wider than its text, as in an expanding column, where
// the text would otherwise sit in the middle.
Gtk::Label* leadingLabel(const std::string& text, const char* styleClass) {
    auto* label = KavoViewKit::label(text, styleClass);
    label->set_xalign(0);
    return label;
}

// A frameless text field that takes its look from the box around it.
void makePlain(Gtk::Entry& field) {
    field.set_has_frame(false);
    field.add_css_class("kavo-catalog-field");
}

}  // namespace

// The holders are placed first and filled at the end. The configure holder stays empty until
// selectedTemplate changes for the first time, so rebuildConfigurePane is not part of the first
// build.
KavoServiceCatalogSheet::KavoServiceCatalogSheet(const KavoServiceAdding& adding,
                                                 const Published<VornLanguage>& language, Gtk::Window& parent)
    : KavoSheetWindow(parent, width, height), adding_(adding), language_(language) {
    set_title(text("Add Service", "Yeni Servis Ekle"));

    column_.append(headerHolder_);
    column_.append(*KavoViewKit::divider(false, "kavo-separator"));
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
    body->set_vexpand(true);
    body->append(*catalogBrowserPane());
    // Hidden until a template is picked, so that the browser pane has the whole width of the
    // sheet.
    configureHolder_.set_visible(false);
    body->append(configureHolder_);
    column_.append(*body);
    setContent(column_);

    // Labels hold finished strings, so a new language means making them again. What the user typed
    // survives: the form is refilled from uiState_, and the search field is kept, with only its
    // placeholder replaced.
    connections_.push_back(language_.signalChanged().connect([this](const VornLanguage&) {
        set_title(text("Add Service", "Yeni Servis Ekle"));
        rebuildHeader();
        updateSearchPlaceholder();
        rebuildChips();
        rebuildGrid();
        rebuildConfigurePane();
    }));
    // Each card shows, and passes on when clicked, the number of services already made from its
    // template. That number is taken when the card is built, so a change in the service list needs
    // new cards.
    connections_.push_back(
        adding_.serviceList.services.signalChanged().connect([this](const auto&) { rebuildGrid(); }));
    connections_.push_back(uiState_.searchQuery.signalChanged().connect([this](const std::string&) { rebuildGrid(); }));
    // The chips stay the same for a new category and only their highlight moves; the grid has a
    // different list to show and is rebuilt.
    connections_.push_back(uiState_.selectedCategory.signalChanged().connect([this](const auto&) {
        refreshChipSelection();
        rebuildGrid();
    }));
    // A pick restyles the cards instead of rebuilding the grid, which keeps the clicked card, the
    // focus and the scroll position. The form belongs to one template and is built anew.
    connections_.push_back(uiState_.selectedTemplate.signalChanged().connect([this](const auto&) {
        refreshCardSelection();
        rebuildConfigurePane();
    }));
    rebuildHeader();
    rebuildChips();
    rebuildGrid();
}

// Chooses by the language in force at the moment of the call. The result is a plain string that
// does not follow later changes, so text placed in a widget has to be set again by the language
// handler.
std::string KavoServiceCatalogSheet::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, language_.get());
}

void KavoServiceCatalogSheet::dismiss() { adding_.sheets.dismissCatalog(); }

// Sends the selected template with the form's request to be created. A refusal leaves the sheet
// open with the form as it was; the message travels through uiState_.validationError, whose signal
// makes refreshValidationError show it.
void KavoServiceCatalogSheet::addSelected() {
    const auto& selected = uiState_.selectedTemplate.get();
    // The add button exists only while a template is selected, but this method is public and can
    // be called without one.
    if (!selected) return;
    if (adding_.creating.addCustomService(*selected, uiState_.request())) {
        dismiss();
        return;
    }
    // Showing the message makes the address box taller, so the scroll has to wait for the next
    // layout to use the new height. The address box is null while no form is built.
    uiState_.refuse(text("Please enter a valid https:// or http:// web address.",
                         "Lütfen geçerli bir https:// veya http:// web adresi girin."));
    // The message shows under the address, brought into view to be mended.
    if (addressField_) VornScrollIntoView::afterLayout(*addressField_);
}

// The holder keeps its place in the column and only its content is swapped. Appending a new bar
// straight to the column would put it below the panes.
void KavoServiceCatalogSheet::rebuildHeader() {
    while (auto* child = headerHolder_.get_first_child()) headerHolder_.remove(*child);
    headerHolder_.append(*headerBar());
}

Gtk::Widget* KavoServiceCatalogSheet::headerBar() {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    bar->set_margin_start(20);
    bar->set_margin_end(14);
    bar->set_margin_top(14);
    bar->set_margin_bottom(12);
    auto* mark = Gtk::make_managed<VornBrandMark>(22, VornBrandMarkStyle::app(VornAppIdentity::vornKavo));
    mark->set_valign(Gtk::Align::CENTER);
    bar->append(*mark);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    titles->set_hexpand(true);
    titles->append(*leadingLabel(text("Add Service", "Yeni Servis Ekle"), "kavo-catalog-title"));
    auto* subtitle = leadingLabel(text("Each service runs in its own isolated session — add multiple accounts freely",
                                       "Her servis kendi izole oturumunda çalışır — aynı platformdan birden fazla "
                                       "hesap ekleyebilirsiniz"),
                                  "kavo-catalog-subtitle");
    // The subtitle is a long sentence in either language and has to wrap, or its full length would
    // become the minimum width of the header.
    vornWrapAtWords(*subtitle);
    titles->append(*subtitle);
    bar->append(*titles);
    bar->append(*closeButton(text("Close", "Kapat"), [this] { dismiss(); }));
    return bar;
}

// To be called once, by the constructor. It places the member widgets searchField_, chipRow_ and
// grid_ and connects the search handler; a second call would give them a second parent and connect
// the handler twice.
Gtk::Widget* KavoServiceCatalogSheet::catalogBrowserPane() {
    auto* pane = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    pane->set_hexpand(true);
    // Two cards of 185 with a gap of 10 need 380, which fits in 420. With its margins of 16 on
    // both sides the pane takes 452, and the form's 300 beside it makes 752 of the sheet's 780.
    pane->set_size_request(420, -1);
    pane->set_margin(16);

    auto* search = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    search->add_css_class("kavo-catalog-search");
    search->add_css_class("kavo-catalog-search");
    search->append(*KavoViewKit::symbol("magnifyingglass", 13, "vorn-text-muted"));
    makePlain(searchField_);
    searchField_.set_hexpand(true);
    updateSearchPlaceholder();
    // Each edit goes to the state, and the signal of searchQuery then rebuilds the grid. The field
    // is not written back from the state, so typing never moves the cursor.
    searchField_.signal_changed().connect([this] { uiState_.setSearchQuery(searchField_.get_text()); });
    search->append(searchField_);
    pane->append(*search);

    // Still empty here; rebuildChips fills it once the panes are in place.
    pane->append(chipRow_);

    // The flow box's own selection is off because the choice lives in uiState_.selectedTemplate
    // and is shown by a class on the card's button. Two kinds of selection could disagree.
    grid_.set_selection_mode(Gtk::SelectionMode::NONE);
    grid_.set_homogeneous(true);
    grid_.set_column_spacing(10);
    grid_.set_row_spacing(10);
    grid_.set_min_children_per_line(2);  // the narrowest pane the fixed-size sheet gives holds two
    grid_.set_max_children_per_line(8);
    // Keeps a few results at the top at their natural height; filling the scroller would stretch
    // the rows over the free space.
    grid_.set_valign(Gtk::Align::START);
    auto* gridScroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without horizontal scrolling the grid has to fit the pane's width, which makes the cards
    // wrap into rows. The scrollbar gets room of its own, so it does not cover the right-hand
    // cards.
    gridScroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    gridScroller->set_overlay_scrolling(false);
    gridScroller->set_vexpand(true);
    gridScroller->set_child(grid_);
    pane->append(*gridScroller);
    return pane;
}

void KavoServiceCatalogSheet::updateSearchPlaceholder() {
    searchField_.set_placeholder_text(
        text("Search WhatsApp, Telegram, Messenger, Slack…", "WhatsApp, Telegram, Messenger, Slack ara…"));
}

// Removing the buttons destroys them, so chips_ has to be emptied in the same step or it would
// keep dangling pointers. New buttons start without the highlight, hence the refresh at the end.
void KavoServiceCatalogSheet::rebuildChips() {
    while (auto* child = chipRow_.get_first_child()) chipRow_.remove(*child);
    chips_.clear();
    using C = KavoServiceCategory;
    // The empty category stands for no filter. It is a value like the others here, so this chip
    // needs no special case when it is clicked or highlighted.
    chipRow_.append(*categoryChip(text("All", "Tümü"), std::nullopt));
    chipRow_.append(*categoryChip(text("Messaging", "Mesajlaşma"), C::messaging));
    chipRow_.append(*categoryChip(text("Team & Work", "Ekip & İş"), C::teamWork));
    chipRow_.append(*categoryChip(text("Social DM", "Sosyal DM"), C::socialDM));
    chipRow_.append(*categoryChip(text("Mail & Docs", "E-Posta & İş"), C::mailProductivity));
    chipRow_.append(*categoryChip(text("Custom", "Özel"), C::custom));
    refreshChipSelection();
}

// Makes the button and also records it in chips_, which is how refreshChipSelection finds it. The
// caller still has to append it to the row.
Gtk::Button* KavoServiceCatalogSheet::categoryChip(const std::string& title,
                                                   std::optional<KavoServiceCategory> category) {
    auto* chip = Gtk::make_managed<Gtk::Button>(title);
    VornPlainButtonStyle::apply(*chip);
    chip->add_css_class("kavo-catalog-chip");
    // Set also when already in force: the chip's tap always writes the category.
    chip->signal_clicked().connect([this, category] { uiState_.selectCategory(category); });
    chips_.emplace_back(category, chip);
    return chip;
}

void KavoServiceCatalogSheet::refreshChipSelection() {
    for (auto& [category, chip] : chips_) {
        // Compares optionals, so an empty choice matches only the chip with the empty category.
        // With teamWork chosen, "All" compares empty with teamWork and loses the class, while
        // "Team & Work" gains it.
        const bool selected = uiState_.selectedCategory.get() == category;
        setClass(*chip, "selected", selected);
    }
}

// Replaces the cards with those for the state's current results. The flow box wraps each card in a
// child of its own, and it is these wrappers that the loop removes. The cards go with them, so
// cards_ is emptied too before templateCard fills it again.
void KavoServiceCatalogSheet::rebuildGrid() {
    while (auto* child = grid_.get_first_child()) grid_.remove(*child);
    cards_.clear();
    for (const auto& serviceTemplate : uiState_.results()) grid_.append(*templateCard(serviceTemplate));
    refreshCardSelection();
}

// Builds one card and records it in cards_ under the template's id, for refreshCardSelection.
// Name, count line and summary are fixed when it is built; the language and service list handlers
// replace the card when they change.
Gtk::Button* KavoServiceCatalogSheet::templateCard(const KavoServiceTemplate& serviceTemplate) {
    const auto existing = KavoCatalogSheetState::existingCount(adding_.serviceList.services.get(), serviceTemplate.id);
    auto* card = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*card);
    card->set_size_request(185, -1);
    const auto shownName = KavoCatalogSheetState::shownName(serviceTemplate, language_.get());
    VornTooltip::set(*card, shownName);
    card->add_css_class("kavo-catalog-card");
    // The accent border is tied to the selected class, so refreshCardSelection only has to switch
    // that class and need not know the colour.
    VornComputedStyle::set(*card, {{"border-color", templateAccent(serviceTemplate).css(), ".selected"}});

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 8);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* logo =
        Gtk::make_managed<KavoServiceLogoView>(serviceTemplate.id, serviceTemplate.defaultURL,
                                               serviceTemplate.accentHex, serviceTemplate.symbolName, 34, false);
    logo->add_css_class("kavo-catalog-logo");
    row->append(*logo);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    names->set_valign(Gtk::Align::CENTER);
    // A name in two lines before it is cut: the custom template's runs long in some languages.
    auto* name = leadingLabel(shownName, "kavo-catalog-card-name");
    // Breaking inside a word is allowed as a last resort, so a single long word cannot make the
    // card wider than its cell.
    vornWrapAtWords(*name, Pango::WrapMode::WORD_CHAR);
    name->set_lines(2);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    names->append(*name);
    // A template without services gets no count line at all, rather than one that says zero.
    if (existing > 0)
        names->append(
            *leadingLabel(KavoCatalogSheetState::countLine(existing, language_.get()), "kavo-catalog-card-count"));
    row->append(*names);
    content->append(*row);
    // The whole summary, in as many lines as it takes: it is shown nowhere else, and some languages need four.
    auto* summary =
        leadingLabel(KavoCatalogSheetState::summary(serviceTemplate, language_.get()), "kavo-catalog-card-summary");
    vornWrapAtWords(*summary, Pango::WrapMode::WORD_CHAR);
    summary->set_max_width_chars(1);  // wrap to the card's width rather than widen it
    summary->set_hexpand(true);
    content->append(*summary);
    card->set_child(*content);

    // Captures copies, because the click comes long after rebuildGrid's loop, when the reference
    // to the template may no longer be good.
    card->signal_clicked().connect([this, serviceTemplate, existing] { uiState_.pick(serviceTemplate, existing); });
    cards_.emplace_back(serviceTemplate.id, card);
    return card;
}

// With nothing selected, each card loses the class. A selected template that the search or
// category has filtered out matches no card, and this leaves its form open.
void KavoServiceCatalogSheet::refreshCardSelection() {
    const auto& selected = uiState_.selectedTemplate.get();
    for (auto& [id, card] : cards_) setClass(*card, "selected", selected && selected->id == id);
}

// Takes the old form down and builds one for the current selection, if there is one. The
// connections go first: their handlers hold plain pointers to the form's widgets, while the
// published fields live on in uiState_ and could call them after the widgets are destroyed.
void KavoServiceCatalogSheet::rebuildConfigurePane() {
    for (auto& connection : paneConnections_) connection.disconnect();
    paneConnections_.clear();
    // These point into the form that is about to be removed. Null tells addSelected and
    // refreshValidationError that there is no form to work on.
    addressField_ = nullptr;
    validationBox_ = nullptr;
    validationLabel_ = nullptr;
    while (auto* child = configureHolder_.get_first_child()) configureHolder_.remove(*child);
    const auto& selected = uiState_.selectedTemplate.get();
    configureHolder_.set_visible(selected.has_value());
    if (!selected) return;
    // The divider is part of the holder, so it appears and disappears together with the form.
    configureHolder_.append(*KavoViewKit::divider(true, "kavo-separator"));
    configureHolder_.append(*configurePane(*selected));
}

// Sets addressField_, validationBox_ and validationLabel_ and adds to paneConnections_, so it
// relies on rebuildConfigurePane having cleared those of the previous form.
Gtk::Widget* KavoServiceCatalogSheet::configurePane(const KavoServiceTemplate& serviceTemplate) {
    auto* pane = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
    pane->set_size_request(300, -1);
    pane->add_css_class("kavo-catalog-form");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller->set_overlay_scrolling(false);
    scroller->set_vexpand(true);

    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
    form->set_margin(18);
    const auto tint = templateAccent(serviceTemplate);

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* tile = Gtk::make_managed<Gtk::Box>();
    tile->set_size_request(38, 38);
    tile->set_valign(Gtk::Align::CENTER);
    tile->add_css_class("kavo-catalog-service-tile");
    KavoViewKit::fill(*tile, tint.withOpacity(0.24));
    // GTK passes a child's wish to expand up to its parents unless they set their own. Without
    // this line the expanding symbol inside would stretch the 38 pixel tile across the header.
    tile->set_hexpand(false);
    auto* symbol = KavoViewKit::symbol(serviceTemplate.symbolName, 18, tint);
    symbol->set_hexpand(true);
    symbol->set_halign(Gtk::Align::CENTER);
    tile->append(*symbol);
    header->append(*tile);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    titles->set_valign(Gtk::Align::CENTER);
    auto* name =
        leadingLabel(KavoCatalogSheetState::shownName(serviceTemplate, language_.get()), "kavo-catalog-configure-name");
    name->set_ellipsize(Pango::EllipsizeMode::END);
    titles->append(*name);
    titles->append(*leadingLabel(text("Isolated Session", "İzole Oturum"), "kavo-catalog-configure-badge"));
    header->append(*titles);
    form->append(*header);

    form->append(*labeledField(text("Display Name", "Görünen Ad"), text("e.g. Work WhatsApp", "ör. İş WhatsApp"),
                               uiState_.customName, &KavoCatalogSheetState::setCustomName));
    // The address, with the message of a refused one under it.
    auto* address = labeledField(text("Service URL", "Servis URL Adresi"), "https://web.whatsapp.com",
                                 uiState_.customURL, &KavoCatalogSheetState::setCustomURL);
    // The message goes into the address field's own box, so scrolling to addressField_ brings both
    // into view.
    validationBox_ = Gtk::make_managed<Gtk::Box>();
    validationBox_->add_css_class("kavo-catalog-validation");
    validationLabel_ = leadingLabel("", "kavo-catalog-validation-text");
    vornWrapAtWords(*validationLabel_);
    validationLabel_->set_hexpand(true);
    validationBox_->append(*validationLabel_);
    address->append(*validationBox_);
    form->append(*address);
    addressField_ = address;
    // Refusals and their withdrawal both arrive through this signal, so the code that changes the
    // error does not touch the label.
    paneConnections_.push_back(
        uiState_.validationError.signalChanged().connect([this](const auto&) { refreshValidationError(); }));
    // Shows an error the state already holds, as when a language change rebuilds the form after a
    // refusal; with no error it hides the empty box.
    refreshValidationError();
    form->append(*labeledField(text("Group (Optional)", "Grup (İsteğe Bağlı)"), text("Personal / Work", "Kişisel / İş"),
                               uiState_.workspaceGroup, &KavoCatalogSheetState::setWorkspaceGroup));

    auto* awake = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    auto* awakeRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* awakeTitle =
        leadingLabel(text("Keep Awake (Never Auto-Sleep)", "Asla Uyutma (Canlı Tut)"), "kavo-catalog-awake-title");
    awakeTitle->set_hexpand(true);
    vornWrapAtWords(*awakeTitle);
    awakeRow->append(*awakeTitle);
    auto* keepAwake = Gtk::make_managed<Gtk::Switch>();
    keepAwake->set_valign(Gtk::Align::CENTER);
    // Set before the handlers are connected, so that filling in the stored value is not taken for
    // a user's change.
    keepAwake->set_active(uiState_.keepAwake.get());
    paneConnections_.push_back(keepAwake->property_active().signal_changed().connect(
        [this, keepAwake] { uiState_.setKeepAwake(keepAwake->get_active()); }));
    // The other direction, from state to switch. A click on the switch comes back here with the
    // value it already shows, and the comparison ends the round trip.
    paneConnections_.push_back(uiState_.keepAwake.signalChanged().connect([keepAwake](bool on) {
        if (keepAwake->get_active() != on) keepAwake->set_active(on);
    }));
    awakeRow->append(*keepAwake);
    awake->append(*awakeRow);
    auto* awakeDetail = leadingLabel(text("Recommended for primary chat apps to receive instant alerts",
                                          "Anlık bildirim almak istediğiniz ana sohbet uygulamaları için önerilir"),
                                     "kavo-catalog-awake-detail");
    vornWrapAtWords(*awakeDetail);
    awake->append(*awakeDetail);
    form->append(*awake);

    auto* identity = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    identity->append(
        *leadingLabel(text("Browser Identity", "Tarayıcı Kimliği (User-Agent)"), "kavo-catalog-identity-caption"));
    auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL);
    segments->add_css_class("linked");
    segments->add_css_class("vorn-segmented");
    // Both segments get half of the width, however different their titles are in length.
    segments->set_homogeneous(true);
    Gtk::ToggleButton* first = nullptr;
    // The custom identity is not offered here.
    for (const auto& [title, mode] :
         {std::pair{text("Safari Desktop (Recommended)", "Safari Masaüstü (Önerilen)"),
                    KavoUserAgentMode::safariDesktop},
          std::pair{text("Chrome Desktop", "Chrome Masaüstü"), KavoUserAgentMode::chromeDesktop}}) {
        auto* segment = Gtk::make_managed<Gtk::ToggleButton>();
        // Wrapped within half the pane rather than cut: "Safari Desktop (Recommended)" is wider than that.
        auto* label = KavoViewKit::label(title, "kavo-catalog-section-title");
        vornWrapAtWords(*label);
        label->set_justify(Gtk::Justification::CENTER);
        segment->set_child(*label);
        VornTooltip::set(*segment, title);
        // The first button leads the group and the later one joins it, which makes GTK release one
        // when the other is pressed.
        if (first)
            segment->set_group(*first);
        else
            first = segment;
        segment->set_active(uiState_.userAgentMode.get() == mode);
        // A switch of identity toggles two buttons, the released one and the pressed one. Only the
        // pressed one may write its mode, or the old mode could overwrite the new. The copy in the
        // capture is needed because C++17 does not let a lambda capture a structured binding by
        // name.
        paneConnections_.push_back(segment->signal_toggled().connect([this, segment, mode = mode] {
            if (segment->get_active()) uiState_.setUserAgentMode(mode);
        }));
        // Only the button for the new mode acts, and the group releases the other one by itself.
        paneConnections_.push_back(
            uiState_.userAgentMode.signalChanged().connect([segment, mode = mode](KavoUserAgentMode now) {
                if (now == mode && !segment->get_active()) segment->set_active(true);
            }));
        segments->append(*segment);
    }
    identity->append(*segments);
    form->append(*identity);

    auto* add = Gtk::make_managed<Gtk::Button>();
    auto* addLabel = vornMakeSymbolLabel("plus.circle.fill", text("Add to VornKavo", "VornKavo'ye Ekle"));
    addLabel->set_halign(Gtk::Align::CENTER);
    add->set_child(*addLabel);
    VornPrimaryButtonStyle::apply(*add);
    // Under the form rather than at its end, so no message or long text pushes it out of sight.
    add->set_margin_start(18);
    add->set_margin_end(18);
    add->set_margin_top(12);
    add->set_margin_bottom(18);
    add->signal_clicked().connect([this] { addSelected(); });

    scroller->set_child(*form);
    pane->append(*scroller);
    pane->append(*add);
    return pane;
}

// Ties an entry to one published string of uiState_ in both directions; edit is the setter that
// belongs to that string. The connections end with the form, so this serves only widgets inside
// it. The returned box has the entry last, and a caller may append more below it.
Gtk::Box* KavoServiceCatalogSheet::labeledField(const std::string& title, const std::string& placeholder,
                                                const Published<std::string>& text,
                                                void (KavoCatalogSheetState::*edit)(std::string)) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    box->append(*leadingLabel(title, "kavo-catalog-field-caption"));
    auto* field = Gtk::make_managed<Gtk::Entry>();
    vornGlassInputField(*field, "kavo-form-field");
    field->set_placeholder_text(placeholder);
    // Comes before the change handler is connected, so the first text is not reported as an edit.
    field->set_text(text.get());
    paneConnections_.push_back(
        field->signal_changed().connect([this, field, edit] { (uiState_.*edit)(field->get_text()); }));
    paneConnections_.push_back(text.signalChanged().connect([field](const std::string& value) {
        // Typing "ab" calls the setter, which publishes "ab" and lands here with the text the
        // entry already has. Setting it again would move the cursor and report another change, so
        // equal text is left alone. A value the state altered is written back.
        if (field->get_text().raw() != value) field->set_text(value);
    }));
    box->append(*field);
    return box;
}

// The box and label are created together, so checking the box covers both. Without an error the
// box is hidden and its old text cleared.
void KavoServiceCatalogSheet::refreshValidationError() {
    if (!validationBox_) return;
    const auto& message = uiState_.validationError.get();
    validationBox_->set_visible(message.has_value());
    validationLabel_->set_text(message.value_or(""));
}

}  // namespace vorn
