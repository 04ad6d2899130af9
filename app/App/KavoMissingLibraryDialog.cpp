#include "app/App/KavoMissingLibraryDialog.hpp"

#include <adwaita.h>

#include <cstdio>
#include <utility>

#include "kit/Localization/VornText.hpp"
#include "kit/System/ExceptionBarrier.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

constexpr const char* quitResponse = "quit";

void answered(AdwMessageDialog*, const char*, gpointer closed) { (*static_cast<std::function<void()>*>(closed))(); }

void forget(gpointer closed, GClosure*) noexcept { delete static_cast<std::function<void()>*>(closed); }

}  // namespace

std::string KavoMissingLibraryDialog::heading(VornLanguage language) {
    return vornText("VornKavo cannot start", "VornKavo başlatılamıyor", language);
}

std::string KavoMissingLibraryDialog::body(const std::vector<std::string>& sonames, VornLanguage language) {
    std::string names;
    for (const auto& soname : sonames) names += (names.empty() ? "" : ", ") + soname;
    return vornText("Missing: " + names, "Eksik: " + names, language) + "\n\n" +
           vornText("Install what is missing with the system's package manager, then start VornKavo again.",
                    "Eksik olanı sistemin paket yöneticisiyle kurun, ardından VornKavo'yu yeniden başlatın.", language);
}

void KavoMissingLibraryDialog::present(const std::vector<std::string>& sonames, VornLanguage language,
                                       GtkWindow* parent, std::function<void()> closed) {
    const auto title = heading(language);
    const auto text = body(sonames, language);
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    VornAppLogger::shared("VornKavo").error(title + ": " + text, "lifecycle");

    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(parent, title.c_str(), text.c_str()));
    adw_message_dialog_add_response(dialog, quitResponse, vornText("Quit", "Çık", language).c_str());
    adw_message_dialog_set_close_response(dialog, quitResponse);
    g_signal_connect_data(dialog, "response", G_CALLBACK((ExceptionBarrier::guarded<"missing-library", &answered>)),
                          new std::function<void()>(std::move(closed)), forget, GConnectFlags{});
    gtk_window_present(GTK_WINDOW(dialog));
}

void KavoMissingLibraryDialog::show(const std::vector<std::string>& sonames, VornLanguage language) {
    bool closed = false;
    present(sonames, language, nullptr, [&closed] { closed = true; });
    while (!closed) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vorn
