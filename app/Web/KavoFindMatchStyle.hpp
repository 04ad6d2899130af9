#pragma once

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitUserStyleSheet WebKitUserStyleSheet;

namespace vorn {

// The look of the match a search in a page has found, shown on a page only while a search is under way
// there: the engine marks the match by selecting it, and the page's selection then reads as the match.
class KavoFindMatchStyle {
public:
    KavoFindMatchStyle();
    ~KavoFindMatchStyle();
    KavoFindMatchStyle(const KavoFindMatchStyle&) = delete;
    KavoFindMatchStyle& operator=(const KavoFindMatchStyle&) = delete;

    // Each applies to the pages of `page` at once.
    void show(WebKitUserContentManager* page);
    void hide(WebKitUserContentManager* page);

private:
    WebKitUserStyleSheet* sheet_ = nullptr;
};

}  // namespace vorn
