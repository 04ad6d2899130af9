/*
 * Ties a message dialog to the object that holds the question. The constructor connects both
 * signals with this object as their data, so whichever side goes first must cut the connection:
 * the destructor disconnects before destroying the dialog, and destroyed clears the pointer that
 * present and the destructor test.
 */
#include "app/App/KavoQuestionDialog.hpp"

#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

KavoQuestionDialog::KavoQuestionDialog(AdwMessageDialog* dialog, Answer answer)
    : dialog_(dialog), answer_(std::move(answer)) {
    g_signal_connect(dialog_, "response", G_CALLBACK((ExceptionBarrier::guarded<"question-dialog", &responded>)), this);
    g_signal_connect(dialog_, "destroy", G_CALLBACK((ExceptionBarrier::guarded<"question-dialog", &destroyed>)), this);
}

KavoQuestionDialog::~KavoQuestionDialog() {
    if (!dialog_) return;
    g_signal_handlers_disconnect_by_data(dialog_, this);
    if (!answering_) gtk_window_destroy(GTK_WINDOW(dialog_));
}

void KavoQuestionDialog::present() {
    if (dialog_) gtk_window_present(GTK_WINDOW(dialog_));
}

void KavoQuestionDialog::responded(AdwMessageDialog*, const char* response, gpointer self) {
    auto* question = static_cast<KavoQuestionDialog*>(self);
    // Held on the stack, it tells after the answer whether the question still exists; writing
    // answering_ without asking would touch freed memory.
    const std::weak_ptr<const bool> alive = question->lifetime_;
    // A copy, for the answer may end this question.
    const auto answer = question->answer_;
    question->answering_ = true;
    answer(response);
    if (alive.lock()) question->answering_ = false;
}

void KavoQuestionDialog::destroyed(GtkWidget*, gpointer self) {
    auto* question = static_cast<KavoQuestionDialog*>(self);
    g_signal_handlers_disconnect_by_data(question->dialog_, question);
    question->dialog_ = nullptr;
}

}  // namespace vorn
