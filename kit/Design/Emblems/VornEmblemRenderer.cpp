/*
 * Draws app emblems with cairo on demand and shares the finished images through one process-wide
 * cache. An image request is reduced to a pixel count and then to a text key; a hit returns the
 * stored image, a miss draws a bitmap and stores it. PNG requests use the same drawing path but
 * bypass the cache. The cache's lock covers lookup and insertion, not drawing, so two threads may
 * draw the same emblem at once.
 */
#include "kit/Design/Emblems/VornEmblemRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

#include "kit/Design/Emblems/VornEmblemArtworkMedia.hpp"
#include "kit/Design/Emblems/VornEmblemArtworkProductivity.hpp"
#include "kit/Design/Emblems/VornEmblemArtworkSystem.hpp"

namespace vorn {
namespace {

// The largest bitmap an image request makes, whatever it asks for.
constexpr double largestPixels = 4096;

// A least-recently-used cache of bitmaps, shared by every thread.
class EmblemCache {
public:
    std::optional<VornEmblemImage> find(const std::string& key) {
        std::lock_guard guard(lock_);
        const auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        // Moves the key to the front as most recently used; splicing keeps the iterator held by
        // the entry valid.
        order_.splice(order_.begin(), order_, it->second.second);
        return it->second.first;
    }
    void store(const std::string& key, VornEmblemImage image) {
        std::lock_guard guard(lock_);
        // Two threads can miss on the same key and both draw; the first image stored stays, and
        // the key gets no second list node.
        if (entries_.count(key)) return;
        order_.push_front(key);
        entries_.emplace(key, std::pair{std::move(image), order_.begin()});
        if (entries_.size() > VornEmblemRenderer::cacheLimit) {
            // The map entry goes first, because the key text lives in the list node that pop_back
            // destroys.
            entries_.erase(order_.back());
            order_.pop_back();
        }
    }

private:
    std::mutex lock_;
    std::list<std::string> order_;
    std::unordered_map<std::string, std::pair<VornEmblemImage, std::list<std::string>::iterator>> entries_;
};

EmblemCache& cache() {
    static EmblemCache instance;
    return instance;
}

}  // namespace

bool VornEmblemRenderer::drawFlatEmblem(VornAppIdentity app, const Cairo::RefPtr<Cairo::Context>& cr,
                                        const VornEmblemTone& tone) {
    VornFlatCanvas canvas(cr, tone);
    // The first set that returns true ends the search, so the later ones are not asked.
    return VornEmblemArtworkProductivity::draw(app, canvas) || VornEmblemArtworkMedia::draw(app, canvas) ||
           VornEmblemArtworkSystem::draw(app, canvas);
}

Cairo::RefPtr<Cairo::ImageSurface> VornEmblemRenderer::makeBitmap(VornAppIdentity app, int pixels) {
    auto bitmap = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, pixels, pixels);
    auto cr = Cairo::Context::create(bitmap);
    // A layer of its own, so knockouts clear the emblem's shapes and nothing beneath it.
    cr->push_group();
    // For 64 pixels s is about 0.939, so the 60 units from 20 to 80 cover 56.32 pixels, from 3.84
    // to 60.16. The transforms below put design point (50, 50) at the bitmap's centre.
    const double px = pixels, s = px * 0.88 / 60;
    cr->translate(px / 2, px / 2);
    cr->scale(s, s);
    cr->translate(-50, -50);
    drawFlatEmblem(app, cr, VornEmblemTone::whiteGlass());
    cr->pop_group_to_source();
    cr->paint();
    bitmap->flush();
    return bitmap;
}

int VornEmblemRenderer::pixelSizeFor(double pointSize, double scale) {
    const double points = std::isnan(pointSize) ? 10 : std::max(pointSize, 10.0);
    const double factor = scale < 3 ? std::max(scale, 1.0) : 3;
    // The cap comes before the cast, so a huge or infinite size cannot overflow int. 24 points at
    // scale 2 give 48; 10 points at scale 1 give 10, raised to 16.
    const double pixels = std::min(std::round(points * factor), largestPixels);
    return std::max(static_cast<int>(pixels), 16);
}

std::string VornEmblemRenderer::cacheKey(VornAppIdentity app, int pixels, bool asTemplate) {
    return std::string(rawValue(app)) + "_" + std::to_string(pixels) + "_" + (asTemplate ? "tpl" : "glass");
}

VornEmblemImage VornEmblemRenderer::image(VornAppIdentity app, double pointSize, double scale, bool asTemplate) {
    const int pixels = pixelSizeFor(pointSize, scale);
    const auto key = cacheKey(app, pixels, asTemplate);
    if (auto cached = cache().find(key)) return *cached;
    VornEmblemImage made{makeBitmap(app, pixels), std::isnan(pointSize) ? 10 : std::max(pointSize, 10.0), asTemplate};
    cache().store(key, made);
    return made;
}

std::string VornEmblemRenderer::pngData(VornAppIdentity app, int pixelSize) {
    if (pixelSize < 1) return {};
    std::string png;
    makeBitmap(app, pixelSize)->write_to_png_stream([&png](const unsigned char* data, unsigned int length) {
        // Cairo delivers the PNG in pieces, so each one is appended.
        png.append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    });
    return png;
}

}  // namespace vorn
