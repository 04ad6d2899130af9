/*
 * Lays out the feedback form and keeps its widgets in step with one state object. Fields, chips
 * and buttons only call `uiState_`; its change signal runs `render()`, which writes the state back
 * into the widgets. The block builders run once, in the constructor, and leave the pointers that
 * `render()` follows, so they must come before the first render. Thumbnails and the receipt card
 * are the parts built later, and only when their data differs from what is shown.
 */
#include "kit/UI/VornFeedbackSheet.hpp"

#include <gdkmm/display.h>
#include <gdkmm/texture.h>
#include <gtkmm/filefilter.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/picture.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/window.h>

#include "kit/Cloud/VornFeedbackService.hpp"
#include "kit/Design/Emblems/VornAppIdentity.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassCard.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornSymbolIcons.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Localization/VornTextLine.hpp"
#include "kit/UI/VornFeedbackClipboard.hpp"
#include "kit/UI/VornTextStyle.hpp"

namespace vorn {
namespace {

constexpr int minimumWidth = 560;
constexpr int minimumHeight = 540;

// The label is managed, so the container it is added to owns it; the same holds for what the other
// helpers here return.
Gtk::Label* styledLabel(const std::string& text, const char* styleClass, bool monospaced = false) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->set_xalign(0);
    vornWrapAtWords(*label);
    label->add_css_class(styleClass);
    if (monospaced) label->add_css_class("vorn-monospace");
    return label;
}

Gtk::Image* symbol(const std::string& name, int size, const char* colourClass) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(vornSymbolIconName(name));
    image->set_pixel_size(size);
    image->add_css_class(colourClass);
    return image;
}

// An empty box that takes a row's spare width and so pushes whatever follows it to the far end.
Gtk::Widget* spacer() {
    auto* box = Gtk::make_managed<Gtk::Box>();
    box->set_hexpand(true);
    return box;
}

// A field with its caption above it.
Gtk::Widget* labelled(const std::string& caption, Gtk::Widget& field) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    box->append(*styledLabel(caption, "vorn-feedback-caption"));
    box->append(field);
    // Lets two captioned fields in one row, such as address and name, share its width.
    box->set_hexpand(true);
    return box;
}

Gtk::Button* glassButton(const std::string& symbolName, const std::string& title) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    VornGlassButtonStyle::apply(*button, false);
    auto* label = vornMakeSymbolLabel(symbolName, title);
    label->add_css_class("vorn-feedback-button-label");
    button->set_child(*label);
    return button;
}

// A filled button in the palette's accent colour.
void accentStyle(Gtk::Button& button, const VornColor& accent) {
    button.add_css_class("vorn-feedback-accent-button");
    VornComputedStyle::set(button, {{"background", accent.css()}});
}

}  // namespace

VornFeedbackSheet::VornFeedbackSheet(std::string appName, VornAppVersion version, VornProductPalette palette,
                                     VornLanguage language, std::optional<std::string> baseURL,
                                     std::function<void()> onClose)
    : palette_(palette),
      onClose_(std::move(onClose)),
      uiState_(VornFeedbackSheetState::create({std::move(appName), std::move(version), language, std::move(baseURL)})) {
    set_size_request(minimumWidth, minimumHeight);
    // The ground is the main child and the form is laid over it. An overlay takes its size from
    // the main child, so the size request above is what keeps room for the form.
    set_child(*Gtk::make_managed<VornGroundBackground>(palette));
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Only the height scrolls; long text has to wrap instead of widening the column.
    scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    column_.set_margin(20);
    column_.append(*headerRow());
    // The form and the receipt holder are siblings under the header, so `render()` can swap one
    // for the other while the header stays.
    form_.append(*kindBlock());
    form_.append(*detailsBlock());
    form_.append(*screenshotsBlock());
    form_.append(*errorBanner());
    form_.append(*actionRow());
    column_.append(form_);
    column_.append(receiptHolder_);
    scroller->set_child(column_);
    add_overlay(*scroller);
    if (language.isRTL()) set_direction(Gtk::TextDirection::RTL);

    // `onClose_` is called without a test in its handlers, so each way to close is made only when
    // it is set; calling an empty function would throw.
    if (onClose_) {
        auto shortcuts = Gtk::ShortcutController::create();
        // With managed scope the shortcut is handled at the window, so Escape works whichever
        // field has the focus.
        shortcuts->set_scope(Gtk::ShortcutScope::MANAGED);
        shortcuts->add_shortcut(
            Gtk::Shortcut::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                                  Gtk::CallbackAction::create([this](Gtk::Widget&, const Glib::VariantBase&) {
                                      onClose_();
                                      // Marks the key as handled.
                                      return true;
                                  })));
        add_controller(shortcuts);
    }
    // Connected after the builders, since `render()` follows `banner_` and `thumbnailScroller_`,
    // which are null until then. The direct call fills the widgets from the starting state without
    // waiting for a change.
    stateConnection_ = uiState_->state().signalChanged().connect([this](const auto&) { render(); });
    render();
}

