#pragma once

#include <gtk/gtk.h>

namespace vorn {

// Starts the toolkit and libadwaita dark with each style sheet parsed once.
//
// GTK parses its default theme (some 150 KB) when its settings are made, for libadwaita to replace it
// by an empty one. libadwaita 1.2 parses its 264 KB base sheet when it starts, and again at every
// change of colour scheme: an application made dark at start paid for both, some 15 ms each, before
// its first frame. Here the empty theme is named while both start, so that neither installs a sheet,
// and the same two sheets libadwaita would install (its base sheet, or the high-contrast one while
// the system asks for it, and its dark colours) are installed once at the same priority.
//
// The theme's name and the sheets' paths are libadwaita 1.2's own, not its interface, and a later
// version may keep the paths and change what they hold: on any other version, as with a theme the user
// named (GTK_THEME, which libadwaita leaves to the toolkit) or sheets that are not found, libadwaita
// starts its own way and is then made dark. The empty theme's name stays in
// this process's environment, which no thread may see an entry leave; the programs it starts get the
// desktop's value (VornProcessEnvironment).
class KavoDarkStyleStart {
public:
    // The libadwaita whose internals this start copies.
    static constexpr int writtenForMajor = 1;
    static constexpr int writtenForMinor = 2;

    // What the process starts with: libadwaita `major`.`minor`, a theme the user named or not, and
    // libadwaita's sheets found or not.
    struct Conditions {
        int major = 0;
        int minor = 0;
        bool userNamedTheme = false;
        bool sheetsFound = false;
    };
    // Whether the sheets are installed here rather than by libadwaita.
    static bool installsSheets(const Conditions& conditions);

    // Before any other thread runs, and before the toolkit starts.
    KavoDarkStyleStart();
    ~KavoDarkStyleStart();
    KavoDarkStyleStart(const KavoDarkStyleStart&) = delete;
    KavoDarkStyleStart& operator=(const KavoDarkStyleStart&) = delete;

    // Starts libadwaita dark on `display` (once the toolkit has opened it).
    void start(GdkDisplay* display);

private:
    static void followHighContrast(GObject* styleManager, GParamSpec*, gpointer self);
    void installSheets(GdkDisplay* display);
    void loadBaseSheet();

    bool namesEmptyTheme_ = false;
    // The display the sheets are installed on, until this goes.
    GdkDisplay* display_ = nullptr;
    GtkCssProvider* base_ = nullptr;
    GtkCssProvider* colours_ = nullptr;
    gulong highContrastHandler_ = 0;
};

}  // namespace vorn
