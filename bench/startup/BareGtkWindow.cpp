// The baseline of the start-up benchmark: a bare GTK 4 window, timed to its first frame the same
// way as the application (prints "first-frame <wall-clock microseconds>" and exits).
#include <gtkmm.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    auto application =
        Gtk::Application::create("com.quillmere.vornkavo.bench.bare", Gio::Application::Flags::NON_UNIQUE);
    std::unique_ptr<Gtk::Window> window;
    application->signal_activate().connect([&] {
        window = std::make_unique<Gtk::Window>();
        window->set_default_size(1296, 770);
        window->set_child(*Gtk::make_managed<Gtk::Label>("Bare GTK 4 window"));
        application->add_window(*window);
        window->add_tick_callback([](const Glib::RefPtr<Gdk::FrameClock>&) {
            std::printf("first-frame %lld\n", static_cast<long long>(g_get_real_time()));
            std::fflush(stdout);
            std::_Exit(0);
            return false;
        });
        window->present();
    });
    return application->run(argc, argv);
}
