/*
 * Sends feedback to the maker's site in two ways: as a prefilled web address for the browser, or
 * as a multipart form posted directly. Both start from the same resolved base address and share
 * the app slug and the system description. A direct post checks the note, builds the body,
 * performs the exchange and turns the answer into a receipt or an error. Nothing is kept between
 * calls; everything needed comes in as arguments.
 */
#include "kit/Cloud/VornFeedbackService.hpp"

#include "kit/Localization/VornText.hpp"
#include "kit/System/HttpExchange.hpp"
#include "kit/System/VornConfiguredAddress.hpp"
#include "kit/System/VornDefaultBrowser.hpp"
#include "kit/System/VornURLQuery.hpp"
#include "kit/Utilities/BoundedJson.hpp"
#include "kit/Utilities/UnicodeText.hpp"

#include <sys/utsname.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace vorn {
namespace {

constexpr std::chrono::seconds submitTimeout{25};
constexpr std::string_view defaultReference = "VORN-FB-OK";

std::string trimmed(std::string_view text) { return std::string(UnicodeText::trimmed(text)); }

// A reply address needs an "@", a "." and more than four characters; nothing stricter.
bool looksLikeEmail(std::string_view email) {
    return email.find('@') != std::string_view::npos && email.find('.') != std::string_view::npos &&
           UnicodeText::graphemeCount(email) > 4;
}

// The kernel's version as major.minor.patch, from a release such as "6.1.0-18-amd64".
std::string kernelVersion(std::string_view release) {
    // Parts that are missing or unreadable stay 0, so the result has three numbers even for a
    // release such as "6.8-rc1", which gives "6.8.0".
    std::array<int, 3> parts{};
    const char* at = release.data();
    const char* end = release.data() + release.size();
    for (std::size_t i = 0; i < parts.size() && at < end; ++i) {
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        // The number just read is already stored when the loop stops here. In "6.1.0-18-amd64" the
        // 0 is followed by "-", which ends the reading with 6, 1 and 0 in place.
        if (error != std::errc() || next == end || *next != '.') break;
        at = next + 1;
    }
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

// The file name without the characters that would break its header line.
std::string headerSafeFilename(std::string name) {
    // A quote would close the quoted file name early, and a line break would end the header line:
    // `a"b.png` becomes `ab.png`.
    for (const char c : {'"', '\r', '\n'}) name.erase(std::remove(name.begin(), name.end(), c), name.end());
    return name;
}

VornFeedbackReceipt receiptOf(const HttpResponse& response, int screenshotsSent, VornLanguage language) {
    // The site has already accepted the note by now, so a body that is no JSON object still yields
    // a receipt. Each default is replaced on its own, and only by a value of the expected type.
    VornFeedbackReceipt receipt{std::string(defaultReference), screenshotsSent,
                                vornText("Thank you! Your feedback has been received.",
                                         "Teşekkürler! Geri bildiriminiz bize ulaştı.", language)};
    const auto json = BoundedJson::parse(response.body);
    if (!json || !json->is_object()) return receipt;
    if (const auto it = json->find("reference_code"); it != json->end() && it->is_string())
        receipt.referenceCode = it->get<std::string>();
    if (const auto it = json->find("attachments_count"); it != json->end() && it->is_number_integer())
        receipt.attachmentsCount = it->get<int>();
    if (const auto it = json->find("message"); it != json->end() && it->is_string())
        receipt.message = it->get<std::string>();
    return receipt;
}

// Prefers the site's message; without a usable one the user sees the status, such as "HTTP 503".
VornFeedbackError rejection(const HttpResponse& response) {
    const auto json = BoundedJson::parse(response.body);
    if (json && json->is_object()) {
        const auto it = json->find("message");
        if (it != json->end() && it->is_string() && !it->get<std::string>().empty())
            return VornFeedbackError::serverRejected(it->get<std::string>());
    }
    return VornFeedbackError::serverRejected("HTTP " + std::to_string(response.status));
}

}  // namespace

std::string VornFeedbackService::resolvedBaseURL(const std::optional<std::string>& override) {
    return VornConfiguredAddress::resolve(override, baseURLEnvironmentVariable, baseURLDefaultsKey)
        .value_or(std::string(defaultBaseURL));
}

std::string VornFeedbackService::normalizedAppSlug(std::string_view appName) {
    const auto lower = UnicodeText::lowercased(appName);
    std::string slug;
    // Walks the text by code point, not by byte, so letters of several bytes are kept whole. "Ink
    // Pad 2!" becomes "inkpad2"; a name of punctuation alone gives an empty slug.
    for (std::int32_t at = 0, length = static_cast<std::int32_t>(lower.size()); at < length;) {
        const std::int32_t start = at;
        UChar32 c;
        U8_NEXT(lower.data(), at, length, c);
        // U8_NEXT moves `at` past the character and sets `c` below zero for malformed UTF-8, which
        // is dropped here. The range from `start` to `at` holds exactly the bytes of this
        // character.
        if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0)
            slug.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
    }
    return slug;
}

