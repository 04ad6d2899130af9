// The windows a page asks for in the running application (its dialogs, its file chooser, its sign-in windows),
// from the page on the stage and from one kept awake behind it, and what a window manager reads of them to
// place them over the main window.

#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm/button.h>
#include <webkit/webkit.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App/KavoWindowController.hpp"
#include "app/App/VornKavoAppDelegate.hpp"
#include "app/ViewModels/Workspace/KavoWorkspaceViewModel.hpp"
#include "app/Web/KavoAuthPopupController.hpp"
#include "app/Web/KavoWebViewPool.hpp"
#include "support/unit/PamWrapperStack.hpp"
#include "support/unit/TemporaryDirectory.hpp"
#include "support/webkit/FixtureServer.hpp"
#include "support/webkit/TestCaptureDevices.hpp"
#include "ui/ScriptedApplicationRun.hpp"
#include "ui/WindowManagerRequests.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A page with a file field that names the file chosen in its title.
const std::string pageWithAFileField =
    "<html><head><title>Ready</title></head><body><input type='file' id='file'><script>"
    "document.getElementById('file').onchange = e => { document.title = 'chose ' + e.target.files[0].name; };"
    "</script></body></html>";

// A stage page and a page kept awake behind it, every page loaded at launch.
struct TwoPages {
    TwoPages() {
        server.addPage("/chat", pageWithAFileField);
        server.addPage("/radio", pageWithAFileField);
        server.addPage("/signin", "<html><head><title>Sign in</title></head><body>Sign in</body></html>");
        chat = fixtureService("Fixture Chat", server.url("/chat"), 0);
        radio = fixtureService("Fixture Radio", server.url("/radio"), 1);
        radio.keepAwake = true;
        KavoSettings settings;
        settings.lazyLoadOnLaunch = false;
        writeStore(storeDirectory, {chat, radio}, settings);
    }

    TemporaryDirectory temp;
    FixtureServer server;
    KavoServiceInstance chat;
    KavoServiceInstance radio;
    std::filesystem::path storeDirectory = temp.path() / "store";
};

// The title of a service's loaded page; empty while it loads.
std::string pageTitle(KavoWorkspaceViewModel& vm, const VornUUID& id) {
    const auto& states = vm.serviceListing().runtime.runtimeStates.get();
    const auto state = states.find(id);
    return state == states.end() || state->second.isLoading ? std::string() : state->second.pageTitle;
}

// The page runs `script`, as the user's own action: it may open a window or a file chooser.
void pageRuns(KavoWebViewPool& pool, const VornUUID& id, const std::string& script) {
    pool.evaluateJavaScriptString(script + " 'asked'", id, "", 5, [](auto) {});
}

// A page's script that asks for a dialog a moment later, so that the dialog, which holds the page's script until
// it is answered, does not hold up the call.
std::string later(const std::string& script) { return "setTimeout(() => { " + script + " });"; }

// The page's message dialog headed `heading`, shown or not.
Gtk::Window* messageDialog(const std::string& heading) {
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (ADW_IS_MESSAGE_DIALOG(toplevel->gobj()) &&
            adw_message_dialog_get_heading(ADW_MESSAGE_DIALOG(toplevel->gobj())) == heading)
            return toplevel;
    return nullptr;
}

// Presses the dialog's button labelled `label`, as a click does; false while there is none.
bool press(Gtk::Widget& root, const std::string& label) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root); button && button->get_label().raw() == label)
        return button->activate();
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (press(*child, label)) return true;
    return false;
}

Gtk::Window* fileChooser() {
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (GTK_IS_FILE_CHOOSER(toplevel->gobj())) return toplevel;
    return nullptr;
}

// The sign-in window titled `title`, shown or not.
Gtk::Window* signInWindow(const std::string& title) {
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (toplevel->get_title().raw() == title && toplevel->get_child() &&
            WEBKIT_IS_WEB_VIEW(toplevel->get_child()->gobj()))
            return toplevel;
    return nullptr;
}

