/*
 * Shows the app's version, its release history and its runtime log as three cards in one scrolling
 * column. The constructor builds the cards once and leaves both lists empty; mapping the view runs
 * reloadAll, which fills uiState_ and then both lists from it. The log actions that change what is
 * listed follow the same path: they pass the logger to uiState_, then rebuildEntries redraws the
 * rows. The rebuild methods only read uiState_, so it has to be brought up to date before they
 * run.
 */
#include "kit/Design/VornVersionAndLogsView.hpp"

#include <optional>

#include <gdkmm/clipboard.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/shortcutcontroller.h>

#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornFlowBox.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornSegmentedControl.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Design/VornTooltip.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"
#include "kit/UI/VornFeedbackButton.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

// With xalign 0 the text begins at the label's start edge instead of being centred when the label
// gets more width than it needs. The label is managed, so the container it is appended to owns it.
Gtk::Label* textLabel(const std::string& text, const char* styleClass, bool mono) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    label->add_css_class(styleClass);
    if (mono) label->add_css_class("vorn-monospace");
    return label;
}

// The same in the palette's accent, a colour known only at run time.
Gtk::Label* textLabel(const std::string& text, const char* styleClass, const VornColor& accent, bool mono) {
    auto* label = textLabel(text, styleClass, mono);
    VornComputedStyle::set(*label, {{"color", accent.css()}});
    return label;
}

// WORD_CHAR breaks inside a word only when the word does not fit on a line by itself. The panel
// does not scroll sideways, so one long path or identifier would otherwise force the whole view
// wider.
Gtk::Label* wrappingLabel(const std::string& text, const char* styleClass) {
    auto* label = textLabel(text, styleClass, false);
    vornWrapAtWords(*label, Pango::WrapMode::WORD_CHAR);
    return label;
}

// A headline with its symbol in front, both in the palette's accent when given, else in the primary text colour.
Gtk::Widget* symbolHeadline(const std::string& symbol, const std::string& text,
                            const std::optional<VornColor>& accent = std::nullopt) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(symbol));
    auto* label = textLabel(text, "vorn-logs-headline", false);
    vornWrapAtWords(*label);
    // The element type is spelled out because an image pointer and a label pointer would not
    // deduce a common one.
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{image, label}) {
        if (accent)
            VornComputedStyle::set(*part, {{"color", accent->css()}});
        else
            part->add_css_class("vorn-text-primary");
        row->append(*part);
    }
    return row;
}

// An empty title gives a button with the symbol alone, which then needs a tooltip to say what it
// does; the refresh button is made this way. With a title, the extra class for labelled buttons is
// added too.
Gtk::Button* glassButton(const std::string& symbol, const std::string& title) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornGlassButtonStyle::apply(*button, false);
    if (title.empty()) {
        auto* image = Gtk::make_managed<Gtk::Image>();
        image->set_from_icon_name(vornSymbolIconName(symbol));
        button->set_child(*image);
    } else {
        button->set_child(*vornMakeSymbolLabel(symbol, title));
        button->add_css_class("vorn-logs-button");
    }
    return button;
}

// An empty box that takes the spare width of its row, pushing whatever is appended after it to the
// far end.
Gtk::Widget* spacer() {
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_hexpand(true);
    return gap;
}

const char* levelClass(VornLogLevel level) {
    switch (level) {
        case VornLogLevel::debug:
            return "vorn-text-muted";
        case VornLogLevel::info:
            return "vorn-success";
        case VornLogLevel::warn:
            return "vorn-warning";
        case VornLogLevel::error:
            return "vorn-danger";
    }
    // Reached only by a value outside the four enumerators; it is drawn as quietly as a debug
    // line.
    return "vorn-text-muted";
}

// Asks for the first child again on each turn, since removing one changes the list being walked.
// Managed children are destroyed as the box lets go of them, so no pointer to an old row may be
// kept across a rebuild.
void clearBox(Gtk::Box& box) {
    while (auto* child = box.get_first_child()) box.remove(*child);
}

}  // namespace

