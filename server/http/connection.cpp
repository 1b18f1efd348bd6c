/*
 * Serves one HTTP connection as a chain of asynchronous steps: read a head, check it, read the
 * body, dispatch, write the answer, then wait for the next request or close. The head is checked
 * as raw text before the parser sees it, and a fault at any reading step goes through Refuse,
 * which answers and ends the connection. Each callback holds a shared_ptr to the connection, so it
 * lives as long as a step is pending. Its state has no lock: it is touched on the stream's
 * executor, and work done in the service pool is posted back there.
 */
#include "server/http/connection.h"

#include <vector>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include "server/clock.h"
#include "server/http/framing.h"
#include "server/http/static_files.h"
#include "server/http/request_target.h"

namespace tabby::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr size_t kReadChunk = 4096;
// After refusing a request we stop sending but read what the client still sends for a
// moment, so the refusal is not lost to a reset when the socket closes with data unread.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kLingerBytes = 256 * 1024;

constexpr std::string_view kJson = "application/json";
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::chrono::milliseconds Millis(int ms) { return std::chrono::milliseconds(ms); }

// The view points into the buffer, so it must not be used after the next prepare or consume.
std::string_view Text(const beast::flat_buffer& buffer) {
    auto data = buffer.data();
    return {static_cast<const char*>(data.data()), data.size()};
}

}  // namespace

// stopping is set under the same lock that Start takes, so a connection is either in open and
// closed here, or sees stopping and never begins.
void ConnectionShared::CloseAll() {
    std::vector<std::shared_ptr<Connection>> live;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        for (auto& [raw, weak] : open) {
            // lock() gives null for a connection whose destructor has begun but has not yet erased
            // its entry; that one needs no closing.
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
        }
    }
    // Outside the lock: dropping the last reference runs a destructor that takes it.
    for (auto& connection : live) connection->Close();
}

// The destructor releases a slot for this address whether or not Start ran, so the slot must be
// taken before the object is built.
Connection::Connection(net::ip::tcp::socket socket, std::string address, ListenerCalls calls, ConnectionShared& shared)
    : shared_(shared), stream_(std::move(socket)), address_(std::move(address)), calls_(calls) {}

Connection::~Connection() {
    shared_.limits.Release(address_);
    // False when Start was refused because of stopping, or never called; then there is no entry to
    // erase.
    if (registered_) {
        std::lock_guard lock(shared_.mutex);
        shared_.open.erase(this);
    }
}

// Separate from the constructor because weak_from_this() is empty until a shared_ptr owns the
// object.
void Connection::Start() {
    {
        std::lock_guard lock(shared_.mutex);
        if (shared_.stopping) return;  // the socket closes with this object
        shared_.open.emplace(this, weak_from_this());
        registered_ = true;
    }
    beast::error_code ignored;
    stream_.socket().set_option(net::ip::tcp::no_delay(true), ignored);
    // Silence after connecting counts against the head's deadline.
    stream_.expires_after(Millis(shared_.options.head_timeout_ms));
    ReadHead();
}

// May be called from another thread, so the work is posted to the stream's executor, where
// closing_ and busy_ are used.
void Connection::Close() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
        self->closing_ = true;
        // A pending read ends at once; an answer being prepared or written finishes first.
        if (!self->busy_) self->stream_.cancel();
    });
}

// Two deadlines apply: the keep-alive one while the client is idle, then the head's from the first
// bytes on. Silence or a hang-up here ends the connection without an answer or a log line.
void Connection::WaitForNextRequest() {
    if (closing_) return Shutdown();
    stream_.expires_after(Millis(shared_.options.keep_alive_timeout_ms));
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, size_t size) {
                                if (error) return self->Shutdown();
                                self->buffer_.commit(size);
                                self->stream_.expires_after(Millis(self->shared_.options.head_timeout_ms));
                                self->ReadHead();
                            });
}

// Calls itself after each read until the head is complete; HeadEnd gives 0 until then. The
// deadline is not renewed between reads, so a head sent a few bytes at a time must still arrive
// within one timeout.
void Connection::ReadHead() {
    std::optional<std::string_view> fault;
    size_t head_size = HeadEnd(Text(buffer_), fault);
    if (fault) return Refuse(400, ErrorCode::kBadRequest, *fault);
    // With a limit of 100, a complete head of 120 bytes is refused, and so are 100 bytes without
    // an end, since the finished head would be longer. A head of 80 bytes passes even if 500 are
    // buffered, because the rest is body or a later request.
    if (head_size > shared_.options.max_head_bytes ||
        (head_size == 0 && buffer_.size() >= shared_.options.max_head_bytes)) {
        return Refuse(431, ErrorCode::kTooLarge, "the request head is too large");
    }
    if (head_size > 0) return OnHead(head_size);
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this()](beast::error_code error, size_t size) {
                                if (error) return self->Shutdown();
                                self->buffer_.commit(size);
                                self->ReadHead();
                            });
}