// Takes the language from the state's inputs, so it can only be used once `uiState_` exists.
std::string VornFeedbackSheet::text(const char* english, const char* turkish) const {
    return vornText(english, turkish, uiState_->inputs().language);
}

Gtk::Widget* VornFeedbackSheet::headerRow() {
    const auto& appName = uiState_->inputs().appName;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 12);
    row->set_valign(Gtk::Align::START);
    // An app name the lookup doesn't know falls back to the mark of the running app.
    const auto identity = VornAppIdentityLookup::resolve(appName);
    row->append(*Gtk::make_managed<VornBrandMark>(
        28, identity ? VornBrandMarkStyle::app(*identity) : VornBrandMarkStyle::currentApp()));
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    titles->append(*styledLabel(text("We continuously improve our programs by listening to you",
                                     "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz"),
                                "vorn-feedback-title"));
    // Calls `vornText` directly because these sentences are joined with the app name, while `text`
    // takes plain literals.
    titles->append(*styledLabel(
        vornText("Spotted a bug in " + appName +
                     ", have a feature wish, or a new app idea? Share your email and an optional screenshot.",
                 appName + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? "
                           "E-postanız ve ekran görüntüsüyle bize yazın.",
                 uiState_->inputs().language),
        "vorn-feedback-subtitle"));
    titles->set_hexpand(true);
    row->append(*titles);
    if (onClose_) {
        auto* close = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*close);
        close->set_child(*symbol("xmark.circle.fill", 18, "vorn-text-secondary"));
        close->set_valign(Gtk::Align::START);
        close->signal_clicked().connect([this] { onClose_(); });
        row->append(*close);
    }
    return row;
}

Gtk::Widget* VornFeedbackSheet::kindBlock() {
    const auto language = uiState_->inputs().language;
    const auto accent = accentColor(palette_);
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-feedback-card", Gtk::Orientation::VERTICAL, 10);
    card->append(*styledLabel(text("What is this about?", "Konu türü"), "vorn-feedback-caption"));
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(8);
    grid->set_column_spacing(8);
    // Equal columns keep the chips the same width however long their titles are.
    grid->set_column_homogeneous(true);
    for (std::size_t i = 0; i < VornFeedbackKind::allCases.size(); ++i) {
        const VornFeedbackKind kind = VornFeedbackKind::allCases[i];
        auto* chip = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*chip);
        auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        content->add_css_class("vorn-feedback-chip");
        content->append(*Gtk::make_managed<Gtk::Image>());
        static_cast<Gtk::Image*>(content->get_first_child())
            ->set_from_icon_name(vornSymbolIconName(std::string(kind.symbolName())));
        content->append(*Gtk::make_managed<Gtk::Label>(kind.title(language)));
        content->append(*spacer());
        // Both accent rules depend on the "selected" class, which `render()` puts on this box and
        // not on the button around it. It finds the box as the chip's child, so the box must stay
        // the direct child.
        VornComputedStyle::set(*content, {{"border-color", accent.withOpacity(0.85).css(), ".selected"},
                                          {"color", accent.css(), ".selected image"}});
        chip->set_child(*content);
        // The click only tells the state; the highlight moves when `render()` runs.
        chip->signal_clicked().connect([this, kind] { uiState_->selectKind(kind); });
        // Fills two columns row by row: the fourth kind, i = 3, lands in column 1, row 1.
        grid->attach(*chip, static_cast<int>(i % 2), static_cast<int>(i / 2));
        // The grid owns the chip. This pointer is kept so that `render()` can match each chip with
        // the chosen kind.
        chips_.emplace_back(kind, chip);
    }
    card->append(*grid);
    return card;
}

