/*
 * Runs HTTP transfers on one worker thread that drives a curl multi handle. Send and Get both end
 * in Enqueue, which puts a transfer in waiting_ and wakes the worker; Work turns it into an easy
 * handle, runs it beside the others and posts the answer to the main thread. Only waiting_ and
 * stopping_ are shared between threads, both under mutex_. The worker must be joined before the
 * multi handle is cleaned up.
 */
#include "platform/online/curl_transport.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/main_thread_queue.h"

namespace tabby {

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }


// One transfer in the worker: the easy handle and what it owns until it finishes.
struct Running {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;      // the request body, which curl reads in place
    std::string received;  // the answer's body
    bool tooLarge = false; // the answer went past kMostAnswerBytes and was cut off
    char error[CURL_ERROR_SIZE] = {};
    std::function<void(ApiAnswer)> done;

    // A Running must be out of the multi handle before it is destroyed. This body runs before the
    // members go, so the easy handle is gone before the buffers it points to.
    ~Running() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

// Answers past this are refused rather than held in memory: no backend answer or flag
// picture comes near it.
constexpr size_t kMostAnswerBytes = 8 * 1024 * 1024;

// A body can arrive in many pieces, so the limit is checked against the running total before
// appending. With 8,388,600 bytes held, a piece of 8 just fits the 8,388,608 allowed and a piece
// of 9 does not. tooLarge lets Work tell this refusal from another write error.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    auto* run = static_cast<Running*>(target);
    if (run->received.size() + size * count > kMostAnswerBytes) {
        run->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    run->received.append(data, size * count);
    return size * count;
}

}  // namespace

CurlTransport::CurlTransport(std::string serverUrl, CurlTimeouts timeouts, MainThreadQueue& mainThread)
    : serverUrl_(std::move(serverUrl)), timeouts_(timeouts), mainThread_(mainThread) {
    while (!serverUrl_.empty() && serverUrl_.back() == '/') serverUrl_.pop_back();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // The worker starts last, because Work reads multi_ straight away.
    worker_ = std::thread([this] { Work(); });
}

CurlTransport::~CurlTransport() {
    Stop();
    curl_multi_cleanup(Multi(multi_));
    curl_global_cleanup();
}

// Can be called again, as the destructor does after an explicit stop. The join happens outside the
// lock, since the worker needs mutex_ to see stopping_.
void CurlTransport::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ && !worker_.joinable()) return;
        stopping_ = true;
        waiting_.clear();
    }
    curl_multi_wakeup(Multi(multi_));
    if (worker_.joinable()) worker_.join();
}

void CurlTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    Enqueue({serverUrl_ + call.path, std::move(call.authorization), std::move(call.body), true, std::move(done)});
}

// The callback holds its own reference, so the request outlives a caller that drops it. isDone is
// set last, once the bytes or the error are in place.
std::shared_ptr<const WebRequest> CurlTransport::Get(std::string url) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    Enqueue({std::move(url), "", "", false, [request](ApiAnswer answer) {
                 if (answer.status == 0) {
                     request->error = answer.failure.empty() ? "the download failed" : answer.failure;
                 } else {
                     request->bytes.assign(answer.body.begin(), answer.body.end());
                 }
                 request->isDone = true;
             }});
    return request;
}

void CurlTransport::Enqueue(Transfer transfer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        waiting_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(Multi(multi_));
}

void CurlTransport::Work() {
    CURLM* multi = Multi(multi_);
    std::map<CURL*, std::unique_ptr<Running>> running;
    for (;;) {
        std::deque<Transfer> starting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Taking the whole queue in one swap keeps the lock short, so Enqueue does not wait
            // while handles are set up.
            starting.swap(waiting_);
        }
        for (Transfer& transfer : starting) {
            auto run = std::make_unique<Running>();
            run->easy = curl_easy_init();
            run->body = std::move(transfer.body);
            run->done = std::move(transfer.done);
            CURL* easy = run->easy;
            curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, run.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, run->error);
            if (transfer.post) {
                run->headers = curl_slist_append(run->headers, "Content-Type: application/json");
                if (!transfer.authorization.empty()) {
                    run->headers = curl_slist_append(run->headers, ("Authorization: " + transfer.authorization).c_str());
                }
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, run->headers);
                // The pointer stays valid because Running keeps its heap address when the
                // unique_ptr moves into the map. The URL needs no such care, as curl copies it.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, run->body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(run->body.size()));
            } else {
                // A download that meets a 404 becomes a curl error, so its status stays 0 and Get
                // reports a failure. Backend calls leave this off: their 404 arrives as a status,
                // with the body that explains it.
                curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
            }
            curl_multi_add_handle(multi, easy);
            running.emplace(easy, std::move(run));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = running.find(message->easy_handle);
            std::unique_ptr<Running> run = std::move(found->second);
            running.erase(found);
            curl_multi_remove_handle(multi, run->easy);
            ApiAnswer answer;
            CURLcode result = message->data.result;
            if (result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(run->easy, CURLINFO_RESPONSE_CODE, &status);
                // Status 0 is reserved for no answer, so a finished file read must not keep it.
                answer.status = status == 0 ? 200 : static_cast<int>(status);  // file:// has no status
                answer.body = std::move(run->received);
            } else if (run->tooLarge) {
                answer.failure = "the answer is larger than " + std::to_string(kMostAnswerBytes / (1024 * 1024)) + " MiB";
            } else {
                answer.timedOut = result == CURLE_OPERATION_TIMEDOUT;
                answer.failure = run->error[0] != '\0' ? run->error : curl_easy_strerror(result);
            }
            mainThread_.Post([done = std::move(run->done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
        }
        // A wake-up sent since the queue was last taken makes this return at once, so a new
        // transfer or a stop does not wait out the second.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers are detached before the map destroys them, and their callbacks are
    // dropped uncalled.
    for (auto& [easy, run] : running) curl_multi_remove_handle(multi, easy);
}

}  // namespace tabby
