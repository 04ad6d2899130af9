#include "app/App/KavoMissingLibraryDialog.hpp"

#include <adwaita.h>

#include <cstdio>

#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornAppLogger.hpp"

namespace vorn {
namespace {

constexpr const char* quitResponse = "quit";

void answered(AdwMessageDialog*, const char*, gpointer closed) noexcept { *static_cast<bool*>(closed) = true; }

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

void KavoMissingLibraryDialog::show(const std::vector<std::string>& sonames, VornLanguage language) {
    const auto title = heading(language);
    const auto text = body(sonames, language);
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), text.c_str());
    VornAppLogger::shared("VornKavo").error(title + ": " + text, "lifecycle");

    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(nullptr, title.c_str(), text.c_str()));
    adw_message_dialog_add_response(dialog, quitResponse, vornText("Quit", "Çık", language).c_str());
    adw_message_dialog_set_close_response(dialog, quitResponse);
    bool closed = false;
    g_signal_connect(dialog, "response", G_CALLBACK(answered), &closed);
    gtk_window_present(GTK_WINDOW(dialog));
    while (!closed) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace vorn