Gtk::Widget* VornFeedbackSheet::detailsBlock() {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-feedback-card", Gtk::Orientation::VERTICAL, 12);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    email_.set_placeholder_text(text("you@example.com", "siz@ornek.com"));
    email_.set_input_purpose(Gtk::InputPurpose::EMAIL);
    senderName_.set_placeholder_text(text("Optional", "Opsiyonel"));
    subject_.set_placeholder_text(text("Summarize in one line…", "Konuyu tek cümlede özetleyin…"));
    names->append(*labelled(text("Your Email *", "E-posta Adresiniz *"), email_));
    names->append(*labelled(text("Name (optional)", "Adınız (opsiyonel)"), senderName_));
    card->append(*names);
    card->append(*labelled(text("Short Title *", "Kısa Başlık *"), subject_));
    // Breaks between words, and inside a word only when it is too long for the line, such as a
    // pasted address.
    details_.set_wrap_mode(Gtk::WrapMode::WORD_CHAR);
    details_.set_size_request(-1, 105);
    details_.add_css_class("vorn-feedback-details");
    card->append(*labelled(text("Details *", "Detaylar / Fikriniz *"), details_));

    // Each edit goes straight to the state, and the change comes back through `render()`. There
    // the field already holds the same text and is left alone, which keeps the two from setting
    // each other off in a loop.
    email_.signal_changed().connect([this] { uiState_->setEmail(email_.get_text()); });
    senderName_.signal_changed().connect([this] { uiState_->setSenderName(senderName_.get_text()); });
    subject_.signal_changed().connect([this] { uiState_->setSubject(subject_.get_text()); });
    // A text view has no change signal of its own; its buffer does.
    details_.get_buffer()->signal_changed().connect(
        [this] { uiState_->setMessage(details_.get_buffer()->get_text()); });
    return card;
}

Gtk::Widget* VornFeedbackSheet::screenshotsBlock() {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-feedback-card", Gtk::Orientation::VERTICAL, 10);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    auto* title = vornMakeSymbolLabel("photo.on.rectangle.angled", text("Screenshots (optional, up to 5)",
                                                                        "Ekran Görüntüleri (opsiyonel, en fazla 5)"));
    title->add_css_class("vorn-feedback-screenshots-title");
    header->append(*title);
    header->append(*spacer());
    auto* paste = glassButton("doc.on.clipboard", text("Paste Clipboard", "Panodan Yapıştır"));
    // The clipboard is looked up at the click, from the display the sheet is then on.
    paste->signal_clicked().connect(
        [this] { uiState_->pasteFromClipboard(VornFeedbackClipboard::reader(get_display()->get_clipboard())); });
    auto* choose = glassButton("plus.circle", text("Choose Image…", "Görsel Seç…"));
    choose->signal_clicked().connect([this] { chooseImages(); });
    header->append(*paste);
    header->append(*choose);
    card->append(*header);
    hint_.set_xalign(0);
    vornWrapAtWords(hint_);
    hint_.add_css_class("vorn-feedback-hint");
    card->append(hint_);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Thumbnails scroll sideways only. Passing on the natural height below lets the strip grow as
    // tall as its tiles.
    scroller->set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    scroller->set_has_frame(false);
    scroller->set_child(thumbnails_);
    scroller->set_propagate_natural_height(true);
    // Kept so that `renderScreenshots()` can hide the whole strip; hiding only the box inside
    // would leave an empty scroller in the card.
    thumbnailScroller_ = scroller;
    card->append(*scroller);
    return card;
}

