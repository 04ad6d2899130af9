/*
 * Shows the model in use and a two-column grid of suggested models. The constructor builds the
 * fixed card, the titles and an empty grid. Each `update` picks rows from the full list, throws
 * away the old tiles and makes new ones through `tile`, so a tile is replaced rather than
 * restyled. A click passes the tile's own copy of its row to the host's callback and marks nothing
 * here; a new selection shows after the next `update`.
 */
#include "kit/UI/VornQuickPicksSection.hpp"

#include "kit/Cloud/VornAIModelSelection.hpp"
#include "kit/Cloud/VornAIQuickPicks.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornLeadingTrailingRow.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"
#include "kit/UI/VornTextStyle.hpp"
#include "kit/UI/VornToneColors.hpp"

#include <gtkmm/button.h>

namespace vorn {

VornQuickPicksSection::VornQuickPicksSection(VornColor accent, VornLanguage language, OnPick onPick)
    : accent_(accent), language_(language), onPick_(std::move(onPick)) {
    set_hexpand(true);
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-quick-picks-card", Gtk::Orientation::VERTICAL, 11);
    card->set_hexpand(true);
    append(*card);

    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 2);
    titles->append(*vornMakeTextLabel(vornText("2. Quick Model Selection", "2. Hızlı Model Seçimi", language),
                                      "vorn-settings-section-title"));
    auto* subtitle =
        vornMakeTextLabel(vornText("Not sure which to pick? Auto selects the best model for each task.",
                                   "Emin değilseniz Otomatik seçeneği sizin için en uygun modeli seçer.", language),
                          "vorn-settings-section-explanation");
    vornWrapAtWords(*subtitle);
    titles->append(*subtitle);
    // Below the titles, where the whole width of the card leaves room for a long model name in any
    // language; a name longer still wraps.
    vornWrapAtWords(active_, Pango::WrapMode::WORD_CHAR);
    active_.set_xalign(0);
    active_.set_halign(Gtk::Align::START);
    active_.add_css_class("vorn-quick-picks-active");
    VornComputedStyle::set(active_, {{"color", accent_.css()},
                                     {"background-color", accent_.withOpacity(0.14).css()},
                                     {"border-color", accent_.withOpacity(0.35).css()}});
    titles->append(active_);
    card->append(*titles);

    grid_.set_column_spacing(8);
    grid_.set_row_spacing(8);
    grid_.set_column_homogeneous(true);
    card->append(grid_);
}

// Makes one managed button for `row`; the caller has to put it into a container, which then owns
// it. `selected` is settled here for the life of the tile.
Gtk::Widget& VornQuickPicksSection::tile(const std::string& title, const std::string& badge, VornTone badgeTone,
                                         const std::string& description, const VornUnifiedModelRowItem& row,
                                         bool selected) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*button);
    button->set_hexpand(true);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    // A minimum height, with the width left to the grid; a tile with more text still grows past
    // it.
    box->set_size_request(-1, 84);
    box->add_css_class("vorn-quick-pick");
    if (selected)
        VornComputedStyle::set(*box, {{"background-color", accent_.withOpacity(0.16).css()},
                                      {"border-color", accent_.withOpacity(0.8).css()}});
    auto* name = vornMakeTextLabel(title, "vorn-quick-pick-name");
    vornWrapAtWords(*name);
    name->set_xalign(0);
    // A selected tile gives up its own badge: "Recommended" becomes "✓ Selected" in the success
    // tone, so the selection doesn't rest on colour alone.
    auto* capsule = vornMakeToneCapsule(selected ? "✓ " + vornText("Selected", "Seçili", language_) : badge,
                                        "vorn-quick-pick-badge", selected ? VornTone::success : badgeTone, accent_);
    capsule->set_valign(Gtk::Align::START);
    // Two tiles side by side leave a long name and badge no room on one line in some languages.
    box->append(*Gtk::make_managed<VornLeadingTrailingRow>(*name, *capsule, 6, 4));
    auto* about = vornMakeTextLabel(description, "vorn-quick-pick-description");
    vornWrapAtWords(*about);
    about->set_lines(2);
    // Takes the spare height, so the model name below sits at the bottom of the tile even under a
    // short description.
    about->set_vexpand(true);
    about->set_valign(Gtk::Align::START);
    box->append(*about);
    // On a second line rather than cut where the router's name runs long; cut only beyond two, which also bounds
    // the height the tile asks for.
    auto* model = vornMakeTextLabel(row.displayName, "vorn-quick-pick-model");
    vornWrapAtWords(*model, Pango::WrapMode::WORD_CHAR);
    model->set_lines(2);
    model->set_ellipsize(Pango::EllipsizeMode::END);
    box->append(*model);
    button->set_child(*box);
    // `row` is captured by value: the parameter refers into `picks`, a local of `update` that is
    // gone by the time of a click.
    button->signal_clicked().connect([this, row] { onPick_(row); });
    return *button;
}

