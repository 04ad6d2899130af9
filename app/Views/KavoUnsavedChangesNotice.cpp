/*
 * Puts the window's unsaved file changes into footer rows, in English or Turkish. The constructor
 * subscribes to the presentation's list of problems and calls update(); fill() walks that list and
 * adds a row per problem. noticeText() writes the row's sentence and, for a refused save, takes
 * the reason from refusal(). A row for an overtaken change also gets a button that dismisses it
 * through the presentation.
 */
#include "app/Views/KavoUnsavedChangesNotice.hpp"

#include <cerrno>
#include <cstring>

#include <gtkmm/button.h>

#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {
namespace {

// Why the disk refused the save, in the user's words; the system's own name of any other error.
std::string refusal(int errorCode, VornLanguage language) {
    switch (errorCode) {
        case EROFS:
            return vornText("The disk is read-only.", "Disk salt okunur.", language);
        case ENOSPC:
        case EDQUOT:
            return vornText("The disk is full.", "Disk dolu.", language);
        case EACCES:
        case EPERM:
            return vornText("VornKavo may not write in its folder.", "VornKavo klasörüne yazamıyor.", language);
        default: {
            // glibc gives the symbolic name, the same in every language, or null for a number it
            // does not know; then the number itself is shown. An I/O error reads "The system
            // refused the write (EIO)."
            const char* name = ::strerrorname_np(errorCode);
            const std::string error = name ? name : std::to_string(errorCode);
            return vornText("The system refused the write (" + error + ").", "Sistem yazmayı reddetti (" + error + ").",
                            language);
        }
    }
}

std::string noticeText(const KavoStoreSaveProblem& problem, VornLanguage language) {
    const auto name = problem.file.filename().string();
    if (problem.kind == KavoStoreSaveProblem::Kind::overtaken)
        return vornText(
            "A change made in the window to " + name +
                " was not kept: another program changed the file at the same moment.",
            "Pencerede " + name +
                " dosyasına yapılan bir değişiklik saklanmadı: başka bir program dosyayı aynı anda değiştirdi.",
            language);
    // Three sentences joined by spaces. A full disk reads: "The change to" the file "could not be
    // saved. The disk is full. It is kept and saved once the disk takes it."
    return vornText("The change to " + name + " could not be saved.", name + " değişikliği kaydedilemedi.", language) +
           " " + refusal(problem.errorCode, language) + " " +
           vornText("It is kept and saved once the disk takes it.",
                    "Değişiklik saklanıyor ve disk kabul ettiğinde kaydedilecek.", language);
}

}  // namespace

KavoUnsavedChangesNotice::KavoUnsavedChangesNotice(KavoWindowPresentation& presentation,
                                                   const Published<VornLanguage>& language)
    : KavoFooterNotice(presentation, language, "kavo-unsaved-notice") {
    changesChanged_ = presentation_.unsavedChanges().signalChanged().connect([this](const auto&) { update(); });
    // Shows problems already listed when the notice is built, without waiting for the next change.
    update();
}

void KavoUnsavedChangesNotice::fill(VornLanguage language) {
    for (const auto& problem : presentation_.unsavedChanges().get()) {
        auto& row = addRow(noticeText(problem, language), {problem.file.filename().string()});
        // A refused save gets no button, since its row stands for a change still waiting to be
        // written.
        if (problem.kind != KavoStoreSaveProblem::Kind::overtaken) continue;
        auto* dismiss = Gtk::make_managed<Gtk::Button>(vornText("OK", "Tamam", language));
        VornGlassButtonStyle::apply(*dismiss, false);
        // The path is copied into the handler because `problem` refers into the list being walked,
        // while the click comes later.
        dismiss->signal_clicked().connect([this, file = problem.file] { presentation_.dismissOvertakenChange(file); });
        row.append(*dismiss);
    }
}

}  // namespace vorn
