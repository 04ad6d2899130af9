#pragma once

#include <cairomm/surface.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "kit/Vision/VornFeaturePrint.hpp"
#include "kit/Vision/VornOCRResult.hpp"

namespace vorn {

// Text recognition (Tesseract), the feature print of an image, and the shift that aligns one image
// onto another (phase correlation). Synchronous, stateless, callable from any thread.
class VornVisionServices {
public:
    static constexpr const char* errorDomain = "VornVisionServices";

    // The lines of text in the image. `languages` are language codes ("en", "tr-TR", or Tesseract's
    // own "eng"); those without installed data are left out, and none left means English. An
    // accurate pass runs the neural engine; when it fails, a fast pass with the engine's default
    // follows, and only the last failure is reported. Nothing recognised is a result with no lines.
    static tl::expected<VornOCRResult, VornVisionError> recognizeText(const Cairo::RefPtr<Cairo::ImageSurface>& image,
                                                                      const std::vector<std::string>& languages,
                                                                      bool accurate);

    // Code 1, "Could not compute image feature print.", for an image without pixels.
    static tl::expected<VornFeaturePrint, VornVisionError> featurePrint(
        const Cairo::RefPtr<Cairo::ImageSurface>& image);

    // Where the content of `to` lies relative to `from`, in pixels, x right and y down: (10, 0) when
    // `to` shows `from` moved ten pixels right. Images of different sizes are compared over their
    // common top-left part; an image without pixels is an error (code 2).
    static tl::expected<std::pair<double, double>, VornVisionError> translationalOffset(
        const Cairo::RefPtr<Cairo::ImageSurface>& from, const Cairo::RefPtr<Cairo::ImageSurface>& to);

    // The recognition passes in order, the accurate one first when asked, each retried by the next
    // on failure; `pass` runs one recognition at the given accuracy.
    using RecognitionPass = std::function<tl::expected<std::vector<VornOCRLine>, VornVisionError>(bool accurate)>;
    static tl::expected<VornOCRResult, VornVisionError> runPasses(bool accurate, const RecognitionPass& pass);

    // Tesseract's name for a language code, "" when there is none.
    static std::string tesseractLanguage(const std::string& code);
};

}  // namespace vorn