// Can be called again whenever the models or the configuration change. Widget pointers taken
// earlier from `tiles()` are not to be used afterwards, since the old managed buttons are freed on
// removal.
void VornQuickPicksSection::update(const std::vector<VornUnifiedModelRowItem>& rows, const VornAIConfig& config) {
    // The name is looked up in the full list, so the active model needn't be among the picks.
    active_.set_text(VornTextLine(language_)
                         .text(vornText("Active", "Aktif", language_))
                         .colon()
                         .text(" ")
                         .name(VornAIQuickPicks::activeModelName(rows, config.model))
                         .str());
    while (Gtk::Widget* child = grid_.get_first_child()) grid_.remove(*child);
    const VornAIQuickPicks picks = VornAIQuickPicks::pick(rows);
    // Collects the tiles before placing them, because a missing pick must not leave a hole in the
    // grid.
    std::vector<Gtk::Widget*> shown;
    const auto add = [&](const std::optional<VornUnifiedModelRowItem>& row, const std::string& title,
                         const std::string& badge, VornTone tone, const std::string& description) {
        if (row)
            shown.push_back(
                &tile(title, badge, tone, description, *row, VornAIModelSelection::isRowSelected(*row, config.model)));
    };
    const auto t = [this](std::string_view en, std::string_view tr) { return vornText(en, tr, language_); };
    add(picks.autoRow, t("Auto", "Otomatik"), t("Recommended", "Önerilen"), VornTone::success,
        t("Picks fast models for simple tasks and strong models for complex ones.",
          "Basit işlerde hızlı, zor işlerde güçlü modeli sizin yerinize kendi seçer."));
    add(picks.fastRow, t("Fast & Economical", "Hızlı & Ekonomik"), t("Everyday", "Günlük"), VornTone::accentCyan,
        t("Great for summaries, quick answers, and everyday tasks.",
          "Özetleme, hızlı yanıtlar ve günlük kullanım için ideal."));
    add(picks.capableRow, t("Most Capable", "En Güçlü"), t("Detailed", "Detaylı"), VornTone::accent,
        t("Best for deep analysis, coding, and complex multi-step work.",
          "Detaylı analiz, kodlama ve karmaşık görevler için."));
    // The first half guards the second, as `localRow` may be empty. When it is, `ready` is false
    // and `add` makes no tile, whichever texts were chosen.
    const bool ready = picks.localRow && picks.localRow->isInstalledLocally;
    add(picks.localRow, t("Free (Local)", "Ücretsiz (Yerel)"),
        ready ? t("Ready on this computer", "Bilgisayarda Hazır") : t("Offline", "Çevrimdışı"), VornTone::success,
        ready
            ? t("Runs right on your computer with zero credits.", "Kredi harcamadan doğrudan bilgisayarınızda çalışır.")
            : t("Runs free on your computer when Ollama is open.",
                "Ollama kuruluysa kredi harcamadan bilgisayarınızda ücretsiz çalışır."));
    // The remainder gives the column and the quotient the row. With an auto but no fast pick, the
    // capable tile has index 1 and lands in column 1 of row 0, and the local one has index 2 and
    // lands in column 0 of row 1.
    for (std::size_t i = 0; i < shown.size(); ++i)
        grid_.attach(*shown[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
}

// Reads the grid's children in the order `update` attached them. A const grid hands out const
// children, so `const_cast` restores the access that callers of `tiles()` are promised. The
// `dynamic_cast` finds a button each time, because `update` attaches only what `tile` made.
std::vector<Gtk::Button*> VornQuickPicksSection::tiles() const {
    std::vector<Gtk::Button*> out;
    for (auto* child = grid_.get_first_child(); child; child = child->get_next_sibling())
        out.push_back(dynamic_cast<Gtk::Button*>(const_cast<Gtk::Widget*>(child)));
    return out;
}

}  // namespace vorn