Gtk::Widget* VornFeedbackSheet::errorBanner() {
    auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    banner->add_css_class("vorn-feedback-error");
    banner->append(*symbol("exclamationmark.triangle.fill", 14, "vorn-warning"));
    errorText_.set_xalign(0);
    vornWrapAtWords(errorText_);
    errorText_.set_hexpand(true);
    errorText_.add_css_class("vorn-feedback-error-text");
    banner->append(errorText_);
    // The whole row is kept, not only its text, so that the warning symbol disappears along with
    // the message.
    banner_ = banner;
    return banner;
}

Gtk::Widget* VornFeedbackSheet::actionRow() {
    const auto& inputs = uiState_->inputs();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    auto* browser = glassButton("safari", text("Open in Browser", "Tarayıcıda Aç"));
    // Reads the kind at the click, so the browser form matches the chip chosen by then. The typed
    // text and the screenshots are not passed on.
    browser->signal_clicked().connect([this] {
        const auto& in = uiState_->inputs();
        VornFeedbackService::openInBrowser(in.appName, in.version, uiState_->state().get().form.kind, in.language,
                                           in.baseURL);
    });
    row->append(*browser);
    row->append(*spacer());
    row->set_valign(Gtk::Align::CENTER);
    // Name and short version on one line: "Demo" with "1.4" reads "Demo v1.4".
    auto* footer = styledLabel(inputs.appName + " v" + inputs.version.shortVersion, "vorn-feedback-footer", true);
    footer->set_wrap(false);
    row->append(*footer);
    // A button holds a single child, so the spinner and the label share a box.
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    content->append(sendSpinner_);
    sendLabel_.add_css_class("vorn-feedback-send-label");
    content->append(sendLabel_);
    send_.set_child(*content);
    accentStyle(send_, accentColor(palette_));
    // Nothing is checked here. The state takes the form as it stands, and progress, an error or a
    // receipt shows up through `render()`.
    send_.signal_clicked().connect([this] { uiState_->submit(); });
    row->append(send_);
    return row;
}

// Unlike the blocks above, this runs from `render()`, once for each new receipt, and the card is
// dropped when that receipt is replaced or gone.
Gtk::Widget* VornFeedbackSheet::receiptCard(const VornFeedbackReceipt& receipt) {
    auto* card = Gtk::make_managed<VornGlassCard>("vorn-feedback-thanks-card", Gtk::Orientation::VERTICAL, 12);
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    title->append(*symbol("checkmark.seal.fill", 22, "vorn-success"));
    title->append(*styledLabel(text("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!"),
                               "vorn-feedback-thanks-title"));
    card->append(*title);
    card->append(*styledLabel(receipt.message, "vorn-feedback-thanks-message"));
    auto* reference = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    // Caption, colon and code go through `VornTextLine`, which is given the language, instead of
    // being joined by hand.
    auto* pill = styledLabel(VornTextLine(uiState_->inputs().language)
                                 .text(text("Reference", "Takip Kodu"))
                                 .colon()
                                 .text(" ")
                                 .name(receipt.referenceCode)
                                 .str(),
                             "vorn-feedback-reference", true);
    // Lets the user select the code and copy it.
    pill->set_selectable(true);
    pill->add_css_class("vorn-feedback-reference");
    reference->append(*pill);
    // A note sent without screenshots shows no count at all.
    if (receipt.attachmentsCount >= 1)
        reference->append(*styledLabel(
            "\U0001F4F7 " + VornNumberFormat::of(uiState_->inputs().language).integer(receipt.attachmentsCount),
            "vorn-feedback-attachments-count"));
    card->append(*reference);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    buttons->set_margin_top(4);
    auto* another = Gtk::make_managed<Gtk::Button>(text("Send Another Note", "Yeni Bildirim Gönder"));
    VornGlassButtonStyle::apply(*another, false);
    // Once the state has dropped its receipt, `render()` removes this card and shows the form
    // again.
    another->signal_clicked().connect([this] { uiState_->startOver(); });
    buttons->append(*another);
    buttons->append(*spacer());
    if (onClose_) {
        auto* done = Gtk::make_managed<Gtk::Button>(text("Done", "Tamam"));
        accentStyle(*done, accentColor(palette_));
        done->signal_clicked().connect([this] { onClose_(); });
        buttons->append(*done);
    }
    card->append(*buttons);
    return card;
}