VornVersionAndLogsView::VornVersionAndLogsView(std::string appName, VornAppVersion version, VornAppLogger& logger,
                                               VornProductPalette palette, VornLanguage language,
                                               std::vector<VornReleaseLogRecord> fallbackReleases,
                                               std::function<void()> onClose)
    : appName_(std::move(appName)),
      version_(std::move(version)),
      logger_(logger),
      palette_(palette),
      language_(language),
      fallbackReleases_(std::move(fallbackReleases)),
      onClose_(std::move(onClose)) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 16);
    column->set_margin(18);
    // Without a close action there is nothing for the header's button to call, so the embedded
    // form starts at the first card.
    if (onClose_) column->append(*header());
    column->append(*versionSummaryCard());
    column->append(*releaseHistoryCard());
    column->append(*runtimeLogsCard());
    // With sideways scrolling off, the column's minimum width becomes the view's own, which is why
    // the longer texts in the cards wrap or shorten.
    scroller_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroller_.set_child(*column);
    scroller_.set_vexpand(true);
    scroller_.set_hexpand(true);

    if (onClose_) {
        // The ground is the overlay's main child and the scroller lies on top of it. Embedded, the
        // scroller takes the main place itself and no ground is drawn.
        set_child(*Gtk::make_managed<VornGroundBackground>(palette_));
        add_overlay(scroller_);
        auto shortcuts = Gtk::ShortcutController::create();
        shortcuts->add_shortcut(
            Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                                  Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                      if (onClose_) onClose_();
                                      // Returning true marks Escape as handled, so the key is not
                                      // passed on to other handlers.
                                      return true;
                                  })));
        add_controller(shortcuts);
    } else {
        set_child(scroller_);
    }
    // Mapping happens each time the view comes on screen, not just the first time, so the rebuild
    // methods must cope with lists that are already filled.
    signal_map().connect([this] { reloadAll(); });
}

// Picks one of the two wordings by the language given to the constructor. The fixed texts are set
// as the cards are built, so they keep that language for the life of the view.
std::string VornVersionAndLogsView::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, language_);
}

// The state is loaded first because both rebuilds read their rows from it; the other way round
// they would draw the previous contents.
void VornVersionAndLogsView::reloadAll() {
    uiState_.reloadAll(logger_, appName_, fallbackReleases_);
    rebuildReleases();
    rebuildEntries();
}

// Called by the filter control when a segment is chosen, and open to outside callers as well,
// which is why the control is also moved to the level here.
void VornVersionAndLogsView::selectMinLevel(VornLogLevel level) {
    uiState_.selectMinLevel(level, logger_);
    // A segment's index is the level's position in allLogLevels, because levelFilter() makes one
    // title per level in that order. A level at position 2 therefore selects segment 2.
    for (int index = 0; index < static_cast<int>(std::size(allLogLevels)); ++index)
        if (allLogLevels[index] == level) levelFilter_->select(index);
    rebuildEntries();
}

// Only the log rows are redrawn; the release history is loaded again just in reloadAll.
void VornVersionAndLogsView::refreshLogs() {
    uiState_.refresh(logger_);
    rebuildEntries();
}

void VornVersionAndLogsView::copyLogs() {
    get_clipboard()->set_text(uiState_.copyText(logger_));
    // Comes after copyText, as the button's wording is read from the same uiState_.
    showCopyState();
}

// Goes straight to the logger: neither uiState_ nor the rows change, so nothing is redrawn.
void VornVersionAndLogsView::revealLogFolder() { logger_.revealInFinder(); }

void VornVersionAndLogsView::clearLogs() {
    uiState_.clear(logger_);
    // Redrawn at once, so the list does not go on showing rows from before the clearing.
    rebuildEntries();
}

Gtk::Widget* VornVersionAndLogsView::header() {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    // The lookup may find no identity for the name; the mark then falls back to that of the
    // running app.
    const auto identity = VornAppIdentityLookup::resolve(appName_);
    auto* mark = Gtk::make_managed<VornBrandMark>(
        24, identity ? VornBrandMarkStyle::app(*identity) : VornBrandMarkStyle::currentApp());
    mark->set_valign(Gtk::Align::CENTER);
    row->append(*mark);
    auto* title = textLabel(
        VornTextLine(language_).name(appName_).separator().text(text("Version & Logs", "Sürüm & Loglar")).str(),
        "vorn-logs-window-title", false);
    // The title takes the spare width, which keeps the close button at the row's far end.
    title->set_hexpand(true);
    row->append(*title);
    auto* close = Gtk::make_managed<Gtk::Button>();
    VornPlainButtonStyle::apply(*close);
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName("xmark.circle.fill"));
    image->set_pixel_size(18);
    image->add_css_class("vorn-text-secondary");
    close->set_child(*image);
    VornTooltip::set(*close, text("Close", "Kapat"));
    close->signal_clicked().connect([this] {
        // Calling an empty std::function throws, hence the test, although the header is built only
        // when an action was given.
        if (onClose_) onClose_();
    });
    row->append(*close);
    return row;
}

