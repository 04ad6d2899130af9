#include "app/Web/KavoFindMatchStyle.hpp"

#include <webkit/webkit.h>

#include <string>

#include "KavoPageStyles.hpp"

namespace vorn {

KavoFindMatchStyle::KavoFindMatchStyle()
    : sheet_(webkit_user_style_sheet_new(std::string(page_styles::find_match_css()).c_str(),
                                         WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr,
                                         nullptr)) {}

KavoFindMatchStyle::~KavoFindMatchStyle() { webkit_user_style_sheet_unref(sheet_); }

void KavoFindMatchStyle::show(WebKitUserContentManager* page) {
    webkit_user_content_manager_add_style_sheet(page, sheet_);
}

void KavoFindMatchStyle::hide(WebKitUserContentManager* page) {
    webkit_user_content_manager_remove_style_sheet(page, sheet_);
}

}  // namespace vorn