// The state is given the means to ask for files, and the chosen paths go back to it through
// `deliver`.
void VornFeedbackSheet::chooseImages() {
    uiState_->pickImageFiles([this](VornFeedbackSheetState::ChosenFiles deliver) {
        auto* window = dynamic_cast<Gtk::Window*>(get_root());
        // A native chooser is no widget and GTK keeps no reference to it, so `chooser_` has to
        // hold it until the user answers. Opening another one replaces it.
        chooser_ = Gtk::FileChooserNative::create(text("Choose Image…", "Görsel Seç…"), *window,
                                                  Gtk::FileChooser::Action::OPEN);
        chooser_->set_select_multiple(true);
        auto images = Gtk::FileFilter::create();
        for (const char* type : {"image/png", "image/jpeg", "image/webp", "image/gif"}) images->add_mime_type(type);
        chooser_->set_filter(images);
        // The sheet owns the chooser, so the answer never outlives it.
        chooser_->signal_response().connect([this, deliver = std::move(deliver)](int response) {
            if (response != GTK_RESPONSE_ACCEPT) return;
            std::vector<std::filesystem::path> paths;
            // Taken from the list as plain objects, GIO's own file classes are no Gio::File to gtkmm.
            const auto files = chooser_->get_files();
            for (guint i = 0; i < files->get_n_items(); ++i) {
                // Each item arrives with a reference of its own, released at the end of the round.
                auto* file = static_cast<GFile*>(g_list_model_get_item(files->gobj(), i));
                // A file with no local path, such as one on some remote locations, gives null and
                // is skipped. A path that is given is a fresh string, copied into the list and
                // then freed.
                if (char* path = g_file_get_path(file)) {
                    paths.emplace_back(path);
                    g_free(path);
                }
                g_object_unref(file);
            }
            deliver(paths);
        });
        chooser_->set_modal(true);
        chooser_->show();
    });
}