Gtk::Widget* VornVersionAndLogsView::versionSummaryCard() {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-logs-card", Gtk::Orientation::VERTICAL, 10);
    auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    titleRow->append(
        *symbolHeadline("tag.fill", text("Version & Release Info", "Sürüm Bilgileri"), accentColor(palette_)));
    card->append(*titleRow);
    card->append(*wrappingLabel(text("Application version details, full release changelog from initial release to "
                                     "latest, and runtime logs.",
                                     "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi "
                                     "ve çalışma logları."),
                                "vorn-logs-explanation"));
    // The chips wrap below each other where longer words leave the log file's name no room beside them.
    auto* chips = Gtk::make_managed<VornFlowBox>(12, 8);
    chips->append(*infoChip(text("Version", "Sürüm"), "v" + version_.shortVersion));
    chips->append(
        *infoChip(text("Build", "Derleme"), "#" + VornNumberFormat::of(language_).figures(version_.buildNumber)));
    chips->append(*Gtk::make_managed<VornFeedbackButton>(appName_, version_, VornFeedbackKind::feature, language_,
                                                         VornFeedbackButtonStyle::labeledPill, std::nullopt));
    // Just the last part of the path is shown: logs/app.log would read app.log.
    auto* fileName = textLabel(logger_.currentLogFileURL().filename().string(), "vorn-logs-file-name", true);
    fileName->set_valign(Gtk::Align::CENTER);
    chips->append(*fileName);
    card->append(*chips);
    return card;
}

Gtk::Widget* VornVersionAndLogsView::infoChip(const std::string& title, const std::string& value) {
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    chip->add_css_class("vorn-logs-info-chip");
    // The colon comes from the language's text line rather than being typed into the title, so
    // callers pass the bare word.
    chip->append(*textLabel(VornTextLine(language_).text(title).colon().str(), "vorn-logs-chip-title", false));
    chip->append(*textLabel(value, "vorn-logs-chip-value", true));
    chip->set_valign(Gtk::Align::CENTER);
    return chip;
}

Gtk::Widget* VornVersionAndLogsView::releaseHistoryCard() {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-logs-card", Gtk::Orientation::VERTICAL, 12);
    card->append(*symbolHeadline("clock.arrow.circlepath",
                                 text("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)")));
    // The list is a member rather than a managed child, so rebuildReleases can refill it while the
    // card around it stays as built.
    card->append(releaseList_);
    return card;
}

// Empties the list before filling it; otherwise each return to the screen would add the same
// releases again. With no records, one explaining line stands in for the rows.
void VornVersionAndLogsView::rebuildReleases() {
    clearBox(releaseList_);
    if (uiState_.releases().empty()) {
        releaseList_.append(*wrappingLabel(
            text("No release log records found for this build.", "Bu derleme için sürüm geçmişi kaydı bulunamadı."),
            "vorn-logs-explanation"));
        return;
    }
    for (const auto& record : uiState_.releases()) releaseList_.append(*releaseRow(record));
}

// One release: a line with version, build details and date, then the summary and one bulleted line
// per detail. The texts are taken in the view's language as the row is built.
Gtk::Widget* VornVersionAndLogsView::releaseRow(const VornReleaseLogRecord& record) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    row->add_css_class("vorn-logs-release-row");
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    line->append(*textLabel("v" + record.toVersion, "vorn-logs-release-version", accentColor(palette_), true));
    auto* meta = textLabel(VornTextLine(language_)
                               .text(vornCountText("Build {0}", "Derleme {0}", {record.toBuild}, language_))
                               .separator()
                               .text(record.localizedBumpKind(language_))
                               .text("/")
                               .text(record.localizedSection(language_))
                               .str(),
                           "vorn-logs-release-meta", false);
    // The details are the part that gives way: in a narrow row they are cut with an ellipsis,
    // while the version and the date stay whole.
    meta->set_ellipsize(Pango::EllipsizeMode::END);
    line->append(*meta);
    line->append(*spacer());
    line->append(
        *textLabel(VornNumberFormat::of(language_).figures(record.shortDate()), "vorn-logs-release-date", true));
    row->append(*line);
    // An empty summary gets no label, as even a blank one would take up a line and the row's
    // spacing.
    if (const auto summary = record.localizedSummary(language_); !summary.empty())
        row->append(*wrappingLabel(summary, "vorn-logs-release-summary"));
    for (const auto& detail : record.localizedDetails(language_))
        row->append(*wrappingLabel("\u2022 " + detail, "vorn-logs-release-detail"));
    return row;
}

