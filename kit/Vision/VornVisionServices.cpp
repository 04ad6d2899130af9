/*
 * Recognises text, computes a picture's feature print and finds the shift between two pictures.
 * All three first turn their Cairo surfaces into grey images. Text recognition then settles the
 * Tesseract languages once and goes through runPasses, which calls recognize at the asked level
 * and, if an accurate pass fails, once more at the fast level. The feature print is plain
 * arithmetic on the grey levels, and the shift comes from OpenCV. Failures travel back as values
 * carrying a shared domain and a code.
 */
#include "kit/Vision/VornVisionServices.hpp"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <omp.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "kit/Utilities/UnicodeText.hpp"
#include "kit/Vision/VornGrayImage.hpp"

namespace vorn {
namespace {

VornVisionError failure(int code, std::string message) {
    return {VornVisionServices::errorDomain, code, std::move(message)};
}

// Where Tesseract's language data lies: $TESSDATA_PREFIX, else Debian's folders.
std::filesystem::path tessdataDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) return prefix;
    for (const char* dir : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"})
        if (std::filesystem::exists(dir)) return dir;
    // An empty path makes recognize pass null to Init, which leaves the search to Tesseract.
    return {};
}

// "eng+tur" of the asked languages that have data; English when none has.
std::string languageList(const std::vector<std::string>& codes) {
    const auto dir = tessdataDirectory();
    std::string list;
    for (const auto& code : codes) {
        const auto name = VornVisionServices::tesseractLanguage(code);
        // Languages without an installed data file are left out here, since asking Tesseract only
        // for missing ones would make Init fail.
        if (name.empty() || !std::filesystem::exists(dir / (name + ".traineddata"))) continue;
        // Several codes can map to one name, and it is listed once: "en" and "en-US" together give
        // just "eng".
        if (list.find(name) == std::string::npos) list += (list.empty() ? "" : "+") + name;
    }
    return list.empty() ? "eng" : list;
}

tl::expected<std::vector<VornOCRLine>, VornVisionError> recognize(const VornGrayImage& image,
                                                                  const std::string& languages, bool accurate) {
    // Tesseract's worker threads spin while they wait; on a busy machine a fixed team of them
    // slows recognition a hundredfold, so the team follows the load.
    omp_set_dynamic(1);
    // The engine is local to the call, so a retry starts with a fresh one.
    tesseract::TessBaseAPI api;
    const auto dir = tessdataDirectory();
    if (api.Init(dir.empty() ? nullptr : dir.c_str(), languages.c_str(),
                 accurate ? tesseract::OEM_LSTM_ONLY : tesseract::OEM_DEFAULT) != 0)
        return tl::unexpected(failure(3, "Could not start text recognition for " + languages + "."));
    api.SetPageSegMode(tesseract::PSM_AUTO);
    // One byte per pixel and a line length equal to the width: this relies on the grey image
    // having no padding between rows.
    api.SetImage(image.pixels.data(), image.width, image.height, 1, image.width);
    // The grey image carries no resolution of its own, so one is stated, after SetImage because it
    // applies to the image that was set.
    api.SetSourceResolution(300);
    if (api.Recognize(nullptr) != 0) return tl::unexpected(failure(4, "Text recognition failed."));
    std::vector<VornOCRLine> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            // Tesseract hands over a new[] array that the caller must free; trimmed points into
            // it, so the text is copied before the array goes.
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            const auto trimmed = text ? UnicodeText::trimmed(text.get()) : std::string_view();
            // In a do-while loop, continue still runs the condition, so the iterator moves on to
            // the next line.
            if (trimmed.empty()) continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            const double w = image.width, h = image.height;
            // Tesseract counts pixels from the top, the result from the bottom in fractions. In an
            // image 1000 high, a line from top 100 to bottom 150 gets y = (1000 - 150) / 1000 =
            // 0.85 and height 0.05. Confidence goes from percent to 0...1.
            lines.push_back({std::string(trimmed),
                             {left / w, (h - bottom) / h, (right - left) / w, (bottom - top) / h},
                             it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f});
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.End();
    return lines;
}

// Copies the top left width by height pixels into the float form phaseCorrelate takes. The size
// must lie within the image, as at() checks no bounds.
cv::Mat floatMat(const VornGrayImage& image, int width, int height) {
    cv::Mat mat(height, width, CV_32F);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mat.at<float>(y, x) = image.at(x, y);
    return mat;
}

}  // namespace

