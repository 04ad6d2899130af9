#pragma once

#include <curl/curl.h>

namespace vorn {

// libcurl, opened on first use: its dependency tree (TLS, Kerberos, LDAP, ...) costs more at
// start-up than most commands of the command-line program take to run, and only the Control API
// calls need it.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
    decltype(&curl_url) url;
    decltype(&curl_url_set) urlSet;
    decltype(&curl_url_cleanup) urlCleanup;

    // The loaded and initialised library, or null when it cannot be opened.
    static const CurlLibrary* shared();
};

}  // namespace vorn
