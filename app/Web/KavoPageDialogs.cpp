/*
 * Answers five signals of a web view with desktop dialogs: script dialogs, camera and microphone
 * requests, file choosers, printing and colour fields. Each signal handler builds a dialog, keeps
 * a reference to the engine's request, connects a response handler and returns TRUE, which tells
 * the engine that the request is taken and will be answered later. The response handler passes the
 * user's choice to the request and lets go of it. The dialogs object itself is used only for its
 * language and for showing the window, both while the signal is handled.
 */
#include "app/Web/KavoPageDialogs.hpp"

#include <adwaita.h>
#include <gtk/gtkunixprint.h>
#include <webkit/webkit.h>

#include <string>
#include <vector>

#include "kit/Localization/VornText.hpp"
#include "kit/System/ExceptionBarrier.hpp"

namespace vorn {

namespace {

// Response ids shared by the message dialogs and their answer handlers. The handlers test only for
// `accept`, so any other id counts as a refusal.
constexpr const char* accept = "accept";
constexpr const char* dismiss = "dismiss";

// Each callback gives one function with one address, which is how detach can find the very handler
// that attach connected.
template <auto callback>
constexpr auto dialogSignal = ExceptionBarrier::guarded<"page-dialog", callback>;

// Gives an empty text for a null address, one that cannot be parsed and one without a host, such
// as about:blank. A port is left out. The host is copied because it belongs to the parsed address,
// which is freed right after.
std::string hostOf(const char* uri) {
    std::string host;
    if (!uri) return host;
    if (GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr)) {
        if (const char* h = g_uri_get_host(parsed)) host = h;
        g_uri_unref(parsed);
    }
    return host;
}

// The gate makes it transient for the main window as it shows: a page in the background has no window of its own.
AdwMessageDialog* messageDialog(const std::string& heading, const std::string& body) {
    auto* dialog = ADW_MESSAGE_DIALOG(adw_message_dialog_new(nullptr, heading.c_str(), body.c_str()));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    return dialog;
}

// What the page's dialogs are headed with: the host that asks, else the application's name.
std::string headingOf(WebKitWebView* view) {
    std::string heading = hostOf(webkit_web_view_get_uri(view));
    return heading.empty() ? "VornKavo" : heading;
}

// `data` is the reference that showScriptDialog took, and it is dropped here. The answer has to be
// set before the dialog is closed, because closing lets the waiting script go on with whatever
// answer is there.
void scriptDialogAnswered(AdwMessageDialog* dialog, const char* response, gpointer data) {
    auto* scriptDialog = static_cast<WebKitScriptDialog*>(data);
    bool accepted = g_strcmp0(response, accept) == 0;
    switch (webkit_script_dialog_get_dialog_type(scriptDialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(scriptDialog, accepted);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            // A cancelled prompt answers nothing, whatever the field holds.
            if (accepted) {
                // The extra child is the entry that showScriptDialog adds for prompts, and only
                // for them, so the cast holds in this case.
                auto* entry = GTK_EDITABLE(adw_message_dialog_get_extra_child(dialog));
                webkit_script_dialog_prompt_set_text(scriptDialog, gtk_editable_get_text(entry));
            }
            break;
        // An alert has no answer to give; closing it is enough to let the script continue.
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            break;
    }
    webkit_script_dialog_close(scriptDialog);
    webkit_script_dialog_unref(scriptDialog);
}

// Returns before the user has answered. The extra reference taken on the script dialog keeps it
// open until scriptDialogAnswered closes it.
gboolean showScriptDialog(WebKitWebView* view, WebKitScriptDialog* scriptDialog, gpointer dialogs) {
    const auto language = static_cast<const KavoPageDialogs*>(dialogs)->language();
    auto* dialog = messageDialog(headingOf(view), webkit_script_dialog_get_message(scriptDialog));
    auto type = webkit_script_dialog_get_dialog_type(scriptDialog);
    // An alert offers a single button and sets no close response. However it is closed, the answer
    // handler does the same.
    if (type == WEBKIT_SCRIPT_DIALOG_ALERT) {
        adw_message_dialog_add_response(dialog, accept, vornText("OK", "Tamam", language).c_str());
    } else {
        auto first = type == WEBKIT_SCRIPT_DIALOG_PROMPT ? vornText("OK", "Tamam", language)
                                                         : vornText("Confirm", "Onayla", language);
        adw_message_dialog_add_response(dialog, accept, first.c_str());
        adw_message_dialog_add_response(dialog, dismiss, vornText("Cancel", "Vazgeç", language).c_str());
        // Escape and the window's close button then report `dismiss`, just as the Cancel button
        // does.
        adw_message_dialog_set_close_response(dialog, dismiss);
    }
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        auto* entry = gtk_entry_new();
        gtk_widget_set_size_request(entry, 280, 24);
        const char* defaultText = webkit_script_dialog_prompt_get_default_text(scriptDialog);
        // The entry needs a real string, so a prompt without a default text starts empty.
        gtk_editable_set_text(GTK_EDITABLE(entry), defaultText ? defaultText : "");
        adw_message_dialog_set_extra_child(dialog, entry);
    }
    adw_message_dialog_set_default_response(dialog, accept);
    g_signal_connect(dialog, "response", G_CALLBACK(dialogSignal<&scriptDialogAnswered>),
                     webkit_script_dialog_ref(scriptDialog));
    static_cast<const KavoPageDialogs*>(dialogs)->windows().show(GTK_WINDOW(dialog));
    return TRUE;
}

struct PermissionTexts {
    std::string title;
    std::string body;
};

// One whole sentence per device: a device word put into a sentence cannot take the article, case or
// capital that each language gives it there.
PermissionTexts permissionTexts(WebKitUserMediaPermissionRequest* request, const std::string& host,
                                VornLanguage language) {
    const bool audio = webkit_user_media_permission_is_for_audio_device(request);
    const bool video = webkit_user_media_permission_is_for_video_device(request);
    // Must be tested before the single devices, since both of those tests would match too. With
    // audio and video both true, testing video first would ask for the camera and never mention
    // the microphone.
    if (audio && video)
        return {
            vornText("Allow Camera & Microphone Access?", "Kamera ve Mikrofon Erişimine İzin Verilsin mi?", language),
            vornText(host + " wants to use your camera & microphone for voice notes or calls.",
                     host + " sesli mesaj veya görüşme için kamera ve mikrofon erişimi istiyor.", language)};
    if (video)
        return {vornText("Allow Camera Access?", "Kamera Erişimine İzin Verilsin mi?", language),
                vornText(host + " wants to use your camera for voice notes or calls.",
                         host + " sesli mesaj veya görüşme için kamera erişimi istiyor.", language)};
    if (audio)
        return {vornText("Allow Microphone Access?", "Mikrofon Erişimine İzin Verilsin mi?", language),
                vornText(host + " wants to use your microphone for voice notes or calls.",
                         host + " sesli mesaj veya görüşme için mikrofon erişimi istiyor.", language)};
    // Reached when the request is for neither a microphone nor a camera, so the text names no
    // particular device.
    return {vornText("Allow Media Device Access?", "Medya Cihazı Erişimine İzin Verilsin mi?", language),
            vornText(host + " wants to use your media device for voice notes or calls.",
                     host + " sesli mesaj veya görüşme için medya cihazı erişimi istiyor.", language)};
}

// Anything but `accept` denies, so a dialog closed without a choice grants nothing. The reference
// that askPermission took is dropped once the request has its answer.
void permissionAnswered(AdwMessageDialog*, const char* response, gpointer data) {
    auto* request = WEBKIT_PERMISSION_REQUEST(data);
    if (g_strcmp0(response, accept) == 0)
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    g_object_unref(request);
}

gboolean askPermission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer dialogs) {
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;  // the engine denies the rest
    const auto language = static_cast<const KavoPageDialogs*>(dialogs)->language();
    const auto texts =
        permissionTexts(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request), hostOf(webkit_web_view_get_uri(view)), language);
    auto* dialog = messageDialog(texts.title, texts.body);
    adw_message_dialog_add_response(dialog, accept, vornText("Allow", "İzin Ver", language).c_str());
    adw_message_dialog_add_response(dialog, dismiss, vornText("Deny", "Reddet", language).c_str());
    // Closing the dialog without pressing a button counts as Deny.
    adw_message_dialog_set_close_response(dialog, dismiss);
    g_signal_connect(dialog, "response", G_CALLBACK(dialogSignal<&permissionAnswered>), g_object_ref(request));
    static_cast<const KavoPageDialogs*>(dialogs)->windows().show(GTK_WINDOW(dialog));
    return TRUE;
}

