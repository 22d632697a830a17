#include "host/market/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace drovix::net {
namespace {

void ensureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Move-only owners of curl's C handles.
struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, EasyDeleter>;

class CurlHeaderList {
public:
    CurlHeaderList() = default;
    CurlHeaderList(const CurlHeaderList&) = delete;
    CurlHeaderList& operator=(const CurlHeaderList&) = delete;
    CurlHeaderList(CurlHeaderList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    CurlHeaderList& operator=(CurlHeaderList&& other) noexcept {
        std::swap(list_, other.list_);
        return *this;
    }
    ~CurlHeaderList() { curl_slist_free_all(list_); }

    bool append(const std::string& line) {
        curl_slist* grown = curl_slist_append(list_, line.c_str());
        if (!grown) return false;
        list_ = grown;
        return true;
    }
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

struct BodySink {
    std::string bytes;
    std::size_t limit = CurlHttpClient::kMaxBodyBytes;
    bool overflowed = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    if (sink->bytes.size() + n > sink->limit) {
        sink->overflowed = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->bytes.append(data, n);
    return n;
}

bool headerValueIsSafe(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

CurlHttpClient::CurlHttpClient(EndpointTable endpoints, std::shared_ptr<SourceHealthBook> health)
    : endpoints_(std::move(endpoints)), health_(std::move(health)) {
    ensureCurlGlobalInit();
}

Result<HttpResponse> CurlHttpClient::send(const HttpRequest& request) const {
    auto response = perform(request);
    if (health_) {
        if (!response) {
            health_->noteFailure(request.endpoint, SourceFailureKind::Transport, 0, response.error());
        } else if (!response->ok()) {
            health_->noteFailure(request.endpoint, SourceFailureKind::HttpStatus, response->status,
                                 statusErrorText("HTTP ", response->status));
        }
    }
    return response;
}

void noteAnswer(const HttpClient& client, std::string_view endpoint, const std::optional<std::string>& problem) {
    auto* health = client.healthBook();
    if (!health) return;
    if (problem) {
        health->noteFailure(endpoint, SourceFailureKind::Format, 0, *problem);
    } else {
        health->noteSuccess(endpoint);
    }
}

Result<HttpResponse> CurlHttpClient::perform(const HttpRequest& request) const {
    const auto base = endpoints_.base(request.endpoint);
    if (!base) return fail("服务地址未配置：" + request.endpoint);
    const std::string url = *base + request.path;

    CurlEasy easy(curl_easy_init());
    if (!easy) return fail("无法创建网络请求");

    CurlHeaderList headers;
    for (const auto& header : request.headers) {
        if (!headerValueIsSafe(header.name) || !headerValueIsSafe(header.value))
            return fail("请求头无效：" + header.name);
        if (!headers.append(header.name + ": " + header.value)) return fail("无法创建网络请求");
    }
    // Without this curl adds "Expect: 100-continue" to larger POST bodies.
    if (request.method == "POST" && !headers.append("Expect:")) return fail("无法创建网络请求");

    BodySink sink;
    if (request.maxBodyBytes > 0) sink.limit = std::min(request.maxBodyBytes, CurlHttpClient::kMaxBodyBytes);
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // safe in worker threads
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        return fail("不支持的请求方法：" + request.method);
    }

    const CURLcode code = curl_easy_perform(h);
    if (sink.overflowed) return fail("响应内容过大（超过 " + std::to_string(sink.limit / 1024) + " KiB）");
    if (code != CURLE_OK) return fail(std::string("网络请求失败：") + curl_easy_strerror(code));

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{static_cast<int>(status), std::move(sink.bytes)};
}

std::string_view reasonPhrase(int status) {
    switch (status) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 102: return "Processing";
        case 103: return "Early Hints";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 207: return "Multi-Status";
        case 208: return "Already Reported";
        case 226: return "IM Used";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 305: return "Use Proxy";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        default: return {};
    }
}

std::string statusErrorText(std::string_view prefix, int status) {
    const auto phrase = reasonPhrase(status);
    return std::string(prefix) + std::to_string(status) + " " +
           (phrase.empty() ? std::string("<unknown status code>") : std::string(phrase));
}

Result<std::string> fetchBody(const HttpClient& client, const HttpRequest& request, std::string_view statusPrefix) {
    auto response = client.send(request);
    if (!response) return fail(response.error());
    if (!response->ok()) return fail(statusErrorText(statusPrefix, response->status));
    return std::move(response).value().body;
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

std::string utf8Lossy(std::string_view bytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    auto isCont = [&](std::size_t k) { return k < n && (byteAt(k) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char b = byteAt(i);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out
        // overlong forms, surrogates and code points above U+10FFFF.
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b == 0xE0) { len = 3; lo = 0xA0; }
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) len = 3;
        else if (b == 0xED) { len = 3; hi = 0x9F; }
        else if (b == 0xF0) { len = 4; lo = 0x90; }
        else if (b >= 0xF1 && b <= 0xF3) len = 4;
        else if (b == 0xF4) { len = 4; hi = 0x8F; }
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // A truncated or broken sequence: replace the maximal valid prefix
        // with one U+FFFD, as the Unicode "substitution of maximal subparts" says.
        std::size_t k = 1;
        if (i + 1 < n && byteAt(i + 1) >= lo && byteAt(i + 1) <= hi) {
            k = 2;
            while (k < len && isCont(i + k)) ++k;
        }
        if (k == len) {
            out.append(bytes.substr(i, len));
        } else {
            out += kReplacement;
        }
        i += k;
    }
    return out;
}

}  // namespace drovix::net
