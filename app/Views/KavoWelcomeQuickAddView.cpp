/*
 * Builds the welcome screen and keeps its tiles in step with a shared selection. A click on a tile
 * only changes the state object; the state's change signal then leads to refreshSelection(), which
 * repaints the marks and the count. A language change empties the box and builds it again, and the
 * ticks survive because they live in the state, not in the widgets. Adding turns the ticked ids
 * into catalog templates and hands them to the adding interface.
 */
#include "app/Views/KavoWelcomeQuickAddView.hpp"

#include <adwaita.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>

#include "app/ViewState/KavoWelcomeQuickAddState.hpp"
#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

// Lets `child` grow with the screen up to `maximumWidth`, centred beyond that.
Gtk::Widget* clamped(Gtk::Widget& child, int maximumWidth) {
    // With the threshold equal to the maximum there is no easing zone: the child takes the full
    // width up to the limit and then stops. For a maximum of 680, a 500 pixel space gives 500, and
    // a 900 pixel space gives 680 with 110 left on each side.
    GtkWidget* clamp = adw_clamp_new();
    adw_clamp_set_maximum_size(ADW_CLAMP(clamp), maximumWidth);
    adw_clamp_set_tightening_threshold(ADW_CLAMP(clamp), maximumWidth);
    adw_clamp_set_child(ADW_CLAMP(clamp), GTK_WIDGET(child.gobj()));
    return Gtk::manage(Glib::wrap(clamp));
}

}  // namespace

// The language and the state are held by reference, so both must outlive the view, while the
// adding interface is kept as a member of its own. The first build() runs before the signals are
// connected and reads the current values itself.
KavoWelcomeQuickAddView::KavoWelcomeQuickAddView(const KavoServiceAdding& adding,
                                                 const Published<VornLanguage>& language,
                                                 KavoWelcomeQuickAddState& state)
    : Gtk::Box(Gtk::Orientation::VERTICAL, 22), adding_(adding), language_(language), state_(state) {
    set_margin(32);
    set_halign(Gtk::Align::FILL);
    build();
    connections_.push_back(language_.signalChanged().connect([this](const VornLanguage&) {
        while (auto* child = get_first_child()) remove(*child);
        // The entries point at buttons that went away with the removed children, and build()
        // appends to this list, so it must be emptied in between.
        tiles_.clear();
        build();
    }));
    // Ticks changed from outside the view arrive here too, so the tiles follow the state whoever
    // changes it.
    connections_.push_back(state_.selectedTemplateIDs.signalChanged().connect(
        [this](const std::set<std::string>&) { refreshSelection(); }));
}

// The language is read at the moment of the call. A label keeps the words it was made with until
// build() makes a new one.
std::string KavoWelcomeQuickAddView::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, language_.get());
}

std::vector<KavoServiceTemplate> KavoWelcomeQuickAddView::templates() {
    std::vector<KavoServiceTemplate> out;
    for (const auto& id : KavoServiceCatalog::popularTemplateIDs())
        if (const auto* found = KavoServiceCatalog::templateFor(id)) out.push_back(*found);
    return out;
}

// Touches no widget: the tile changes its look when the state publishes the new set.
void KavoWelcomeQuickAddView::toggle(const std::string& templateID) { state_.toggle(templateID); }

void KavoWelcomeQuickAddView::addSelected() {
    // With nothing ticked the method returns before the state or the creating interface is
    // touched.
    const auto selected = state_.selectedTemplateIDs.get();
    if (selected.empty()) {
        adding_.toasts.showToast(toastWords("Select at least one service above or browse all 20+ templates.",
                                            "Yukarıdan en az bir servis seçin veya 20+ servis kataloğunu açın."),
                                 "hand.point.up.left.fill", true);
        return;
    }
    // Walks the popular list instead of the set, because a std::set of strings is sorted by id.
    // With "a" and "b" ticked and a popular list of "b", "a", the result is "b", "a". A ticked id
    // outside the popular list is dropped.
    std::vector<KavoServiceTemplate> chosen;
    for (const auto& candidate : templates())
        if (selected.count(candidate.id)) chosen.push_back(candidate);
    // The chosen templates are copies collected beforehand, so clearing the ticks cannot empty
    // what is added next.
    state_.clear();
    adding_.creating.addServices(chosen);
}

