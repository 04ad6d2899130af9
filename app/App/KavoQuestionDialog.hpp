#pragma once

#include <adwaita.h>

#include <functional>
#include <memory>
#include <string>

namespace vorn {

// A question in a message dialog whose answer reaches the object that asked, and only while that
// object lives: the asker holds the question, and a question whose asker goes first is taken down
// unanswered. A quit from the tray or the end of the session can take the asker down while the
// question is still on the screen.
class KavoQuestionDialog {
public:
    using Answer = std::function<void(const std::string& response)>;

    // Takes over `dialog`, not shown yet; `answer` gets the id of the response chosen, and may end
    // the asker and this question with it.
    KavoQuestionDialog(AdwMessageDialog* dialog, Answer answer);
    ~KavoQuestionDialog();
    KavoQuestionDialog(const KavoQuestionDialog&) = delete;
    KavoQuestionDialog& operator=(const KavoQuestionDialog&) = delete;

    void present();
    // The dialog while it is on the screen or about to be; null once GTK has taken it down.
    AdwMessageDialog* dialog() const { return dialog_; }

private:
    static void responded(AdwMessageDialog* dialog, const char* response, gpointer self);
    static void destroyed(GtkWidget* dialog, gpointer self);

    AdwMessageDialog* dialog_;
    Answer answer_;
    // While the answer runs, the dialog is still inside its own response and closes itself after it.
    bool answering_ = false;
    std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>(true);
};

}  // namespace vorn