// Sets copyButton_ and levelFilter_, which showCopyState and selectMinLevel use without a null
// test. The constructor builds this card, so both are ready before a caller can reach those
// methods.
Gtk::Widget* VornVersionAndLogsView::runtimeLogsCard() {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-logs-card", Gtk::Orientation::VERTICAL, 12);
    auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* title = symbolHeadline("doc.text.magnifyingglass", text("Rotating Runtime Logs", "Uygulama Çalışma Logları"));
    title->set_hexpand(true);
    titleRow->append(*title);
    titleRow->append(*levelFilter());
    card->append(*titleRow);

    // The actions wrap below each other where a long translation leaves them no room in one row.
    auto* tools = Gtk::make_managed<VornFlowBox>(8, 8);
    auto* refresh = glassButton("arrow.clockwise", "");
    // The button has no wording of its own, so the tooltip names the action, also for assistive
    // technology.
    VornTooltip::set(*refresh, text("Refresh logs", "Logları yenile"));
    refresh->signal_clicked().connect([this] { refreshLogs(); });
    tools->append(*refresh);
    // Kept in a member because showCopyState changes its wording later; the other buttons stay as
    // they are.
    copyButton_ = glassButton("doc.on.doc", text("Copy", "Kopyala"));
    copyButton_->signal_clicked().connect([this] { copyLogs(); });
    tools->append(*copyButton_);
    auto* folder = glassButton("folder", text("Folder", "Klasör"));
    folder->signal_clicked().connect([this] { revealLogFolder(); });
    tools->append(*folder);
    auto* clear = glassButton("trash", text("Clear", "Temizle"));
    clear->signal_clicked().connect([this] { clearLogs(); });
    tools->append(*clear);
    card->append(*tools);
    card->append(entryList_);
    return card;
}

// Builds one segment per level, in the order of allLogLevels. The plus marks a minimum, that level
// and the ones above it; debug reads as all entries, and error stands without a plus.
Gtk::Widget* VornVersionAndLogsView::levelFilter() {
    std::vector<std::string> titles;
    int selected = 0;
    for (const auto level : allLogLevels) {
        // The size before the title is added is this level's index: for the third level two titles
        // are already there, so selected becomes 2.
        if (level == uiState_.selectedMinLevel()) selected = static_cast<int>(titles.size());
        titles.push_back(level == VornLogLevel::debug   ? text("All", "Tümü")
                         : level == VornLogLevel::error ? std::string(label(level))
                                                        : std::string(label(level)) + "+");
    }
    // The index that comes back is used directly on allLogLevels, so titles and levels must keep
    // the same order and number.
    levelFilter_ = Gtk::make_managed<VornSegmentedControl>(titles, selected,
                                                           [this](int index) { selectMinLevel(allLogLevels[index]); });
    levelFilter_->add_css_class("vorn-logs-level-filter");
    levelFilter_->set_size_request(230, -1);
    return levelFilter_;
}

// Draws the entries in the order uiState_ holds them, after removing the old rows so that none
// appear twice. An empty result gets a line of text instead of a blank card.
void VornVersionAndLogsView::rebuildEntries() {
    clearBox(entryList_);
    if (uiState_.entries().empty()) {
        auto* empty =
            wrappingLabel(text("No runtime log entries match the filter yet.", "Filtreye uyan çalışma logu henüz yok."),
                          "vorn-logs-explanation");
        empty->set_margin_top(8);
        empty->set_margin_bottom(8);
        entryList_.append(*empty);
        return;
    }
    for (const auto& entry : uiState_.entries()) entryList_.append(*logRow(entry));
}

Gtk::Widget* VornVersionAndLogsView::logRow(const VornLogEntry& entry) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    row->add_css_class("vorn-logs-entry-row");
    // Each entry is a separate box, so nothing else lines the columns up from row to row; the
    // shared minimum widths do. Top alignment keeps time, level and category beside the first line
    // of a message that wraps.
    const auto column = [row](Gtk::Label* label, int width) {
        label->set_valign(Gtk::Align::START);
        label->set_size_request(width, -1);
        vornWrapAtWords(*label, Pango::WrapMode::WORD_CHAR);
        row->append(*label);
    };
    column(textLabel(VornNumberFormat::of(language_).figures(VornVersionLogsViewState::timeColumn(entry.timestamp)),
                     "vorn-logs-entry-time", true),
           66);
    auto* level = textLabel(std::string(label(entry.level)), "vorn-logs-entry-level", true);
    level->add_css_class(levelClass(entry.level));
    column(level, 42);
    column(textLabel("[" + entry.category + "]", "vorn-logs-entry-category",
                     accentColor(palette_).multipliedOpacity(0.9), true),
           82);
    auto* message = textLabel(entry.message, "vorn-logs-entry-message", false);
    // Lets part of a message be selected, where the copy button takes the text uiState_ prepares.
    message->set_selectable(true);
    message->set_hexpand(true);
    // A width of 0 sets no minimum of its own; with hexpand the message gets whatever the three
    // columns before it leave.
    column(message, 0);
    return row;
}

// Replaces the button's whole content, symbol included, since the two are made as one widget. The
// button itself stays, and with it its click handler.
void VornVersionAndLogsView::showCopyState() {
    copyButton_->set_child(*vornMakeSymbolLabel(
        "doc.on.doc", uiState_.copiedToast() ? text("Copied", "Kopyalandı") : text("Copy", "Kopyala")));
}

}  // namespace vorn
