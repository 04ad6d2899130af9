/*
 * Shows a turn in progress as a spinner and title above a column of step rows, which showSteps
 * brings up to date from the whole list of steps it is given.
 */
#include "app/Views/KavoAIChatRunningCard.hpp"

#include <algorithm>

#include <gtkmm/spinner.h>

#include "app/Views/KavoAIChatLook.hpp"
#include "app/Views/KavoAIChatStepRow.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Localization/VornText.hpp"

namespace vorn {

KavoAIChatRunningCard::KavoAIChatRunningCard(VornLanguage language) : Gtk::Box(Gtk::Orientation::VERTICAL, 6) {
    using Look = KavoAIChatLook;
    this->add_css_class("kavo-chat-running-card");
    auto* title = Look::row(8);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    title->append(*spinner);
    title->append(*KavoViewKit::label(vornText("AI Agent is working…", "AI Ajanı çalışıyor…", language),
                                      "kavo-chat-running-title"));
    append(*title);
    append(steps_);
}

void KavoAIChatRunningCard::showSteps(const std::vector<VornAgentStepRecord>& steps) {
    // Rows are kept only if the steps shown are a prefix of the new list: with A, B on show, A, B,
    // C appends C alone, while A, C or a shorter list clears the column and builds it anew. The
    // size is tested first because std::equal would otherwise read past the end of steps.
    const bool extendsShown = steps.size() >= shown_.size() && std::equal(shown_.begin(), shown_.end(), steps.begin());
    if (!extendsShown) {
        while (auto* row = steps_.get_first_child()) steps_.remove(*row);
        shown_.clear();
    }
    for (auto step = steps.begin() + static_cast<std::ptrdiff_t>(shown_.size()); step != steps.end(); ++step)
        steps_.append(*Gtk::make_managed<KavoAIChatStepRow>(*step));
    shown_ = steps;
}

}  // namespace vorn
