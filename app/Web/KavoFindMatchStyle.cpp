#include "app/Web/KavoFindMatchStyle.hpp"

#include <webkit/webkit.h>

#include <string>

#include "KavoPageStyles.hpp"

namespace vorn {

KavoFindMatchStyle::KavoFindMatchStyle() = default;

KavoFindMatchStyle::~KavoFindMatchStyle() {
    if (sheet_) webkit_user_style_sheet_unref(sheet_);
}

void KavoFindMatchStyle::show(WebKitUserContentManager* page) {
    // Made at the first search: the pool exists before the window's first frame, and the engine's library
    // must not load before it.
    if (!sheet_)
        sheet_ = webkit_user_style_sheet_new(std::string(page_styles::find_match_css()).c_str(),
                                             WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER,
                                             nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(page, sheet_);
}

void KavoFindMatchStyle::hide(WebKitUserContentManager* page) {
    if (sheet_) webkit_user_content_manager_remove_style_sheet(page, sheet_);
}

}  // namespace vorn
