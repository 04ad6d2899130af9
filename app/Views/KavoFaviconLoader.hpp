#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdkmm/texture.h>
#include <sigc++/signal.h>

namespace vorn {

// Finds a site's icon for a service logo: the process-wide memory cache, then the disk cache in
// the store's `favicons/` folder, then two fixed addresses on the site (host and port) fetched on a
// background worker. A site has one search at a time: a loader that asks while it runs waits for
// its result. Main thread only; results come back through the main loop.
class KavoFaviconLoader : public std::enable_shared_from_this<KavoFaviconLoader> {
public:
    static std::shared_ptr<KavoFaviconLoader> create();

    // The folder of the disk cache; set once at start-up (tests point it at a temporary folder).
    static void setCacheDirectory(std::filesystem::path directory);
    static const std::filesystem::path& cacheDirectory();

    // Starts or skips the search for the icon of the address's site; never fails.
    void loadIfNeeded(const std::string& urlString);

    const Glib::RefPtr<Gdk::Texture>& image() const { return image_; }
    // Searches started and not yet finished or dropped, across all loaders.
    static int searchesInFlight();
    sigc::signal<void()>& signalImageChanged() { return imageChanged_; }

private:
    KavoFaviconLoader() = default;
    // Hands the search's icon, none when it found nothing, to the loaders still showing the site.
    static void searchEnded(const std::string& site, const Glib::RefPtr<Gdk::Texture>& image);
    void publish(const Glib::RefPtr<Gdk::Texture>& image);

    Glib::RefPtr<Gdk::Texture> image_;
    std::optional<std::string> loadedSite_;
    sigc::signal<void()> imageChanged_;
};

}  // namespace vorn