// Whether `shown` is on screen as a modal dialog over `window`, and so told to the window manager.
bool shownModalOver(WindowManagerRequests& windowManager, Gtk::Window* shown, Gtk::Window& window) {
    return shown && shown->get_mapped() && shown->get_modal() && shown->get_transient_for() == &window &&
           windowManager.placement(*shown) ==
               WindowManagerRequests::Placement{WindowManagerRequests::xidOf(window), true, true};
}

std::vector<Gtk::Window*> shownWindows() {
    std::vector<Gtk::Window*> shown;
    for (auto* toplevel : Gtk::Window::list_toplevels())
        if (toplevel->get_mapped()) shown.push_back(toplevel);
    return shown;
}

// Whether `shown` is on screen over `window` as a window the user works in, at its size: transient, not modal.
bool shownAsSignInWindowOver(WindowManagerRequests& windowManager, Gtk::Window* shown, Gtk::Window& window) {
    if (!shown || !shown->get_mapped()) return false;
    int width = 0;
    int height = 0;
    shown->get_default_size(width, height);
    EXPECT_EQ(width, KavoAuthPopupController::width);
    EXPECT_EQ(height, KavoAuthPopupController::height);
    return shown->get_transient_for() == &window && !shown->get_modal() &&
           windowManager.placement(*shown) ==
               WindowManagerRequests::Placement{WindowManagerRequests::xidOf(window), true, false};
}

// The owner's privacy lock, under the test's PAM stacks.
class OwnerLock {
public:
    OwnerLock() {
        pam_.acceptOwnerPassword("vornkavo", "right horse");
        checkedByTheTestsStacks_ = pam_.useInNewPrograms();
    }

    // Locks, and is done once nothing but the window is on screen.
    static std::pair<std::string, Script::Step> lock(std::string name, KavoWorkspaceViewModel& vm,
                                                     Gtk::Window* window) {
        return {std::move(name), [&vm, window] {
                    vm.windowPanels().actions.lockPrivacy();
                    return lockedAlone(vm, window);
                }};
    }
    static bool lockedAlone(KavoWorkspaceViewModel& vm, Gtk::Window* window) {
        return vm.presentation().isPrivacyLocked().get() && shownWindows() == std::vector<Gtk::Window*>{window};
    }
    static std::pair<std::string, Script::Step> unlock(std::string name, KavoWorkspaceViewModel& vm) {
        return {std::move(name), [&vm, started = false]() mutable {
                    if (!std::exchange(started, true))
                        vm.privacyUnlocking().unlockPrivacyWithBiometrics(KavoOwnerPassword("right horse"));
                    return !vm.presentation().isPrivacyLocked().get();
                }};
    }

private:
    PamWrapperStack pam_;
    std::unique_ptr<PamWrapperStack::Use> checkedByTheTestsStacks_;
};

}  // namespace

