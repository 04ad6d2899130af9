// The toolkit's own cost of what a notification shows, for page-events.py to print beside the
// application's: a bare GTK 4 window of the application's size with a plain list in a column as wide
// as its drawer, given a new card on top and a new unread count per event, cards built the plain way
// (boxes, labels, an image and buttons styled by one style sheet). None of the application's code.
// The floor is the same as the application's: one label given another text, drawn. Beside it, a frame
// that only draws: the count given another colour, not laid out. Both are measured first in the window
// before any card, then once the list holds its cards.
// Output: "<kind> <microseconds per event> <main-loop turns per event>" for "empty-floor",
// "empty-redraw", "card", "floor" and "redraw", in that order.
// usage: bench_bare_feed_host   (needs a display)
#include <gtkmm.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EventRounds.hpp"

namespace {

using namespace vorn::bench;

// The application's window on the benchmark's 1600x1000 screen, and its drawer's width.
constexpr int windowWidth = 1360;
constexpr int windowHeight = 860;
constexpr int columnWidth = 292;
// As many cards as the application keeps at the top of its list before cutting it back.
constexpr int cardsKept = 48;
constexpr guint settleMilliseconds = 3000;

constexpr const char* styleSheet = R"(
window { background-color: #15181d; color: #f2f4f7; }
.column { background-color: rgba(0, 0, 0, 0.16); }
.column-title { font-size: 13.5px; font-weight: 700; }
.pill { font-size: 10.5px; font-weight: 700; color: black; padding: 1.5px 6px; border-radius: 999px;
        background-color: #22c3d6; }
.pill.lit { background-color: #f5a524; }
.card { background-color: rgba(255, 255, 255, 0.08); border: 1px solid rgba(34, 195, 214, 0.45);
        border-radius: 10px; padding: 10px; }
.card-open { padding: 0; border: none; background: none; box-shadow: none; min-height: 0; }
.logo { border-radius: 4px; }
.name { font-size: 11px; font-weight: 600; color: #22c3d6; }
.time { font-size: 10px; color: rgba(255, 255, 255, 0.45); }
.dot { min-width: 7px; min-height: 7px; border-radius: 4px; background-color: #22c3d6; }
.title { font-size: 12.5px; font-weight: 700; }
.body { font-size: 11.5px; color: rgba(255, 255, 255, 0.7); }
.draft { font-size: 10.5px; font-weight: 600; color: #22c3d6; padding: 3px 9px; min-height: 0;
         border-radius: 999px; border: none; box-shadow: none; background-color: rgba(34, 195, 214, 0.14); }
)";

Gtk::Label* styledLabel(const std::string& text, const char* styleClass) {
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    label->add_css_class(styleClass);
    label->set_xalign(0);
    return label;
}

// A square of the service's colour, as a service's logo image.
Glib::RefPtr<Gdk::Texture> logoTexture() {
    constexpr int side = 30;
    std::vector<guint8> pixels(side * side * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0x22;
        pixels[i + 1] = 0xc3;
        pixels[i + 2] = 0xd6;
        pixels[i + 3] = 0xff;
    }
    auto bytes = Glib::Bytes::create(pixels.data(), pixels.size());
    return Glib::wrap(GDK_TEXTURE(gdk_memory_texture_new(side, side, GDK_MEMORY_R8G8B8A8, bytes->gobj(), side * 4)));
}

Gtk::Widget* card(int number, const Glib::RefPtr<Gdk::Texture>& logo) {
    auto* firstLine = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 6);
    auto* image = Gtk::make_managed<Gtk::Image>(logo);
    image->set_pixel_size(15);
    image->add_css_class("logo");
    firstLine->append(*image);
    auto* name = styledLabel("Service " + std::to_string(number % 7 + 1), "name");
    name->set_hexpand(true);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    firstLine->append(*name);
    firstLine->append(*styledLabel("now", "time"));
    auto* dot = Gtk::make_managed<Gtk::Box>();
    dot->add_css_class("dot");
    dot->set_valign(Gtk::Align::CENTER);
    firstLine->append(*dot);

    auto* summary = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 5);
    summary->append(*firstLine);
    auto* title = styledLabel("Person " + std::to_string(number), "title");
    title->set_ellipsize(Pango::EllipsizeMode::END);
    summary->append(*title);
    auto* body = styledLabel("Message " + std::to_string(number) + ": see you at lunch", "body");
    body->set_wrap(true);
    body->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    body->set_lines(3);
    body->set_ellipsize(Pango::EllipsizeMode::END);
    body->set_max_width_chars(1);
    summary->append(*body);

    auto* open = Gtk::make_managed<Gtk::Button>();
    open->add_css_class("card-open");
    open->set_child(*summary);
    auto* draftContent = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    auto* sparkle = Gtk::make_managed<Gtk::Image>();
    sparkle->set_from_icon_name("starred-symbolic");
    sparkle->set_pixel_size(10);
    draftContent->append(*sparkle);
    draftContent->append(*Gtk::make_managed<Gtk::Label>("Draft with AI"));
    auto* draft = Gtk::make_managed<Gtk::Button>();
    draft->add_css_class("draft");
    draft->set_child(*draftContent);
    draft->set_halign(Gtk::Align::END);

    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 6);
    box->add_css_class("card");
    box->append(*open);
    box->append(*draft);
    return box;
}

class BareFeedWindow : public Gtk::Window {
public:
    BareFeedWindow() : logo_(logoTexture()) {
        set_default_size(windowWidth, windowHeight);
        auto* main = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 0);
        brand_.set_valign(Gtk::Align::START);
        brand_.set_margin(12);
        auto* content = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
        content->set_hexpand(true);
        content->append(brand_);
        main->append(*content);

        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
        column->add_css_class("column");
        column->set_size_request(columnWidth, -1);
        auto* header = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        header->set_margin(10);
        header->append(*styledLabel("Unified Feed", "column-title"));
        count_.add_css_class("pill");
        header->append(count_);
        column->append(*header);
        list_.set_margin(10);
        auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        scroller->set_vexpand(true);
        scroller->set_child(list_);
        column->append(*scroller);
        main->append(*column);
        set_child(*main);
    }

    void addCard() {
        list_.prepend(*card(++cards_, logo_));
        if (cards_ > cardsKept) list_.remove(*list_.get_last_child());
        count_.set_text(std::to_string(cards_));
    }

    void changeFloor() { brand_.set_text(++floorChanges_ % 2 ? "VornKava" : "VornKavo"); }

    void changeCountColour() {
        if (count_.has_css_class("lit"))
            count_.remove_css_class("lit");
        else
            count_.add_css_class("lit");
    }

private:
    Glib::RefPtr<Gdk::Texture> logo_;
    Gtk::Label brand_{"VornKavo"};
    Gtk::Label count_;
    Gtk::Box list_{Gtk::Orientation::VERTICAL, 8};
    int cards_ = 0;
    int floorChanges_ = 0;
};

class BareFeedDriver {
public:
    explicit BareFeedDriver(BareFeedWindow& window) : window_(window) {}

