/*
 * Starts fetches in the page and brings their answers back to the callers. Start files each
 * callback under a new number, and the page returns that number to tabby_fetch_done, a plain C
 * function that finds the transport through a global pointer. Finish then takes the callback out
 * and posts it to the main thread's queue, so callers never run inside the browser's callback.
 */
#include "platform/web/fetch_transport.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "host/main_thread_queue.h"
#include "platform/web/browser.h"

namespace tabby {
namespace {

FetchTransport* g_transport = nullptr;  // the page answers into the one transport there is

}  // namespace

FetchTransport::FetchTransport(std::string serverUrl, int timeoutMs, MainThreadQueue& mainThread)
    : serverUrl_(std::move(serverUrl)), timeoutMs_(timeoutMs), mainThread_(mainThread) {
    g_transport = this;
}

FetchTransport::~FetchTransport() {
    // A newer transport may have taken the pointer over; it must keep it.
    if (g_transport == this) g_transport = nullptr;
}

void FetchTransport::Send(ApiCall call, std::function<void(ApiAnswer)> done) {
    Start(serverUrl_ + call.path, call.authorization, call.body, true, std::move(done));
}

void FetchTransport::Download(std::string url, std::function<void(ApiAnswer)> done) {
    Start(url, {}, {}, false, std::move(done));
}

void FetchTransport::Start(const std::string& url, const std::string& authorization, const std::string& body,
                           bool post, std::function<void(ApiAnswer)> done) {
    const int id = next_++;
    // Filed before the fetch starts, so that even an immediate answer finds its callback.
    waiting_.emplace(id, std::move(done));
    tabby_fetch(id, url.data(), static_cast<int>(url.size()), authorization.data(),
                static_cast<int>(authorization.size()), body.data(), static_cast<int>(body.size()), post ? 1 : 0,
                timeoutMs_);
}

void FetchTransport::Finish(int id, ApiAnswer answer) {
    const auto found = waiting_.find(id);
    // An unknown or already answered id is ignored, so a callback is posted at most once.
    if (found == waiting_.end()) return;
    auto done = std::move(found->second);
    waiting_.erase(found);
    if (answer.status == 0) NoteOffline();
    mainThread_.Post([done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
}

void FetchTransport::NoteOffline() {
    // With no listener the flag stays unset, so a later offline report can still be told.
    if (toldOffline_ || !onOffline_) return;
    toldOffline_ = true;
    // Between frames, like the answers: the notice changes the scene.
    mainThread_.Post([this] { onOffline_(); });
}

}  // namespace tabby

// The page's 'offline' event.
extern "C" EMSCRIPTEN_KEEPALIVE void tabby_offline() {
    if (tabby::g_transport != nullptr) tabby::g_transport->NoteOffline();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tabby_fetch_done(int id, int status, const char* body, int bodyLength,
                                                      int timedOut, const char* failure) {
    if (tabby::g_transport == nullptr) return;
    tabby::ApiAnswer answer;
    answer.status = status;
    // Copied by length, so the body may hold zero bytes and the page's buffer is not needed
    // afterwards.
    answer.body.assign(body, static_cast<std::size_t>(bodyLength));
    answer.timedOut = timedOut != 0;
    // An HTTP error such as 404 is still an answer; status 0 means none came.
    if (status == 0) answer.failure = failure != nullptr ? failure : "no answer";
    tabby::g_transport->Finish(id, std::move(answer));
}