// An alert, a confirm, a prompt and a file chooser, each asked for by the page kept awake behind the stage, and
// an alert of the stage's own page: each comes up modal over the window, as a dialog the window manager centres
// on it, and the page goes on with the answer.
TEST(VornKavoApplication, EveryDialogOfAPageComesUpModalOverTheWindowWhicheverServiceAsks) {
    WindowManagerRequests windowManager;
    TwoPages pages;
    const auto agenda = pages.temp.path() / "agenda.txt";
    std::ofstream(agenda) << "Standup\n";
    const std::string host = "127.0.0.1";

    struct Case {
        std::string name;
        const KavoServiceInstance& service;
        std::string script;
        std::function<Gtk::Window*()> dialog;
        // Answers the dialog; true once it is answered.
        std::function<bool(Gtk::Window&)> answer;
        std::string titleAfter;
    };
    const auto pressing = [](std::string label) {
        return [label](Gtk::Window& dialog) { return press(dialog, label); };
    };
    const std::vector<Case> cases{
        {"the background page's alert", pages.radio, later("alert('Standup in five'); document.title = 'alerted';"),
         [host] { return messageDialog(host); }, pressing("OK"), "alerted"},
        {"the background page's confirm", pages.radio, later("document.title = 'confirmed ' + confirm('Join now?');"),
         [host] { return messageDialog(host); }, pressing("Confirm"), "confirmed true"},
        {"the background page's prompt", pages.radio, later("document.title = 'named ' + prompt('Which room?', '');"),
         [host] { return messageDialog(host); },
         [](Gtk::Window& dialog) {
             auto* field = adw_message_dialog_get_extra_child(ADW_MESSAGE_DIALOG(dialog.gobj()));
             gtk_editable_set_text(GTK_EDITABLE(field), "Blue room");
             return press(dialog, "OK");
         },
         "named Blue room"},
        {"the background page's file chooser", pages.radio, "document.getElementById('file').click();", fileChooser,
         [agenda, chosen = false](Gtk::Window& dialog) mutable {
             auto* chooser = GTK_FILE_CHOOSER(dialog.gobj());
             if (!std::exchange(chosen, true)) {
                 GFile* file = g_file_new_for_path(agenda.c_str());
                 gtk_file_chooser_set_file(chooser, file, nullptr);
                 g_object_unref(file);
             }
             // The chooser selects the file once it has read its folder.
             GListModel* files = gtk_file_chooser_get_files(chooser);
             const bool selected = g_list_model_get_n_items(files) == 1;
             g_object_unref(files);
             if (selected) gtk_dialog_response(GTK_DIALOG(dialog.gobj()), GTK_RESPONSE_ACCEPT);
             return selected;
         },
         "chose agenda.txt"},
        {"the stage page's alert", pages.chat, later("alert('Lunch'); document.title = 'alerted';"),
         [host] { return messageDialog(host); }, pressing("OK"), "alerted"},
    };

    const auto run = runScripted(optionsOn(pages.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        Script::Steps steps{
            {"both pages are live",
             [&vm, &pages] {
                 return pageTitle(vm, pages.chat.id) == "Ready" && pageTitle(vm, pages.radio.id) == "Ready";
             }},
            {"the stage shows the chat",
             [&vm, &pages] { return vm.serviceListing().selection.selectedServiceID.get() == pages.chat.id; }},
        };
        for (const auto& c : cases) {
            steps.emplace_back(c.name + " comes up modal over the window",
                               [&c, &pool, &windowManager, window, asked = false]() mutable {
                                   if (!std::exchange(asked, true)) pageRuns(pool, c.service.id, c.script);
                                   return shownModalOver(windowManager, c.dialog(), *window);
                               });
            if (&c == &cases.front())
                steps.emplace_back("the dialog's picture",
                                   [&c, file = artefactsDirectory() / "vornkavo-background-page-alert.png"] {
                                       return tryWriteScreenshot(*c.dialog(), file);
                                   });
            steps.emplace_back(c.name + " is answered and the page goes on", [&c, &vm, answered = false]() mutable {
                if (!answered) {
                    auto* dialog = c.dialog();
                    answered = dialog && c.answer(*dialog);
                }
                return answered && pageTitle(vm, c.service.id) == c.titleAfter;
            });
            steps.emplace_back(c.name + " has gone",
                               [window] { return shownWindows() == std::vector<Gtk::Window*>{window}; });
        }
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}

// Under the lock, the page kept awake behind the stage asks for an alert and opens a sign-in window, and the
// stage's page asks for the microphone and opens its file chooser: nothing shows over the lock. After the unlock
// the dialogs come up as they would have come unlocked, modal over the window, and the sign-in window waits,
// hidden, until they are answered: it would cover them. Locked again, they leave the screen, and come back with
// the next unlock. Answered, the sign-in window comes up at its size, transient for the window.
TEST(VornKavoApplication, WhatAPageAskedForUnderTheLockComesUpOverTheWindowAfterTheUnlock) {
    WindowManagerRequests windowManager;
    TwoPages pages;
    OwnerLock owner;
    const std::string host = "127.0.0.1";
    const std::string microphone = "Allow Microphone Access?";
    const std::string signInTitle = pages.radio.name + " \u2014 VornKavo";

    const auto run = runScripted(optionsOn(pages.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        // The unlock, each dialog the pages asked for on screen over the window, and the sign-in window waiting.
        const auto unlockShowsTheDialogs = [&](const std::string& when) {
            return Script::Steps{
                OwnerLock::unlock("the owner unlocks " + when, vm),
                {"the background page's alert comes up modal over the window " + when,
                 [&windowManager, window, host] {
                     return shownModalOver(windowManager, messageDialog(host), *window);
                 }},
                {"the microphone request comes up modal over the window " + when,
                 [&windowManager, window, microphone] {
                     return shownModalOver(windowManager, messageDialog(microphone), *window);
                 }},
                {"the file chooser comes up modal over the window " + when,
                 [&windowManager, window] { return shownModalOver(windowManager, fileChooser(), *window); }},
                {"the sign-in window waits, hidden, " + when, afterFrames(*window, 5)},
                {"it is still hidden " + when,
                 [&pool, signInTitle] {
                     auto* signIn = signInWindow(signInTitle);
                     return signIn && !signIn->get_mapped() && pool.openPopupCount() == 1;
                 }},
            };
        };
        Script::Steps steps{
            {"both pages are live",
             [&vm, &pages] {
                 return pageTitle(vm, pages.chat.id) == "Ready" && pageTitle(vm, pages.radio.id) == "Ready";
             }},
            OwnerLock::lock("the owner locks", vm, window),
            {"the pages ask",
             [&pool, &pages] {
                 useTestCaptureDevices(pool.existingWebView(pages.chat.id));
                 // The sign-in window opens before the alert holds the page's script.
                 pageRuns(pool, pages.radio.id,
                          "window.open('/signin', 'auth');" +
                              later("alert('Standup in five'); document.title = 'alerted';"));
                 pageRuns(pool, pages.chat.id,
                          "navigator.mediaDevices.getUserMedia({audio: true}).then("
                          "  stream => { stream.getTracks().forEach(t => t.stop()); document.title = 'speaking'; },"
                          "  e => { document.title = e.name; });"
                          "document.getElementById('file').click();");
                 return true;
             }},
            {"the alert and the sign-in window wait",
             [host, signInTitle] { return messageDialog(host) && signInWindow(signInTitle); }},
            {"nothing shows over the lock", afterFrames(*window, 5)},
            {"still nothing", [&vm, window] { return OwnerLock::lockedAlone(vm, window); }},
        };
        for (auto& step : unlockShowsTheDialogs("the first time")) steps.push_back(std::move(step));
        steps.push_back(OwnerLock::lock("locked again, every one of them leaves the screen", vm, window));
        for (auto& step : unlockShowsTheDialogs("again")) steps.push_back(std::move(step));
        steps.insert(
            steps.end(),
            {
                {"the answers reach the pages",
                 [&vm, &pages, host, microphone, answered = false]() mutable {
                     if (!answered) {
                         answered = press(*messageDialog(host), "OK") && press(*messageDialog(microphone), "Allow");
                         if (answered) gtk_dialog_response(GTK_DIALOG(fileChooser()->gobj()), GTK_RESPONSE_CANCEL);
                     }
                     return answered && pageTitle(vm, pages.radio.id) == "alerted" &&
                            pageTitle(vm, pages.chat.id) == "speaking" && !messageDialog(host) &&
                            !messageDialog(microphone) && !fileChooser();
                 }},
                {"the sign-in window comes up at its size over the window, not modal",
                 [&windowManager, window, signInTitle] {
                     return shownAsSignInWindowOver(windowManager, signInWindow(signInTitle), *window);
                 }},
                {"the sign-in window's page is there",
                 [&pool, signInTitle] {
                     auto* signIn = signInWindow(signInTitle);
                     const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(signIn->get_child()->gobj()));
                     return pool.popupTitles() == std::vector<std::string>{signInTitle} &&
                            g_strcmp0(title, "Sign in") == 0;
                 }},
            });
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}

// The page kept awake behind the stage shows an alert, and the stage's page then opens a sign-in window: the
// alert, which keeps the main window from taking clicks, is never covered. The sign-in window waits, hidden, until
// the alert is answered, then comes up over the window. The same after the lock held both, asked in that order.
TEST(VornKavoApplication, APagesAlertIsNeverCoveredByASignInWindowOpenedAfterItUnlockedOrUnderTheLock) {
    WindowManagerRequests windowManager;
    TwoPages pages;
    OwnerLock owner;
    const std::string host = "127.0.0.1";
    const std::string signInTitle = pages.chat.name + " \u2014 VornKavo";

    const auto run = runScripted(optionsOn(pages.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto alertThenSignIn = [&](const std::string& when) {
            return Script::Steps{
                {"the background page shows an alert " + when,
                 [&pool, &pages, host, asked = false]() mutable {
                     if (!std::exchange(asked, true))
                         pageRuns(pool, pages.radio.id, later("alert('Standup in five'); document.title = 'alerted';"));
                     return messageDialog(host) != nullptr;
                 }},
                {"the stage's page opens a sign-in window " + when,
                 [&pool, &pages, signInTitle, asked = false]() mutable {
                     if (!std::exchange(asked, true)) pageRuns(pool, pages.chat.id, "window.open('/signin', 'auth');");
                     return signInWindow(signInTitle) != nullptr && pool.openPopupCount() == 1;
                 }},
            };
        };
        const auto alertOnTopThenSignIn = [&](const std::string& when) {
            return Script::Steps{
                {"the alert is up, modal over the window, " + when,
                 [&windowManager, window, host] {
                     return shownModalOver(windowManager, messageDialog(host), *window);
                 }},
                {"the sign-in window waits while the alert is up " + when, afterFrames(*window, 5)},
                {"nothing covers the alert " + when,
                 [host, signInTitle] {
                     return shownWindows().size() == 2 && messageDialog(host)->get_mapped() &&
                            !signInWindow(signInTitle)->get_mapped();
                 }},
                {"the alert is answered " + when,
                 [&vm, &pages, host, answered = false]() mutable {
                     if (!answered) answered = press(*messageDialog(host), "OK");
                     return answered && pageTitle(vm, pages.radio.id) == "alerted";
                 }},
                {"then the sign-in window is there " + when,
                 [&windowManager, window, signInTitle] {
                     return shownAsSignInWindowOver(windowManager, signInWindow(signInTitle), *window);
                 }},
                {"it is closed " + when,
                 [&pool, signInTitle, closed = false]() mutable {
                     if (!std::exchange(closed, true)) signInWindow(signInTitle)->close();
                     return pool.openPopupCount() == 0;
                 }},
            };
        };
        Script::Steps steps{
            {"both pages are live",
             [&vm, &pages] {
                 return pageTitle(vm, pages.chat.id) == "Ready" && pageTitle(vm, pages.radio.id) == "Ready";
             }},
        };
        for (auto& step : alertThenSignIn("unlocked")) steps.push_back(std::move(step));
        for (auto& step : alertOnTopThenSignIn("unlocked")) steps.push_back(std::move(step));
        steps.push_back(OwnerLock::lock("the owner locks", vm, window));
        for (auto& step : alertThenSignIn("under the lock")) steps.push_back(std::move(step));
        steps.push_back({"nothing shows over the lock", afterFrames(*window, 5)});
        steps.push_back({"still nothing", [&vm, window] { return OwnerLock::lockedAlone(vm, window); }});
        steps.push_back(OwnerLock::unlock("the owner unlocks", vm));
        for (auto& step : alertOnTopThenSignIn("after the lock")) steps.push_back(std::move(step));
        return steps;
    });
    EXPECT_EQ(run.failedStep, "");
}

// The page kept awake behind the stage asks for the microphone: the question comes up over the window as its
// alert does, modal, naming the page's host, while the stage goes on showing the other service; under the lock it
// waits, hidden, and comes up after the unlock. The answer reaches the page each time.
TEST(VornKavoApplication, ABackgroundPagesMicrophoneRequestComesUpOverTheWindowUnlockedAndAfterTheLock) {
    WindowManagerRequests windowManager;
    TwoPages pages;
    OwnerLock owner;
    const std::string microphone = "Allow Microphone Access?";
    const std::string askForTheMicrophone =
        "navigator.mediaDevices.getUserMedia({audio: true}).then("
        "  stream => { stream.getTracks().forEach(t => t.stop()); document.title = 'speaking'; },"
        "  e => { document.title = e.name; });";

    const auto run = runScripted(optionsOn(pages.storeDirectory), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto& pool = delegate.webPool();
        auto* window = delegate.windowController()->window();
        const auto questionOverTheWindow = [&windowManager, window, microphone] {
            auto* question = messageDialog(microphone);
            return shownModalOver(windowManager, question, *window) &&
                   std::string(adw_message_dialog_get_body(ADW_MESSAGE_DIALOG(question->gobj())))
                       .starts_with("127.0.0.1 ");
        };
        const auto answer = [&vm, &pages, microphone](std::string label, std::string titleAfter) {
            return [&vm, &pages, microphone, label, titleAfter, answered = false]() mutable {
                if (!answered) answered = press(*messageDialog(microphone), label);
                return answered && pageTitle(vm, pages.radio.id) == titleAfter && !messageDialog(microphone);
            };
        };
        return Script::Steps{
            {"both pages are live",
             [&vm, &pages] {
                 return pageTitle(vm, pages.chat.id) == "Ready" && pageTitle(vm, pages.radio.id) == "Ready";
             }},
            {"the background page asks for the microphone",
             [&pool, &pages, askForTheMicrophone] {
                 // The engine's own test devices; its rule that only a page on screen may ask stays as the pool set it.
                 webkit_settings_set_enable_mock_capture_devices(
                     webkit_web_view_get_settings(pool.existingWebView(pages.radio.id)), TRUE);
                 pageRuns(pool, pages.radio.id, askForTheMicrophone);
                 return true;
             }},
            {"the question comes up modal over the window", questionOverTheWindow},
            {"the stage still shows the chat",
             [&vm, &pages] { return vm.serviceListing().selection.selectedServiceID.get() == pages.chat.id; }},
            {"the page is allowed the microphone", answer("Allow", "speaking")},
            {"the page loads again, forgetting the answer",
             [&pool, &vm, &pages, reloaded = false]() mutable {
                 if (!std::exchange(reloaded, true)) pool.reload(pages.radio.id, false);
                 return pageTitle(vm, pages.radio.id) == "Ready";
             }},
            OwnerLock::lock("the owner locks", vm, window),
            {"the background page asks again under the lock",
             [&pool, &pages, microphone, askForTheMicrophone, asked = false]() mutable {
                 if (!std::exchange(asked, true)) pageRuns(pool, pages.radio.id, askForTheMicrophone);
                 return messageDialog(microphone) != nullptr;
             }},
            {"nothing shows over the lock", afterFrames(*window, 5)},
            {"still nothing", [&vm, window] { return OwnerLock::lockedAlone(vm, window); }},
            OwnerLock::unlock("the owner unlocks", vm),
            {"the question comes up modal over the window after the unlock", questionOverTheWindow},
            {"the page is denied the microphone", answer("Deny", "NotAllowedError")},
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