void Connection::OnHead(size_t head_size) {
    started_ = Clock::now();
    std::string_view head = Text(buffer_).substr(0, head_size);
    if (auto fault = HeadFault(head)) return Refuse(400, ErrorCode::kBadRequest, *fault);

    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.options.max_head_bytes));
    parser_->body_limit(shared_.options.max_body_bytes);
    beast::error_code error;
    // Only the head is given to the parser. The view must not be used after the consume below,
    // which leaves any body bytes in buffer_ for ReadBody.
    parser_->put(net::buffer(head.data(), head.size()), error);
    buffer_.consume(head_size);
    // A Content-Length above the limit already fails here, before the body is read. A chunked body
    // announces no length, so its size is caught in ReadBody.
    if (error == http::error::body_limit) {
        return Refuse(413, ErrorCode::kTooLarge,
                      "the body is larger than " + std::to_string(shared_.options.max_body_bytes) + " bytes");
    }
    if (error || !parser_->is_header_done()) return Refuse(400, ErrorCode::kBadRequest, "the request head is malformed");

    const auto& request = parser_->get();
    method_ = std::string(request.method_string());
    std::optional<std::string> path = TargetPath(request.target());
    if (!path) return Refuse(400, ErrorCode::kBadRequest, "the request target has a malformed escape");
    path_ = std::move(*path);
    if (auto fault = TransferEncodingFault(request.count(http::field::transfer_encoding),
                                           request[http::field::transfer_encoding])) {
        return Refuse(400, ErrorCode::kBadRequest, *fault);
    }
    // True when the head announces no body, so there is nothing to wait for.
    if (parser_->is_done()) return Dispatch();
    // Such a client holds its body back until told to go on. Asking only after the checks above
    // means a refused request is not invited to send it.
    if (beast::iequals(request[http::field::expect], "100-continue")) {
        stream_.expires_after(Millis(shared_.options.body_timeout_ms));
        net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                         [self = shared_from_this()](beast::error_code write_error, size_t) {
                             if (write_error) return self->Shutdown();
                             self->ReadBody();
                         });
        return;
    }
    ReadBody();
}

// One deadline covers the whole body. Bytes that came in with the head are taken from buffer_
// first.
void Connection::ReadBody() {
    stream_.expires_after(Millis(shared_.options.body_timeout_ms));
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, size_t) {
        if (error == http::error::body_limit) {
            return self->Refuse(413, ErrorCode::kTooLarge,
                                "the body is larger than " + std::to_string(self->shared_.options.max_body_bytes) +
                                    " bytes");
        }
        // The client left, stopped midway or ran out of time, so nobody is waiting for an answer.
        if (error == beast::error::timeout || error == net::error::operation_aborted ||
            error == http::error::end_of_stream || error == net::error::eof || error == http::error::partial_message) {
            return self->Shutdown();
        }
        if (error) return self->Refuse(400, ErrorCode::kBadRequest, "the request body is malformed");
        self->Dispatch();
    });
}

void Connection::Dispatch() {
    busy_ = true;
    auto& message = parser_->get();
    head_only_ = message.method() == http::verb::head;
    keep_alive_ = message.keep_alive();
    // HEAD is GET without the body, so the service sees GET.
    std::string forwarded_for;
    auto [first, last] = message.equal_range("X-Forwarded-For");
    // Repeated fields are joined in the order received: "a" and then "b, c" become "a,b, c".
    for (auto field = first; field != last; ++field) {
        if (!forwarded_for.empty()) forwarded_for += ',';
        forwarded_for += field->value();
    }
    client_ = shared_.proxies.ClientOf(address_, forwarded_for);
    // The body is moved out, not copied, but message keeps its fields, which the file lookup below
    // still reads. path_ and client_ are copied because the log needs them later.
    Request request{head_only_ ? "GET" : method_, path_, std::string(message[http::field::authorization]),
                    std::move(message.body()), client_};
    const bool get = request.method == "GET";
    // rfind with position 0 is a prefix test. Files are served for GET and HEAD outside /v1/, and
    // not on an operator listener; another method on such a path goes on to the checks below.
    if (shared_.options.web != nullptr && calls_ != ListenerCalls::kOperator && get && path_.rfind("/v1/", 0) != 0) {
        return WriteFile(shared_.options.web->Find(path_, message[http::field::accept_encoding],
                                                   message[http::field::if_none_match]));
    }
    bool operator_call = path_.rfind("/v1/admin/", 0) == 0;
    // A kPlayers listener hides operator calls and a kOperator listener hides the rest; any other
    // value lets both through.
    if ((calls_ == ListenerCalls::kPlayers && operator_call) || (calls_ == ListenerCalls::kOperator && !operator_call)) {
        return Write({404, ErrorBody(ErrorCode::kNotFound, "no such call on this address: " + path_)});
    }
    // A call that will not wait is answered right here on the I/O thread, saving two hops between
    // threads.
    if (!shared_.service.MayWait(request)) {
        return Write(shared_.service.Handle(request));
    }
    // The work guard keeps the executor's context from running out of work while the pool has the
    // request. The answer is posted back because Write touches the connection's state.
    net::post(shared_.service_pool, [self = shared_from_this(), request = std::move(request),
                                     work = net::make_work_guard(stream_.get_executor())]() mutable {
        Response response = self->shared_.service.Handle(request);
        net::post(work.get_executor(), [self, response = std::move(response)]() mutable {
            self->Write(std::move(response));
        });
    });
}