// Collects the local paths of the chosen files and hands them to the page. Files without a local
// path are skipped: of two chosen files, one of them without a path, the page gets one. If no path
// is left, or the chooser was dismissed, the request is cancelled, so the page is answered either
// way.
void filesChosen(GtkNativeDialog* chooser, int response, gpointer data) {
    auto* request = WEBKIT_FILE_CHOOSER_REQUEST(data);
    std::vector<std::string> paths;
    if (response == GTK_RESPONSE_ACCEPT) {
        GListModel* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(chooser));
        for (guint i = 0; i < g_list_model_get_n_items(files); ++i) {
            // The list returns a new reference for each item, so each pass has to drop its own.
            auto* file = G_FILE(g_list_model_get_item(files, i));
            if (char* path = g_file_get_path(file)) {
                paths.emplace_back(path);
                g_free(path);
            }
            g_object_unref(file);
        }
        g_object_unref(files);
    }
    if (paths.empty()) {
        webkit_file_chooser_request_cancel(request);
    } else {
        // These pointers borrow the text of `paths`, so they are gathered only once that vector
        // has stopped growing. The engine finds the end of the array by the closing null.
        std::vector<const char*> names;
        for (const auto& path : paths) names.push_back(path.c_str());
        names.push_back(nullptr);
        webkit_file_chooser_request_select_files(request, names.data());
    }
    g_object_unref(request);
    gtk_native_dialog_destroy(chooser);
    // A native chooser is no widget and no window owns it: destroying it takes it off the screen,
    // and this drops the reference from its creation.
    g_object_unref(chooser);
}

