/*
 * Checks the application menu without showing it on a desktop: the tests read the menu model that
 * the controller builds and compare its titles, accelerators and actions. Helpers flatten each
 * menu into a list with "--" between sections, so the positions used in the tests count those
 * marks too. Choosing an entry means activating the application action it names, which leads back
 * to the callbacks in the configuration. Changes in language or in what is allowed are followed by
 * refresh() before the menu is read again. The last test puts a popover on the model and looks
 * through its widgets for leftover pages.
 */
#include <gtest/gtest.h>

#include <giomm/menumodel.h>
#include <gtkmm/application.h>
#include <gtkmm/popovermenu.h>

#include "kit/Design/VornAppMenuController.hpp"

using namespace vorn;

namespace {

// One entry of a built menu as the desktop shows it: its label, its accelerator and its action.
struct Entry {
    std::string label;
    std::string accel;
    std::string action;
};

// Returns an empty text when the item lacks the attribute or holds it in a type other than string.
// The value comes with a reference of its own, released only after the text has been copied out of
// it.
std::string attribute(const Glib::RefPtr<Gio::MenuModel>& model, int index, const char* name) {
    GVariant* value = g_menu_model_get_item_attribute_value(model->gobj(), index, name, G_VARIANT_TYPE_STRING);
    if (!value) return {};
    std::string text = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    return text;
}

// The entries of a menu, sections flattened and each section's end marked by "--".
std::vector<Entry> entries(const Glib::RefPtr<Gio::MenuModel>& menu) {
    std::vector<Entry> out;
    for (int i = 0; i < menu->get_n_items(); ++i) {
        if (auto section = menu->get_item_link(i, Gio::MenuModel::Link::SECTION)) {
            // The mark goes in front of a section, and only when something precedes it, so a list
            // neither starts nor ends with "--". Three sections of one entry each give five
            // elements, with the entries at 0, 2 and 4.
            if (!out.empty()) out.push_back({"--", "", ""});
            auto inner = entries(section);
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            // A submenu is not followed: it shows up as one entry with its label.
            out.push_back({attribute(menu, i, "label"), attribute(menu, i, "accel"), attribute(menu, i, "action")});
        }
    }
    return out;
}

std::vector<std::string> labels(const std::vector<Entry>& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry.label);
    return out;
}

class VornAppMenuControllerTest : public ::testing::Test {
protected:
    // The smallest setup the tests share. The callbacks work on the fixture's members, so a test
    // can change `language_` after the controller is built. There is no settings callback here,
    // and so no Settings entry unless a test adds one.
    VornAppMenuController::Configuration configuration() {
        VornAppMenuController::Configuration c;
        c.appName = "VornKavo";
        c.language = [this] { return language_; };
        c.customMenus.emplace_back(std::string("View"),
                                   std::vector<VornMenuElement>{VornMenuElement::item(
                                       [] { return "Zoom"; }, "", VornKeyModifiers::none, {}, {}, false, [] {})});
        c.closeWindowKeyEquivalent = "w";
        c.onQuit = [this] { ++quits_; };
        c.onSendFeedback = [this] { ++feedbackRequests_; };
        return c;
    }
    // The top-level titles and each menu's entries.
    std::vector<std::pair<std::string, std::vector<Entry>>> menus(const VornAppMenuController& controller) {
        std::vector<std::pair<std::string, std::vector<Entry>>> out;
        const auto& bar = controller.mainMenu();
        for (int i = 0; i < bar->get_n_items(); ++i)
            out.emplace_back(attribute(bar, i, "label"), entries(bar->get_item_link(i, Gio::MenuModel::Link::SUBMENU)));
        return out;
    }
    // What choosing the entry does: its application action, looked up by the entry's name.
    void activate(const Entry& entry) {
        // Entries name their action with a group in front, while the application looks it up
        // without, so everything up to the first dot is dropped. For a name with no dot, find()
        // gives npos, adding 1 wraps it to 0, and the whole name is used.
        auto action = application_->lookup_action(entry.action.substr(entry.action.find('.') + 1));
        ASSERT_TRUE(action) << entry.action;
        action->activate();
    }

    Glib::RefPtr<Gtk::Application> application_ =
        Gtk::Application::create("com.quillmere.vornkavo.menutest", Gio::Application::Flags::NON_UNIQUE);
    VornLanguage language_ = VornLanguage::en;
    int quits_ = 0;
    int feedbackRequests_ = 0;
};