    void start() {
        g_timeout_add_once(
            settleMilliseconds, [](gpointer self) { static_cast<BareFeedDriver*>(self)->measure(0); }, this);
    }

private:
    void measure(std::size_t kind) {
        const std::vector<std::pair<const char*, std::function<void()>>> kinds{
            {"empty-floor", [this] { window_.changeFloor(); }},
            {"empty-redraw", [this] { window_.changeCountColour(); }},
            {"card", [this] { window_.addCard(); }},
            {"floor", [this] { window_.changeFloor(); }},
            {"redraw", [this] { window_.changeCountColour(); }}};
        if (kind == kinds.size()) {
            window_.destroy();
            return;
        }
        const char* name = kinds[kind].first;
        rounds_ = std::make_unique<EventRounds>(
            counter_, kinds[kind].second, [this, name, kind](const EventRounds::Result& result) {
                std::printf("%s %.1f %.2f\n", name, result.microsecondsPerEvent, result.turnsPerEvent);
                std::fflush(stdout);
                measure(kind + 1);
            });
        rounds_->start();
    }

    BareFeedWindow& window_;
    MainLoopTurnCounter counter_;
    std::unique_ptr<EventRounds> rounds_;
};

}  // namespace

int main(int argc, char** argv) {
    auto application =
        Gtk::Application::create("com.quillmere.vornkavo.bench.barefeed", Gio::Application::Flags::NON_UNIQUE);
    std::unique_ptr<BareFeedWindow> window;
    std::unique_ptr<BareFeedDriver> driver;
    application->signal_activate().connect([&] {
        auto css = Gtk::CssProvider::create();
        css->load_from_data(styleSheet);
        Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), css,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        window = std::make_unique<BareFeedWindow>();
        application->add_window(*window);
        window->present();
        driver = std::make_unique<BareFeedDriver>(*window);
        driver->start();
    });
    return application->run(argc, argv);
}