std::string VornFeedbackService::currentOSDescription() {
    utsname system{};
    if (::uname(&system) != 0) return "Linux";
    return "Linux " + kernelVersion(system.release) + " (" + system.machine + ")";
}

std::optional<std::string> VornFeedbackService::webFeedbackURL(std::string_view appName, const VornAppVersion& version,
                                                               VornFeedbackKind kind, VornLanguage language,
                                                               const std::optional<std::string>& baseURL) {
    // The Turkish page has a translated path; the other languages share "/feedback" under their
    // own prefix.
    const auto path = language == VornLanguage::tr ? std::string("/tr/geri-bildirim")
                                                   : "/" + std::string(language.rawValue()) + "/feedback";
    const auto page = resolvedBaseURL(baseURL) + path;
    // The base address may come from an override or the environment, so the finished page address
    // is tested before the query is added.
    if (!HttpExchange::isWebURL(page)) return std::nullopt;
    VornURLQuery::Items items{
        {"type", std::string(kind.rawValue())}, {"source", "desktop_app"}, {"os", currentOSDescription()}};
    // An empty slug or version is left out of the query instead of being sent as a blank item.
    if (auto slug = normalizedAppSlug(appName); !slug.empty()) items.emplace_back("app", std::move(slug));
    if (!version.shortVersion.empty()) items.emplace_back("version", version.shortVersion);
    return VornURLQuery::withItems(page, items);
}

void VornFeedbackService::openInBrowser(std::string_view appName, const VornAppVersion& version, VornFeedbackKind kind,
                                        VornLanguage language, const std::optional<std::string>& baseURL,
                                        const VornDefaultBrowser::Opener& openURL) {
    if (const auto url = webFeedbackURL(appName, version, kind, language, baseURL)) openURL(*url);
}