// The page of `popover` named `name`, as GTK's popover menu keeps its submenus, and how many have it.
std::pair<GtkWidget*, int> pagesNamed(GtkWidget* widget, const std::string& name) {
    // Once a stack is reached its own pages are the answer, and the search does not go down into
    // them. Any other widget passes the search on to its children, depth first, until one reports
    // a match.
    if (GTK_IS_STACK(widget)) {
        GtkWidget* first = nullptr;
        int count = 0;
        for (GtkWidget* page = gtk_widget_get_first_child(widget); page; page = gtk_widget_get_next_sibling(page))
            if (const char* pageName = gtk_stack_page_get_name(gtk_stack_get_page(GTK_STACK(widget), page));
                pageName && name == pageName) {
                // The first match is kept but counting goes on, because a page left over from an
                // earlier build would have the same name and must show up as a second one.
                if (!first) first = page;
                ++count;
            }
        return {first, count};
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (auto found = pagesNamed(child, name); found.second > 0) return found;
    return {nullptr, 0};
}

// The texts of the menu entries under `widget`.
void entryTexts(GtkWidget* widget, std::vector<std::string>& out) {
    // The class of these buttons is private to GTK, with no public type check, so it is recognised
    // by its type name. The text that g_object_get hands over is a copy and has to be freed.
    if (std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkModelButton") {
        gchar* text = nullptr;
        g_object_get(widget, "text", &text, nullptr);
        out.emplace_back(text ? text : "");
        g_free(text);
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        entryTexts(child, out);
}

}  // namespace

TEST_F(VornAppMenuControllerTest, TheMenuBarHoldsTheApplicationEditCustomAndWindowMenus) {
    VornAppMenuController controller(application_, configuration());
    const auto built = menus(controller);
    // Stops the test here if the count is wrong, as the lines below index into the list unchecked.
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(built[0].first, "VornKavo");
    EXPECT_EQ(built[1].first, "Edit");
    EXPECT_EQ(built[2].first, "View");
    EXPECT_EQ(built[3].first, "Window");

    // No Settings without its action; hiding others and showing all have no Linux meaning.
    EXPECT_EQ(labels(built[0].second),
              (std::vector<std::string>{"Send Feedback & Ideas…", "--", "Hide VornKavo", "--", "Quit VornKavo"}));
    EXPECT_EQ(built[0].second[2].accel, "<Control>h");
    EXPECT_EQ(built[0].second[4].accel, "<Control>q");
    EXPECT_EQ(built[0].second[0].accel, "");
    EXPECT_EQ(labels(built[1].second),
              (std::vector<std::string>{"Undo", "Redo", "--", "Cut", "Copy", "Paste", "Select All"}));
    EXPECT_EQ(labels(built[3].second),
              (std::vector<std::string>{"Minimize", "Close Window", "--", "Bring All to Front"}));
    EXPECT_EQ(built[3].second[1].accel, "<Control>w");
    // The accelerator in the menu is only what is displayed. This checks that the application
    // itself has the key bound to the same action.
    EXPECT_EQ(application_->get_accels_for_action(built[0].second[4].action), std::vector<Glib::ustring>{"<Control>q"});

    activate(built[0].second[0]);
    EXPECT_EQ(feedbackRequests_, 1);
    activate(built[0].second[4]);
    EXPECT_EQ(quits_, 1);
}

TEST_F(VornAppMenuControllerTest, SettingsFileItemsAndOverridesAddTheirEntries) {
    auto c = configuration();
    int settingsOpened = 0;
    c.onOpenSettings = [&settingsOpened] { ++settingsOpened; };
    // Having file items is what brings in the File menu. It takes place 1, so Edit moves from 1 to
    // 2 in the checks below.
    c.fileMenuItems = {
        VornMenuElement::item([] { return "New Service"; }, "n", VornKeyModifiers::command, {}, {}, false, [] {})};
    VornEditMenuOverrides overrides;
    // An empty function is enough: that it is set makes the entry appear, between Paste and Select
    // All.
    overrides.duplicate = [] {};
    c.editOverrides = overrides;
    VornAppMenuController controller(application_, std::move(c));
    const auto built = menus(controller);
    ASSERT_EQ(built.size(), 5u);
    EXPECT_EQ(built[1].first, "File");
    EXPECT_EQ(labels(built[0].second), (std::vector<std::string>{"Settings…", "--", "Send Feedback & Ideas…", "--",
                                                                 "Hide VornKavo", "--", "Quit VornKavo"}));
    // GTK spells the key by its name, "comma", not by the character.
    EXPECT_EQ(built[0].second[0].accel, "<Control>comma");
    EXPECT_EQ(labels(built[2].second),
              (std::vector<std::string>{"Undo", "Redo", "--", "Cut", "Copy", "Paste", "Duplicate", "Select All"}));
    EXPECT_EQ(built[2].second[6].accel, "<Control>d");
    activate(built[0].second[0]);
    EXPECT_EQ(settingsOpened, 1);
}

// While the application lets no window open, Settings and feedback are disabled, their keys with them.
TEST_F(VornAppMenuControllerTest, SettingsAndFeedbackFollowWhetherWindowsMayOpen) {
    auto c = configuration();
    int settingsOpened = 0;
    bool windowsMayOpen = false;
    c.onOpenSettings = [&settingsOpened] { ++settingsOpened; };
    c.windowsMayOpen = [&windowsMayOpen] { return windowsMayOpen; };
    VornAppMenuController controller(application_, std::move(c));
    // Reads the menu afresh at each call, so the name is current even after a rebuild. With
    // Settings present the positions are 0 for Settings, 2 for feedback, 4 for hiding and 6 for
    // quitting, the odd ones being marks.
    const auto actionOf = [this, &controller](std::size_t index) {
        const auto& entry = menus(controller)[0].second.at(index);
        return application_->lookup_action(entry.action.substr(entry.action.find('.') + 1));
    };
    for (const std::size_t index : {0u, 2u}) {
        EXPECT_FALSE(actionOf(index)->get_enabled());
        // Activating a disabled action does nothing, which the two zero counts below confirm.
        actionOf(index)->activate();
    }
    EXPECT_EQ(settingsOpened, 0);
    EXPECT_EQ(feedbackRequests_, 0);
    EXPECT_TRUE(actionOf(6)->get_enabled()) << "Quit";

    windowsMayOpen = true;
    // Changing the variable tells the controller nothing; the refresh makes it ask windowsMayOpen
    // again.
    controller.refresh();
    for (const std::size_t index : {0u, 2u}) {
        EXPECT_TRUE(actionOf(index)->get_enabled());
        actionOf(index)->activate();
    }
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(feedbackRequests_, 1);
}

TEST_F(VornAppMenuControllerTest, EveryTitleFollowsTheLanguageAfterARefresh) {
    auto c = configuration();
    c.onOpenSettings = [] {};
    VornAppMenuController controller(application_, std::move(c));
    // The controller gets the language through its callback, so the new value shows once the menu
    // is rebuilt.
    language_ = VornLanguage::tr;
    controller.refresh();
    const auto built = menus(controller);
    EXPECT_EQ(built[1].first, "Düzen");
    EXPECT_EQ(built[3].first, "Pencere");
    EXPECT_EQ(labels(built[0].second),
              (std::vector<std::string>{"Ayarlar…", "--", "Geri Bildirim & Fikir Gönder…", "--",
                                        "VornKavo Uygulamasını Gizle", "--", "VornKavo Uygulamasından Çık"}));
    EXPECT_EQ(labels(built[3].second),
              (std::vector<std::string>{"Küçült", "Pencereyi Kapat", "--", "Tümünü Öne Getir"}));
    // The feedback entry still reaches the application after the rebuild.
    activate(built[0].second[2]);
    EXPECT_EQ(feedbackRequests_, 1);
}

TEST_F(VornAppMenuControllerTest, AMenuOnScreenKeepsOneCurrentPagePerSubmenuAcrossRebuilds) {
    auto c = configuration();
    int build = 1;
    // Holds `build` by reference and makes the label through a function, so each rebuild writes
    // the number of that moment. The submenu below copies this lambda, and the copy still refers
    // to the same `build`.
    const auto entry = [&build] {
        return VornMenuElement::item([&build] { return "Entry " + std::to_string(build); }, "", VornKeyModifiers::none,
                                     {}, {}, false, [] {});
    };
    // Removes the "View" menu that configuration() adds, so that the one with the submenu is the
    // only one of that title.
    c.customMenus.clear();
    c.customMenus.emplace_back(
        std::string("View"),
        std::vector<VornMenuElement>{
            entry(), VornMenuElement::divider(),
            VornMenuElement::submenu([] { return "Language"; }, [entry] { return std::vector{entry()}; })});
    VornAppMenuController controller(application_, std::move(c));
    // As the header's menu button shows it: submenus are pages of one stack, named by their titles.
    Gtk::PopoverMenu popover(controller.mainMenu());
    // The loop variable is the very number the labels read, so it has changed before refresh()
    // runs. Building the controller used 1; the passes here expect "Entry 2" and then "Entry 3".
    // The popover is made only once, so it must follow the changes to the model it was given.
    for (build = 2; build <= 3; ++build) {
        controller.refresh();
        const auto [page, count] = pagesNamed(GTK_WIDGET(popover.gobj()), "Language");
        ASSERT_EQ(count, 1) << "after rebuild " << build;
        std::vector<std::string> texts;
        entryTexts(page, texts);
        // The page's first button carries the submenu's own title, which is why "Language" comes
        // before its single entry.
        EXPECT_EQ(texts, (std::vector<std::string>{"Language", "Entry " + std::to_string(build)}));
    }
}
