#pragma once

#include "kit/Cloud/VornAppBundle.hpp"
#include "kit/Cloud/VornFeedbackError.hpp"
#include "kit/Cloud/VornFeedbackForm.hpp"
#include "kit/Cloud/VornFeedbackKind.hpp"
#include "kit/Cloud/VornFeedbackReceipt.hpp"
#include "kit/Cloud/VornFeedbackScreenshot.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/Cancellation.hpp"
#include "kit/System/VornDefaultBrowser.hpp"
#include "kit/Utilities/VornAppVersion.hpp"

#include <tl/expected.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

// Feedback to the maker: the web feedback form, and notes posted directly with screenshots.
class VornFeedbackService {
public:
    static constexpr std::string_view defaultBaseURL = "https://quillmere.com";
    // The maker's site as the failure texts name it.
    static constexpr std::string_view siteHost = "quillmere.com";
    static constexpr std::string_view baseURLDefaultsKey = "com.quillmere.feedbackBaseURL";
    static constexpr std::string_view baseURLEnvironmentVariable = "QUILLMERE_FEEDBACK_BASE_URL";
    static constexpr int maxScreenshots = 5;
    static constexpr std::size_t maxScreenshotBytes = 5 * 1024 * 1024;

    // One note as the user wrote it, about an app; `submit` trims and checks it.
    struct Note {
        std::string appName;
        VornAppVersion version;
        VornFeedbackForm form;
        VornLanguage language = VornLanguage::en;
        std::optional<std::string> baseURL;
    };

    // The first non-blank of the override, $QUILLMERE_FEEDBACK_BASE_URL and the user default,
    // trimmed and without outer slashes; else the built-in address.
    static std::string resolvedBaseURL(const std::optional<std::string>& override);
    // The name in lower case with only its letters, marks and digits (of any script).
    static std::string normalizedAppSlug(std::string_view appName);
    // "Linux <major>.<minor>.<patch> (<machine>)" of the running kernel.
    static std::string currentOSDescription();

    // The site's feedback form, prefilled; nothing when the address cannot be formed.
    static std::optional<std::string> webFeedbackURL(std::string_view appName, const VornAppVersion& version,
                                                     VornFeedbackKind kind, VornLanguage language,
                                                     const std::optional<std::string>& baseURL);
    // Opens that form with `openURL` (the default browser); does nothing without an address.
    static void openInBrowser(std::string_view appName, const VornAppVersion& version, VornFeedbackKind kind,
                              VornLanguage language, const std::optional<std::string>& baseURL,
                              const VornDefaultBrowser::Opener& openURL = VornDefaultBrowser::opener());

    // Checks the note and posts it as a multipart form; blocks until the site answers, so it runs
    // on a worker. Nothing is sent when a check fails; nothing is retried.
    static tl::expected<VornFeedbackReceipt, VornFeedbackError> submit(const Note& note,
                                                                       const Cancellation* cancellation = nullptr);
    // The form's body: every field with a value, then the screenshots, then the closing line.
    static std::string buildMultipartBody(std::string_view boundary,
                                          const std::vector<std::pair<std::string, std::string>>& fields,
                                          const std::vector<VornFeedbackScreenshot>& screenshots);

    // The first non-blank of the bundle's display name, its name and its process name, trimmed;
    // else `fallback` as given.
    static std::string resolvedCurrentAppName(const VornAppBundle& bundle, std::string_view fallback);
};

}  // namespace vorn