// The desktop's chooser, headed with the host that asks, as the page's other dialogs are.
gboolean chooseFiles(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer dialogs) {
    auto* chooser =
        gtk_file_chooser_native_new(headingOf(view).c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser),
                                         webkit_file_chooser_request_get_select_multiple(request));
    // No filter comes back when the page accepts files of any type, and the chooser then shows
    // them all.
    if (auto* filter = webkit_file_chooser_request_get_mime_types_filter(request))
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    g_signal_connect(chooser, "response", G_CALLBACK(dialogSignal<&filesChosen>), g_object_ref(request));
    static_cast<const KavoPageDialogs*>(dialogs)->windows().show(GTK_NATIVE_DIALOG(chooser));
    return TRUE;
}

// Prints only on OK; any other response drops the operation without printing. The operation's
// reference, taken in `print`, is given back on both paths.
void printAnswered(GtkDialog* dialog, int response, gpointer data) {
    auto* operation = WEBKIT_PRINT_OPERATION(data);
    if (response == GTK_RESPONSE_OK) {
        auto* printDialog = GTK_PRINT_UNIX_DIALOG(dialog);
        // The dialog hands over these settings as a new reference, which is released below. The
        // page setup further down still belongs to the dialog and is not.
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(printDialog);
        // The operation prints without a dialog of its own, so the chosen printer has to be named
        // in the settings. No printer may be selected, and the settings then go on as they are.
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(printDialog))
            gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
        webkit_print_operation_set_print_settings(operation, settings);
        webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(printDialog));
        g_object_unref(settings);
        // Comes after the settings and the page setup, because it starts printing with whatever
        // the operation holds by then.
        webkit_print_operation_print(operation);
    }
    g_object_unref(operation);
    gtk_window_destroy(GTK_WINDOW(dialog));
}

