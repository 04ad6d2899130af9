#pragma once

#include <map>
#include <string>

namespace vorn {

// One Control API request as the listener read it off a connection.
struct ParsedHTTPRequest {
    std::string method;                             // upper-cased
    std::string path;                               // percent-decoded, without the query
    std::map<std::string, std::string> queryItems;  // a later item of the same name wins
    std::map<std::string, std::string> headers;     // names lower-cased, values trimmed
    std::string bodyData;                           // exactly the declared bytes

    bool operator==(const ParsedHTTPRequest&) const = default;
};

}  // namespace vorn