// Only appends, so the box must be empty when this runs. The widgets are managed and belong to
// their parents; the members keep plain pointers to the few that refreshSelection() needs later.
void KavoWelcomeQuickAddView::build() {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 10);
    header->set_halign(Gtk::Align::CENTER);
    auto* mark = Gtk::make_managed<VornBrandMark>(56, VornBrandMarkStyle::app(VornAppIdentity::vornKavo));
    mark->set_halign(Gtk::Align::CENTER);
    header->append(*mark);
    header->append(*KavoViewKit::label(text("Welcome to VornKavo", "VornKavo'ye Hoş Geldiniz"), "kavo-welcome-title"));
    auto* subtitle = KavoViewKit::label(
        text("Unify WhatsApp, Telegram, Messenger, Discord, Slack & more in one ultra-light native WebKit hub — zero "
             "Electron, isolated multi-account sessions, and smart 0% CPU hibernation.",
             "WhatsApp, Telegram, Messenger, Discord, Slack ve daha fazlasını sıfır Electron ile tek bir ultra hafif "
             "yerel WebKit merkezinde birleştirin — izole çoklu hesap ve %0 CPU akıllı uyutma."),
        "kavo-welcome-subtitle");
    vornWrapAtWords(*subtitle);
    subtitle->set_justify(Gtk::Justification::CENTER);
    header->append(*clamped(*subtitle, 560));
    append(*header);

    auto* card = Gtk::make_managed<VornGlassCard>("kavo-welcome-card", Gtk::Orientation::VERTICAL, 14);

    auto* cardHeader = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* prompt = KavoViewKit::label(text("Pick the services you use:", "Kullandığınız servisleri seçin:"),
                                      "kavo-welcome-prompt");
    prompt->set_hexpand(true);
    prompt->set_xalign(0);
    cardHeader->append(*prompt);
    // Starts without text; refreshSelection() fills it at the end of the build.
    countLabel_ = KavoViewKit::label("", "kavo-welcome-count");
    cardHeader->append(*countLabel_);
    card->append(*cardHeader);

    auto* grid = Gtk::make_managed<Gtk::FlowBox>();
    // The flow box's own selection is switched off because the ticks live in the state and the
    // buttons take the clicks.
    grid->set_selection_mode(Gtk::SelectionMode::NONE);
    grid->set_homogeneous(true);
    grid->set_column_spacing(10);
    grid->set_row_spacing(10);
    // Four tiles in a line need at least 4 × 155 + 3 × 10 = 650 pixels. With less room the tiles
    // wrap to fewer per line, down to one.
    grid->set_min_children_per_line(1);
    grid->set_max_children_per_line(4);
    for (const auto& serviceTemplate : templates()) {
        auto* tile = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*tile);
        tile->set_size_request(155, -1);
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        row->append(*Gtk::make_managed<KavoServiceLogoView>(serviceTemplate.id, serviceTemplate.defaultURL,
                                                            serviceTemplate.accentHex, serviceTemplate.symbolName, 32,
                                                            false));
        auto* names = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 1);
        names->set_hexpand(true);
        auto* name = KavoViewKit::label(serviceTemplate.displayName, "kavo-welcome-tile-name");
        name->set_xalign(0);
        // A long name is cut with an ellipsis. Otherwise it would widen its tile, and in a
        // homogeneous grid every other tile with it.
        name->set_ellipsize(Pango::EllipsizeMode::END);
        auto* awake = KavoViewKit::label(
            serviceTemplate.recommendedKeepAwake ? text("Keep Awake", "Canlı") : text("Auto-Sleep", "Oto-Uyku"),
            "kavo-welcome-tile-awake");
        awake->set_xalign(0);
        names->append(*name);
        names->append(*awake);
        row->append(*names);
        // Must stay the last child of the row, since refreshSelection() finds it by that position.
        // It gets its icon there as well.
        auto* markImage = Gtk::make_managed<Gtk::Image>();
        markImage->set_pixel_size(15);
        markImage->add_css_class("vorn-text-muted");
        row->append(*markImage);
        tile->set_child(*row);
        tile->add_css_class("kavo-welcome-tile");
        // Copied for the click handler, which outlives this loop and the temporary list that the
        // template belongs to.
        const auto id = serviceTemplate.id;
        tile->signal_clicked().connect([this, id] { toggle(id); });
        grid->append(*tile);
        tiles_.emplace_back(id, tile);
    }
    card->append(*grid);

    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    buttons->set_halign(Gtk::Align::CENTER);
    auto* add = Gtk::make_managed<Gtk::Button>();
    add->set_child(*vornMakeSymbolLabel("plus.circle.fill", text("Add Selected Services", "Seçilen Servisleri Ekle")));
    VornPrimaryButtonStyle::apply(*add);
    add->signal_clicked().connect([this] { addSelected(); });
    auto* browse = Gtk::make_managed<Gtk::Button>();
    browse->set_child(*vornMakeSymbolLabel(
        "square.grid.2x2", text("Browse All 20+ Services / Custom URL…", "Tüm 20+ Servis / Özel URL…")));
    VornGlassButtonStyle::apply(*browse, false);
    // Leaves the ticks as they are; this handler only asks for the catalog sheet.
    browse->signal_clicked().connect([this] { adding_.sheets.showCatalog(); });
    buttons->append(*add);
    buttons->append(*browse);
    card->append(*buttons);
    append(*clamped(*card, 680));

    auto* pills = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 14);
    // Gives the three pills equal widths, whatever the length of their texts in either language.
    pills->set_homogeneous(true);
    const struct {
        const char* symbol;
        const char* titleEN;
        const char* titleTR;
        const char* detailEN;
        const char* detailTR;
    } features[] = {
        {"cpu", "Zero Electron", "Sıfır Electron", "Native WebKit", "Yerel WebKit"},
        {"moon.zzz.fill", "Smart Hibernation", "Akıllı Uyutma", "0% CPU when idle", "Boşta %0 CPU"},
        {"person.2.badge.key.fill", "Multi-Account", "Çoklu Hesap", "Isolated sessions", "İzole çerezler"},
    };
    for (const auto& feature : features) {
        auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        pill->add_css_class("kavo-welcome-feature");
        pill->append(*KavoViewKit::symbol(feature.symbol, 16, "vorn-accent"));
        auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 1);
        auto* title = KavoViewKit::label(text(feature.titleEN, feature.titleTR), "kavo-welcome-feature-title");
        title->set_xalign(0);
        auto* detail = KavoViewKit::label(text(feature.detailEN, feature.detailTR), "kavo-welcome-feature-detail");
        detail->set_xalign(0);
        texts->append(*title);
        texts->append(*detail);
        pill->append(*texts);
        pills->append(*pill);
    }
    append(*clamped(*pills, 680));
    // Needed after a language change: the selection itself has not changed, so no signal would
    // restore the marks and the count on the new widgets.
    refreshSelection();
}