// The desktop's print dialog of our own in place of the engine's, which would stand over the page's own window
// (none for a page off the stage) and show under the lock; the page prints what it shows once it is answered.
gboolean print(WebKitWebView* view, WebKitPrintOperation* operation, gpointer dialogs) {
    auto* dialog = GTK_PRINT_UNIX_DIALOG(gtk_print_unix_dialog_new(headingOf(view).c_str(), nullptr));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Starts the dialog from what the operation already carries; when it carries nothing, the
    // dialog keeps its own defaults.
    if (auto* settings = webkit_print_operation_get_print_settings(operation))
        gtk_print_unix_dialog_set_settings(dialog, settings);
    if (auto* pageSetup = webkit_print_operation_get_page_setup(operation))
        gtk_print_unix_dialog_set_page_setup(dialog, pageSetup);
    // Puts paper size and orientation into the dialog itself, so the page setup that printAnswered
    // reads is the one the user chose.
    gtk_print_unix_dialog_set_embed_page_setup(dialog, TRUE);
    // Tells the dialog which options the printing side handles itself, so it can offer them
    // without relying on the printer for them.
    gtk_print_unix_dialog_set_manual_capabilities(
        dialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                                  GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                                  GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_NUMBER_UP |
                                                  GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT));
    g_signal_connect(dialog, "response", G_CALLBACK(dialogSignal<&printAnswered>), g_object_ref(operation));
    static_cast<const KavoPageDialogs*>(dialogs)->windows().show(GTK_WINDOW(dialog));
    return TRUE;
}

// The name under which chooseColor stores the request on its dialog and colorChosen finds it. The
// dialog owns that reference and drops it when it is freed, so the answer handler has nothing to
// release.
constexpr const char* colorRequestKey = "vorn-color-request";

void colorChosen(GtkDialog* dialog, int response, gpointer) {
    auto* request = WEBKIT_COLOR_CHOOSER_REQUEST(g_object_get_data(G_OBJECT(dialog), colorRequestKey));
    // Must come first: finishing or cancelling the request emits "finished", which would destroy
    // the dialog in the middle of this handler. With the link cut, the dialog is destroyed once,
    // at the end.
    g_signal_handlers_disconnect_by_data(request, dialog);
    if (response == GTK_RESPONSE_OK) {
        GdkRGBA color;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &color);
        webkit_color_chooser_request_set_rgba(request, &color);
        webkit_color_chooser_request_finish(request);
    } else {
        // Covers Cancel as well as a dialog that is closed without a choice.
        webkit_color_chooser_request_cancel(request);
    }
    gtk_window_destroy(GTK_WINDOW(dialog));
}

// A colour field's chooser, headed with the host that asks; it goes when the page ends the request itself.
gboolean chooseColor(WebKitWebView* view, WebKitColorChooserRequest* request, gpointer dialogs) {
    auto* dialog = gtk_color_chooser_dialog_new(headingOf(view).c_str(), nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // Without an alpha slider the chosen colour is always opaque.
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    GdkRGBA color;
    // The chooser opens on the colour that the request currently has.
    webkit_color_chooser_request_get_rgba(request, &color);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &color);
    g_object_set_data_full(G_OBJECT(dialog), colorRequestKey, g_object_ref(request), g_object_unref);
    // Swapped, so that the dialog is the argument of gtk_window_destroy. Connecting by object also
    // ends the connection when the dialog is freed first, and a late "finished" then touches
    // nothing.
    g_signal_connect_object(request, "finished", G_CALLBACK(gtk_window_destroy), dialog, G_CONNECT_SWAPPED);
    g_signal_connect(dialog, "response", G_CALLBACK(dialogSignal<&colorChosen>), nullptr);
    static_cast<const KavoPageDialogs*>(dialogs)->windows().show(GTK_WINDOW(dialog));
    return TRUE;
}

}  // namespace

// Each handler gets `this` as a plain pointer and casts it back, so this object must outlive the
// view or be detached from it first.
void KavoPageDialogs::attach(WebKitWebView* view) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(dialogSignal<&showScriptDialog>), this);
    g_signal_connect(view, "permission-request", G_CALLBACK(dialogSignal<&askPermission>), this);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(dialogSignal<&chooseFiles>), this);
    g_signal_connect(view, "print", G_CALLBACK(dialogSignal<&print>), this);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(dialogSignal<&chooseColor>), this);
}

// Handlers are matched by function and by `this`, so other handlers on the view stay connected;
// the list has to mirror the one in attach. Dialogs already open are left alone and can still be
// answered, since their response handlers work from the request and never use this object.
void KavoPageDialogs::detach(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(dialogSignal<&showScriptDialog>), this);
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(dialogSignal<&askPermission>), this);
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(dialogSignal<&chooseFiles>), this);
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(dialogSignal<&print>), this);
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(dialogSignal<&chooseColor>), this);
}

}  // namespace vorn
