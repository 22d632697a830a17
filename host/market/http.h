// The request layer every outgoing request goes through: one new libcurl easy
// handle per request, headers in the order given, a total time limit, TLS
// verification always on.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/market/endpoints.h"
#include "host/market/source_health.h"
#include "host/commands/result.h"

namespace drovix::net {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string endpoint;  // endpoint table name, e.g. "tencent-quote"
    std::string path;      // appended verbatim to the base address (already encoded)
    std::vector<HttpHeader> headers;  // sent in this order; nothing else but curl's defaults
    std::chrono::milliseconds timeout{8000};  // total time limit; running out is a transport failure
    std::string method = "GET";  // "GET" or "POST"
    std::string body;            // POST body
    // Refuses a larger body as a transport failure; 0 keeps the client's cap.
    std::size_t maxBodyBytes = 0;
};

struct HttpResponse {
    int status = 0;
    std::string body;  // raw bytes
    bool ok() const { return status >= 200 && status <= 299; }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Transport failures (no connection, TLS, time limit, body too large,
    // unknown endpoint) are errors; any HTTP status is a response.
    virtual Result<HttpResponse> send(const HttpRequest& request) const = 0;
    // Where the sources reached through this client keep their health; none
    // for clients that keep no record (most tests).
    virtual SourceHealthBook* healthBook() const { return nullptr; }
};

class CurlHttpClient final : public HttpClient {
public:
    // Transport failures and statuses outside 2xx are noted in `health`
    // under the request's endpoint name.
    explicit CurlHttpClient(EndpointTable endpoints, std::shared_ptr<SourceHealthBook> health = nullptr);
    Result<HttpResponse> send(const HttpRequest& request) const override;
    SourceHealthBook* healthBook() const override { return health_.get(); }

    // Bodies above this size are refused rather than buffered.
    static constexpr std::size_t kMaxBodyBytes = 32u * 1024u * 1024u;

private:
    Result<HttpResponse> perform(const HttpRequest& request) const;

    EndpointTable endpoints_;
    std::shared_ptr<SourceHealthBook> health_;
};

// What a source's parser made of a 2xx answer: usable (no problem), or the
// text of why not. The request layer has already noted the other failures.
void noteAnswer(const HttpClient& client, std::string_view endpoint, const std::optional<std::string>& problem);

// Standard reason phrase of a status code; empty when the code has none.
std::string_view reasonPhrase(int status);

// PREFIX + code + " " + reason phrase, or "<unknown status code>" for a code
// without a standard phrase: "行情服务返回 HTTP 404 Not Found".
std::string statusErrorText(std::string_view prefix, int status);

// Sends the request and answers the body of a 2xx response; any other status
// fails with statusErrorText(statusPrefix, status).
Result<std::string> fetchBody(const HttpClient& client, const HttpRequest& request,
                              std::string_view statusPrefix);

// Every byte other than A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex).
std::string percentEncode(std::string_view text);

// Each byte one character (ISO-8859-1), written out as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// UTF-8 with every invalid sequence replaced by U+FFFD.
std::string utf8Lossy(std::string_view bytes);

}  // namespace drovix::net