tl::expected<VornFeedbackReceipt, VornFeedbackError> VornFeedbackService::submit(const Note& note,
                                                                                 const Cancellation* cancellation) {
    // The checks run in a fixed order and the first failure is returned, so a note with both a bad
    // email and a short message reports the email. The trimmed values are the ones checked and
    // sent.
    const auto& form = note.form;
    const auto email = trimmed(form.email);
    if (!looksLikeEmail(email)) return tl::unexpected(VornFeedbackError::of(VornFeedbackError::Kind::invalidEmail));
    const auto message = trimmed(form.message);
    // Length is counted in graphemes after trimming: "  too short  " leaves nine and is refused.
    if (UnicodeText::graphemeCount(message) < 10)
        return tl::unexpected(VornFeedbackError::of(VornFeedbackError::Kind::messageTooShort));
    if (form.screenshots.size() > static_cast<std::size_t>(maxScreenshots))
        return tl::unexpected(VornFeedbackError::tooManyScreenshots(maxScreenshots));
    for (const auto& screenshot : form.screenshots)
        if (screenshot.data.size() > maxScreenshotBytes)
            return tl::unexpected(VornFeedbackError::screenshotTooLarge(maxScreenshotBytes / (1024 * 1024)));
    const auto endpoint = resolvedBaseURL(note.baseURL) + "/api/v1/feedback";
    if (!HttpExchange::isWebURL(endpoint))
        return tl::unexpected(VornFeedbackError::of(VornFeedbackError::Kind::invalidEndpoint));

    // The boundary must not occur inside a field or an image, where it would end the part early; a
    // random UUID for each note makes that practically impossible.
    const auto boundary = "VornFeedback-" + VornUUID::random().toString();
    auto subject = trimmed(form.subject);
    // A subject of fewer than three characters is replaced by one made of the app's name and the
    // kind's title.
    if (UnicodeText::graphemeCount(subject) < 3) subject = note.appName + " — " + form.kind.title(note.language);
    // An idea for a new app is not about the running one, so its slug is the fixed "new_app",
    // though program_name still tells where the note was written. Fields left empty here are
    // dropped by buildMultipartBody.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"type", std::string(form.kind.rawValue())},
        {"program_slug", form.kind == VornFeedbackKind::newApp ? "new_app" : normalizedAppSlug(note.appName)},
        {"program_name", note.appName},
        {"email", email},
        {"sender_name", trimmed(form.senderName)},
        {"subject", subject},
        {"message", message},
        {"app_version", note.version.shortVersion},
        {"os_info", currentOSDescription()},
        {"locale", std::string(note.language.rawValue())},
        {"source", "desktop_app"},
    };
    HttpRequest request;
    request.url = endpoint;
    request.method = "POST";
    request.timeout = submitTimeout;
    // The header must name the same boundary that the body is built with, or the site cannot split
    // the parts.
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary},
                       {"Accept", "application/json"},
                       {"User-Agent", "Quillmere/" + note.appName + " VornKit"}};
    request.body = buildMultipartBody(boundary, fields, form.screenshots);

    const auto response = HttpExchange::perform(request, cancellation);
    if (!response)
        return tl::unexpected(VornFeedbackError::networkFailure(response.error().localizedDescription(note.language)));
    // Status 0 is no HTTP answer, so it is reported as a network failure before the success test
    // could take it for a rejection.
    if (response->status == 0) return tl::unexpected(VornFeedbackError::networkFailure("Invalid HTTP response"));
    if (!response->isSuccess()) return tl::unexpected(rejection(*response));
    // The number of images sent stands in when the answer does not state attachments_count.
    return receiptOf(*response, static_cast<int>(form.screenshots.size()), note.language);
}

std::string VornFeedbackService::buildMultipartBody(std::string_view boundary,
                                                    const std::vector<std::pair<std::string, std::string>>& fields,
                                                    const std::vector<VornFeedbackScreenshot>& screenshots) {
    // Every part opens with this line. The blank line after a part's headers and the line break
    // after its content are required by the multipart format.
    const std::string separator = "--" + std::string(boundary) + "\r\n";
    std::string body;
    for (const auto& [name, value] : fields) {
        if (value.empty()) continue;
        body += separator;
        body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
        body += value + "\r\n";
    }
    for (const auto& screenshot : screenshots) {
        body += separator;
        body += "Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"" +
                headerSafeFilename(screenshot.filename) + "\"\r\n";
        body += "Content-Type: " + screenshot.mimeType + "\r\n\r\n";
        // The bytes go in raw, without any encoding; appending a std::string keeps zero bytes
        // inside the image.
        body += screenshot.data;
        body += "\r\n";
    }
    // The two extra dashes after the boundary mark the end of the body; with no parts at all this
    // line is the whole body.
    body += "--" + std::string(boundary) + "--\r\n";
    return body;
}

std::string VornFeedbackService::resolvedCurrentAppName(const VornAppBundle& bundle, std::string_view fallback) {
    // The process name is wrapped in an optional so that the three candidates have one type. A
    // candidate of blanks alone is passed over like a missing one.
    for (const auto& candidate : {bundle.displayName, bundle.name, std::optional<std::string>(bundle.processName)}) {
        if (!candidate) continue;
        const auto trimmedName = UnicodeText::trimmed(*candidate);
        if (!trimmedName.empty()) return std::string(trimmedName);
    }
    return std::string(fallback);
}

}  // namespace vorn
