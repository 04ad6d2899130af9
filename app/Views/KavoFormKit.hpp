#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/dropdown.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The pieces the sheets' forms are made of: captions, headings with a symbol, switch rows, menu
// pickers and the two button looks. Controls call their action only for the user's own changes.
struct KavoFormKit {
    // A leading-aligned text that wraps within the width it is given.
    static Gtk::Label* text(const std::string& text, const char* styleClass);
    // A card heading: the symbol, then the title in bold 13.5, both coloured by `colourClass`.
    static Gtk::Widget* heading(const std::string& symbol, const std::string& title, const char* colourClass);
    static Gtk::Widget* spacer();

    // The text, a gap, and a switch showing `on`; flipping it calls `onChange` with the new value.
    static Gtk::Box* switchRow(const std::string& title, bool on, std::function<void(bool)> onChange);
    // The switch inside a row made by switchRow.
    static Gtk::Switch& switchOf(Gtk::Box& row);
    // Sets the switch without calling its action.
    static void showSwitch(Gtk::Box& row, bool on);

    // A menu of `titles` showing entry `selected` (none when it is out of range); choosing calls
    // `onChoose` with the entry's index.
    static Gtk::DropDown* menuPicker(const std::vector<std::string>& titles, int selected, int width,
                                     std::function<void(int)> onChoose);
    // Shows entry `selected` (none when out of range) without calling the action.
    static void showChoice(Gtk::DropDown& picker, int selected);
    // The same, the menu's entries made `titles` first.
    static void showChoice(Gtk::DropDown& picker, const std::vector<std::string>& titles, int selected);

    // A glass button with the symbol and the title; a class the caller adds may change its text size.
    static Gtk::Button* glassButton(const std::string& symbol, const std::string& title, std::function<void()> onClick);
    static Gtk::Button* primaryButton(const std::string& symbol, const std::string& title,
                                      std::function<void()> onClick);
};

}  // namespace vorn
