/*
 * Runs one blocking request at a time on a single reused curl handle. Post and Get both go through
 * Perform, which sets its options afresh, gathers the answer through Collect and turns a transport
 * failure into status 0 with the reason as body. The handle is shared state without a lock, so
 * calls on one client must not overlap.
 */
#include "server/http/http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace tabby::server {

namespace {

// curl takes a return other than the byte count it offered as a write error and ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// curl does not copy the list, so it must live until the transfer is over; as a local of Perform
// it does.
struct HeaderList {
    ~HeaderList() { curl_slist_free_all(list); }
    void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
    curl_slist* list = nullptr;
};

}  // namespace

struct HttpClient::Impl {
    std::string base_url;
    long timeout_seconds;
    CURL* curl = nullptr;
};

HttpClient::HttpClient(std::string base_url, long timeout_seconds) : impl_(std::make_unique<Impl>()) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->base_url = std::move(base_url);
    impl_->timeout_seconds = timeout_seconds;
    impl_->curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (impl_->curl) curl_easy_cleanup(impl_->curl);
}

HttpReply HttpClient::Post(const std::string& path, const std::string& body, const std::string& bearer) {
    return Perform(path, &body, bearer);
}

HttpReply HttpClient::Get(const std::string& path) { return Perform(path, nullptr, ""); }

HttpReply HttpClient::Perform(const std::string& path, const std::string* body, const std::string& bearer) {
    CURL* curl = impl_->curl;
    if (!curl) return {0, "cannot start an HTTP client"};
    HeaderList headers;
    // Without this, curl waits for a "100 Continue" before sending larger bodies.
    headers.Add("Expect:");
    if (body) headers.Add("Content-Type: application/json");
    if (!bearer.empty()) headers.Add("Authorization: Bearer " + bearer);

    HttpReply reply;
    std::string url = impl_->base_url + path;
    // Clears the last call's options, such as a POST body, but keeps live connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, impl_->timeout_seconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (body) {
        // Not copied by curl: `body` must stay valid until the transfer ends. The explicit size
        // lets it hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    CURLcode result = curl_easy_perform(curl);
    // An HTTP error such as 404 is still CURLE_OK, so it goes on to return its status and body.
    if (result != CURLE_OK) return {0, "cannot reach " + impl_->base_url + ": " + curl_easy_strerror(result)};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    return reply;
}

}  // namespace tabby::server