std::string VornVisionServices::tesseractLanguage(const std::string& code) {
    static const std::unordered_map<std::string, std::string> names{
        {"ar", "ara"},          {"az", "aze"},        {"bg", "bul"},        {"ca", "cat"}, {"cs", "ces"},
        {"da", "dan"},          {"de", "deu"},        {"el", "ell"},        {"en", "eng"}, {"es", "spa"},
        {"fa", "fas"},          {"fi", "fin"},        {"fr", "fra"},        {"he", "heb"}, {"hi", "hin"},
        {"hr", "hrv"},          {"hu", "hun"},        {"id", "ind"},        {"it", "ita"}, {"ja", "jpn"},
        {"ko", "kor"},          {"ms", "msa"},        {"nb", "nor"},        {"nl", "nld"}, {"pl", "pol"},
        {"pt", "por"},          {"ro", "ron"},        {"ru", "rus"},        {"sk", "slk"}, {"sv", "swe"},
        {"th", "tha"},          {"tr", "tur"},        {"uk", "ukr"},        {"vi", "vie"}, {"zh-hans", "chi_sim"},
        {"zh-hant", "chi_tra"}, {"zh-cn", "chi_sim"}, {"zh-tw", "chi_tra"},
    };
    auto key = UnicodeText::lowercased(code);
    std::replace(key.begin(), key.end(), '_', '-');
    // The full code is tried before its first part, so "zh_TW" finds "zh-tw" and becomes
    // "chi_tra", while "de-AT" has no entry of its own and falls back to "de".
    if (auto it = names.find(key); it != names.end()) return it->second;
    if (auto it = names.find(key.substr(0, key.find('-'))); it != names.end()) return it->second;
    // Tesseract's own names pass as they are.
    for (const auto& [iso, name] : names)
        if (key == name) return name;
    return {};
}

tl::expected<VornOCRResult, VornVisionError> VornVisionServices::runPasses(bool accurate, const RecognitionPass& pass) {
    // Tesseract runs on the processor alone, so the other platform's processor-only retry of the
    // same level would repeat the first pass: the fast pass is the one retry.
    auto lines = pass(accurate);
    // Only a failed pass is retried; one that finds no lines is a success. If both fail, the
    // caller gets the second error.
    if (!lines && accurate) lines = pass(false);
    if (!lines) return tl::unexpected(lines.error());
    return VornOCRResult{std::move(*lines)};
}

tl::expected<VornOCRResult, VornVisionError> VornVisionServices::recognizeText(
    const Cairo::RefPtr<Cairo::ImageSurface>& image, const std::vector<std::string>& languages, bool accurate) {
    const auto gray = VornGrayImage::from(image);
    // An image without pixels has no text, which is a result here, whereas the two functions below
    // report it as an error.
    if (gray.empty()) return VornOCRResult{};
    const auto list = languageList(languages);
    return runPasses(accurate, [&](bool level) { return recognize(gray, list, level); });
}

tl::expected<VornFeaturePrint, VornVisionError> VornVisionServices::featurePrint(
    const Cairo::RefPtr<Cairo::ImageSurface>& image) {
    const auto gray = VornGrayImage::from(image);
    if (gray.empty()) return tl::unexpected(failure(1, "Could not compute image feature print."));
    constexpr int n = VornFeaturePrint::gridSize;
    std::vector<double> cells(n * n, 0), counts(n * n, 0);
    for (int y = 0; y < gray.height; ++y)
        for (int x = 0; x < gray.width; ++x) {
            // Integer division spreads the pixels over the grid: in a 640 x 480 image, pixel (100,
            // 60) falls in row 60 * 16 / 480 = 2 and column 100 * 16 / 640 = 2, so in cell 34.
            const int cell = (y * n / gray.height) * n + x * n / gray.width;
            cells[cell] += gray.at(x, y);
            counts[cell] += 1;
        }
    double mean = 0;
    // Replaces each sum by its cell's average while adding up the averages. An image narrower or
    // lower than 16 pixels leaves some cells without pixels, and these stay 0.
    for (int i = 0; i < n * n; ++i) mean += cells[i] = counts[i] > 0 ? cells[i] / counts[i] : 0;
    mean /= n * n;
    double norm = 0;
    for (auto& c : cells) {
        c -= mean;
        norm += c * c;
    }
    norm = std::sqrt(norm);
    VornFeaturePrint print;
    // An evenly coloured image can leave nothing once the mean is gone; its print is then all
    // zeros instead of a division by zero.
    for (double c : cells) print.values.push_back(static_cast<float>(norm > 0 ? c / norm : 0));
    return print;
}

tl::expected<std::pair<double, double>, VornVisionError> VornVisionServices::translationalOffset(
    const Cairo::RefPtr<Cairo::ImageSurface>& from, const Cairo::RefPtr<Cairo::ImageSurface>& to) {
    const auto a = VornGrayImage::from(from), b = VornGrayImage::from(to);
    if (a.empty() || b.empty()) return tl::unexpected(failure(2, "Could not align images without pixels."));
    // Phase correlation needs two inputs of equal size, so only the top left area common to both
    // is compared.
    const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
    cv::Mat window;
    // The window fades the picture out towards its borders, which would otherwise act as sharp
    // edges in the Fourier transform and disturb the match.
    cv::createHanningWindow(window, cv::Size(width, height), CV_32F);
    const auto shift = cv::phaseCorrelate(floatMat(a, width, height), floatMat(b, width, height), window);
    return std::pair{shift.x, shift.y};
}

}  // namespace vorn
