/*
 * Turns a library failure into a heading, body and button text, then shows them in an Adwaita
 * message dialog. The two text builders return a Texts value; present logs it, escapes the body
 * into markup and hands the callback to the dialog's signal connection, which owns it from then
 * on. show builds on present and runs the main loop itself until the dialog has answered, so its
 * caller is blocked meanwhile.
 */
#include "app/App/KavoMissingLibraryDialog.hpp"

#include <adwaita.h>

#include <cstdio>
#include <utility>

#include "kit/Localization/VornText.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

// Serves as both the button's id and the close response, so pressing the button and dismissing the
// dialog end in the same callback.
constexpr const char* quitResponse = "quit";

void answered(AdwMessageDialog*, const char*, gpointer closed) { (*static_cast<std::function<void()>*>(closed))(); }

// GLib runs this when the connection's closure goes away, so the heap copy of the callback is
// freed even if no response ever came.
void forget(gpointer closed, GClosure*) noexcept { delete static_cast<std::function<void()>*>(closed); }

std::string missingLine(const std::string& names, VornLanguage language) {
    return vornText("Missing: " + names, "Eksik: " + names, language) + "\n\n" +
           vornText("Install what is missing with the system's package manager, then start VornKavo again.",
                    "Eksik olanı sistemin paket yöneticisiyle kurun, ardından VornKavo'yu yeniden başlatın.", language);
}

std::string unloadableLine(const std::string& soname, VornLanguage language) {
    return vornText("Found, but cannot be loaded: " + soname, "Bulundu ama yüklenemiyor: " + soname, language) +
           "\n\n" +
           vornText("Reinstall the library with the system's package manager, then start VornKavo again.",
                    "Kütüphaneyi sistemin paket yöneticisiyle yeniden kurun, ardından VornKavo'yu yeniden başlatın.",
                    language);
}

// The body as markup in which each of `names` is set as one unbreakable run.
std::string bodyMarkup(const KavoMissingLibraryDialog::Texts& texts) {
    // The body is parsed as Pango markup, where a bare "&" or "<" would be a syntax error; "a&b"
    // becomes "a&amp;b".
    const auto escaped = [](const std::string& text) {
        gchar* markup = g_markup_escape_text(text.c_str(), -1);
        std::string result = markup;
        g_free(markup);
        return result;
    };
    std::string markup = escaped(texts.body);
    for (const auto& name : texts.keptWhole) {
        // Escaped just as the body was, or a name holding a special character would not be found
        // in it.
        const auto plain = escaped(name);
        const auto whole = "<span allow_breaks=\"false\">" + plain + "</span>";
        // The search resumes behind the inserted span, which itself contains the name; resuming at
        // its start would wrap the same name forever. With "liba.so" at offset 9, the 7 characters
        // become 41 and the search goes on from 50.
        for (auto at = markup.find(plain); at != std::string::npos; at = markup.find(plain, at + whole.size()))
            markup.replace(at, plain.size(), whole);
    }
    return markup;
}

}  // namespace

KavoMissingLibraryDialog::Texts KavoMissingLibraryDialog::missing(const std::vector<std::string>& sonames,
                                                                  VornLanguage language) {
    std::string names;
    // The separator precedes each name but the first: "liba.so" and "libb.so" give "liba.so,
    // libb.so".
    for (const auto& soname : sonames) names += (names.empty() ? "" : ", ") + soname;
    return {vornText("VornKavo cannot start", "VornKavo başlatılamıyor", language), missingLine(names, language),
            vornText("Quit", "Çık", language), sonames};
}

// The library named is the one at fault, which may be one that a lazily bound library needs; the loader's
// reason, last, says what is wrong with it: that it is missing or no library, or the function it lacks.
KavoMissingLibraryDialog::Texts KavoMissingLibraryDialog::unusable(const VornLazyLibraries::Unusable& library,
                                                                   VornLanguage language) {
    const auto& soname = library.soname;
    const auto said = library.fault == VornLazyLibraries::Unusable::Fault::missing ? missingLine(soname, language)
                                                                                   : unloadableLine(soname, language);
    return {vornText("VornKavo cannot continue", "VornKavo devam edemiyor", language),
            said + "\n\n" + library.reason,
            vornText("Quit", "Çık", language),
            {soname}};
}

void KavoMissingLibraryDialog::present(const Texts& texts, GtkWindow* parent, std::function<void()> closed) {
    // Written before any widget is made, and from the plain body, so the message is on record
    // without markup however the dialog fares.
    std::fprintf(stderr, "%s\n%s\n", texts.heading.c_str(), texts.body.c_str());
    VornAppLogger::shared("VornKavo").error(texts.heading + ": " + texts.body, "lifecycle");

    // The body is left null here because it is set below, once markup is switched on.
    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(parent, texts.heading.c_str(), nullptr));
    adw_message_dialog_set_body_use_markup(dialog, TRUE);
    adw_message_dialog_set_body(dialog, bodyMarkup(texts).c_str());
    adw_message_dialog_add_response(dialog, quitResponse, texts.quit.c_str());
    adw_message_dialog_set_close_response(dialog, quitResponse);
    g_signal_connect_data(dialog, "response", G_CALLBACK((ExceptionBarrier::guarded<"missing-library", &answered>)),
                          new std::function<void()>(std::move(closed)), forget, GConnectFlags{});
    gtk_window_present(GTK_WINDOW(dialog));
}

void KavoMissingLibraryDialog::show(const Texts& texts) {
    bool closed = false;
    // Capturing a local by reference holds because the loop below leaves this frame only after the
    // callback has set it. Passing TRUE there lets each iteration sleep until an event arrives
    // instead of spinning.
    present(texts, nullptr, [&closed] { closed = true; });
    while (!closed) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vorn