// Runs at the start and after every change without knowing what changed, so each step must bear
// being repeated. Steps that would disturb the user, such as resetting a field or rebuilding
// tiles, first compare with what is already shown.
void VornFeedbackSheet::render() {
    const auto& state = uiState_->state().get();
    for (auto& [kind, chip] : chips_) {
        if (kind == state.form.kind)
            chip->get_child()->add_css_class("selected");
        else
            chip->get_child()->remove_css_class("selected");
    }
    // Only outside changes (starting over) reach the fields, so typing keeps its cursor.
    if (std::string(email_.get_text()) != state.form.email) email_.set_text(state.form.email);
    if (std::string(senderName_.get_text()) != state.form.senderName) senderName_.set_text(state.form.senderName);
    if (std::string(subject_.get_text()) != state.form.subject) subject_.set_text(state.form.subject);
    if (std::string(details_.get_buffer()->get_text()) != state.form.message)
        details_.get_buffer()->set_text(state.form.message);
    // The text is emptied as well as hidden, so no old hint stays in the label. The error banner
    // below works the same way.
    hint_.set_visible(state.statusHint.has_value());
    hint_.set_text(state.statusHint.value_or(""));
    renderScreenshots();
    banner_->set_visible(state.errorMessage.has_value());
    errorText_.set_text(state.errorMessage.value_or(""));
    sendSpinner_.set_visible(state.isSubmitting);
    sendSpinner_.set_spinning(state.isSubmitting);
    sendLabel_.set_text(state.isSubmitting ? text("Sending…", "Gönderiliyor…")
                                           : text("Send Feedback", "Geri Bildirimi Gönder"));
    // Turned off while a note is on its way, so a second click can't send it again.
    send_.set_sensitive(!state.isSubmitting);
    // The form is hidden, not taken apart, so its fields and the pointers in `chips_` stay valid
    // for the next note.
    form_.set_visible(!state.receipt);
    receiptHolder_.set_visible(state.receipt.has_value());
    // Without this test any change of state would rebuild the card, losing a selection in the
    // reference code. Starting over also passes it: the receipt is then empty while the shown one
    // is not, so the holder is cleared and stays empty.
    if (state.receipt != shownReceipt_) {
        shownReceipt_ = state.receipt;
        while (auto* child = receiptHolder_.get_first_child()) receiptHolder_.remove(*child);
        if (state.receipt) receiptHolder_.append(*receiptCard(*state.receipt));
    }
}

void VornFeedbackSheet::renderScreenshots() {
    const auto& screenshots = uiState_->state().get().form.screenshots;
    std::vector<VornUUID> ids;
    for (const auto& shot : screenshots) ids.push_back(shot.id);
    // Must come before the early return. On the first render both id lists are empty and so equal,
    // and returning first would leave the empty strip visible.
    thumbnailScroller_->set_visible(!ids.empty());
    // Ids stand for the pictures, so typing in a field doesn't decode them again. With a and b
    // shown, removing a leaves only b; the lists differ and every tile is rebuilt.
    if (ids == shownScreenshots_) return;
    shownScreenshots_ = std::move(ids);
    while (auto* child = thumbnails_.get_first_child()) thumbnails_.remove(*child);
    for (const auto& shot : screenshots) {
        auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
        tile->set_size_request(124, -1);
        tile->add_css_class("vorn-feedback-thumbnail");
        try {
            const auto bytes = Glib::Bytes::create(shot.data.data(), shot.data.size());
            // The texture is made before the picture, so when decoding throws there is no
            // half-built picture to clean up.
            auto* picture = Gtk::make_managed<Gtk::Picture>(Gdk::Texture::create_from_bytes(bytes));
            picture->set_size_request(112, 68);
            // Fills the area and crops the rest: for 112 by 68, an image of 1120 by 1360 is scaled
            // to 112 by 136 and loses half its height.
            picture->set_content_fit(Gtk::ContentFit::COVER);
            picture->set_overflow(Gtk::Overflow::HIDDEN);
            picture->add_css_class("vorn-feedback-thumbnail-picture");
            tile->append(*picture);
        } catch (const Glib::Error&) {
            // Bytes that are no image leave the tile with its size and remove button only.
        }
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
        auto* size = styledLabel(shot.formattedSize(uiState_->inputs().language), "vorn-feedback-shot-size", true);
        size->set_wrap(false);
        row->append(*size);
        row->append(*spacer());
        auto* remove = Gtk::make_managed<Gtk::Button>();
        VornPlainButtonStyle::apply(*remove);
        remove->set_child(*symbol("xmark.circle.fill", 11, "vorn-danger"));
        // Holds a copy of the id, because `shot` is only a reference into the state's list. An id
        // also stays right when earlier screenshots are removed, which a position would not.
        remove->signal_clicked().connect([this, id = shot.id] { uiState_->removeScreenshot(id); });
        row->append(*remove);
        tile->append(*row);
        thumbnails_.append(*tile);
    }
}

}  // namespace vorn