void Connection::Write(Response response) {
    // Dispatch has set this already, but Refuse can arrive here without it, and Close must not
    // cancel the answer.
    busy_ = true;
    // A refused head may have no parser or an unfinished one; 11 then stands for HTTP/1.1.
    unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    // The answer is kept in a member because the asynchronous write reads from it until its
    // callback runs.
    response_ = {};
    response_.version(version);
    response_.result(static_cast<unsigned>(response.status));
    response_.set(http::field::content_type, kJson);
    if (response.retry_after_s > 0) response_.set(http::field::retry_after, std::to_string(response.retry_after_s));
    response_.keep_alive(keep_alive_ && !closing_);
    response_.body() = std::move(response.body);
    response_.prepare_payload();
    if (head_only_) response_.body().clear();  // the length stays that of the GET answer
    stream_.expires_after(Millis(shared_.options.body_timeout_ms));
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, size_t) {
        self->OnWritten(error);
    });
}

// Reached only from Dispatch, so the parser is there. The body is copied, so the answer need not
// outlive this call.
void Connection::WriteFile(const StaticAnswer& answer) {
    busy_ = true;
    response_ = {};
    response_.version(parser_->get().version());
    response_.result(static_cast<unsigned>(answer.status));
    response_.set(http::field::content_type, answer.content_type);
    response_.set(http::field::cache_control, answer.cache_control);
    // Set on uncompressed answers too, so a cache does not hand one client's encoding to another
    // that cannot read it.
    response_.set(http::field::vary, "Accept-Encoding");
    if (!answer.etag.empty()) response_.set(http::field::etag, answer.etag);
    if (!answer.content_encoding.empty()) response_.set(http::field::content_encoding, answer.content_encoding);
    response_.keep_alive(keep_alive_ && !closing_);
    response_.body().assign(answer.body.data(), answer.body.size());
    response_.prepare_payload();
    if (head_only_) response_.body().clear();  // the length stays that of the GET answer
    stream_.expires_after(Millis(shared_.options.body_timeout_ms));
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, size_t) {
        self->OnWritten(error);
    });
}

void Connection::OnWritten(beast::error_code error) {
    double duration_ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    // Logged before the error check, so failed writes are recorded too, and before the resets
    // below, which clear the fields it reads. The size is that of response_'s body, so a HEAD
    // request logs 0 bytes.
    shared_.log.Write({NowMillis(), client_.empty() ? address_ : client_, method_, path_,
                       static_cast<int>(response_.result_int()), response_.payload_size().value_or(0), duration_ms});
    busy_ = false;
    // Zero tells Refuse that no complete head has been seen for the next request.
    started_ = {};
    parser_.reset();
    method_ = path_ = "-";
    client_.clear();
    if (error) return Shutdown();
    if (!response_.keep_alive()) return Linger();
    // Close came during the write, after the answer had already promised to keep the connection
    // open.
    if (closing_) return Shutdown();
    if (buffer_.size() == 0) return WaitForNextRequest();
    // A pipelined request is already here; its head's deadline starts now.
    stream_.expires_after(Millis(shared_.options.head_timeout_ms));
    ReadHead();
}

void Connection::Refuse(int status, ErrorCode code, std::string_view message) {
    // After a fault it is not known where the next request would begin, so the connection cannot
    // be reused. head_only_ may still be left over from the previous request.
    keep_alive_ = false;
    head_only_ = false;
    // A fault found before OnHead has no start time; without this the logged duration would count
    // from the clock's epoch.
    if (started_ == Clock::time_point{}) started_ = Clock::now();
    Write({status, ErrorBody(code, message)});
}

void Connection::Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Set once for all of Drain's reads, so a client that keeps sending cannot prolong it.
    stream_.expires_after(kLingerTime);
    Drain(0);
}

// Throws away what arrives and ends at a read error, the deadline or the byte limit. With full
// reads of 4096 bytes, the 64th reaches 262144 and closes the connection.
void Connection::Drain(size_t drained) {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadChunk),
                            [self = shared_from_this(), drained](beast::error_code error, size_t size) {
                                if (error || drained + size >= kLingerBytes) return self->Shutdown();
                                self->Drain(drained + size);
                            });
}

// Starts no further step, so once the pending callbacks and other holders let go, the destructor
// runs and frees the address's slot.
void Connection::Shutdown() {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    stream_.close();
}

}  // namespace tabby::server