// Derives the whole look from the state and not from what was shown before, so it can be run at
// any time and repeated without harm.
void KavoWelcomeQuickAddView::refreshSelection() {
    const auto& selected = state_.selectedTemplateIDs.get();
    if (countLabel_) {
        // The count is hidden at zero; with three ticks the English text reads "3 selected".
        countLabel_->set_visible(!selected.empty());
        countLabel_->set_text(vornCountText("{0} selected", "{0} seçildi", {selected.size()}, language_.get()));
    }
    for (auto& [id, tile] : tiles_) {
        const bool ticked = selected.count(id) > 0;
        if (ticked)
            tile->add_css_class("ticked");
        else
            tile->remove_css_class("ticked");
        // The mark is the last child of the tile's row.
        auto* row = tile->get_child();
        if (auto* mark = dynamic_cast<Gtk::Image*>(row ? row->get_last_child() : nullptr)) {
            mark->set_from_icon_name(vornSymbolIconName(ticked ? "checkmark.circle.fill" : "circle"));
            // The opposite class goes before the new one is added, so the mark carries just one of
            // the two colours.
            mark->remove_css_class(ticked ? "vorn-text-muted" : "vorn-accent");
            mark->add_css_class(ticked ? "vorn-accent" : "vorn-text-muted");
        }
    }
}

}  // namespace vorn
