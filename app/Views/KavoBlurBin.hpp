#pragma once

#include <gtkmm/widget.h>

namespace vorn {

// Holds one child and blurs it by a radius that eases to its target over 0.18 seconds.
class KavoBlurBin : public Gtk::Widget {
public:
    explicit KavoBlurBin(Gtk::Widget& child);
    ~KavoBlurBin() override;

    void setBlurred(bool blurred, double radius);
    double currentRadius() const { return radius_; }
    bool isEasing() const { return tickID_ != 0; }
    // Emitted when the radius has reached its target.
    sigc::signal<void()>& signalSettled() { return settled_; }

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    bool tick(const Glib::RefPtr<Gdk::FrameClock>& clock);

    Gtk::Widget& child_;
    double radius_ = 0;
    double from_ = 0;
    double target_ = 0;
    gint64 startTime_ = 0;
    guint tickID_ = 0;
    sigc::signal<void()> settled_;
};

}  // namespace vorn
