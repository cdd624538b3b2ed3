/*
 * start() turns a request into a configured easy handle on one shared multi handle, and poll()
 * drives that handle and turns finished transfers into responses. A start that fails and a
 * transfer that ends both go through finish(), so the caller learns of either from poll().
 * transfers_ owns what is open and ended_ holds what waits to be collected. cancel() clears an id
 * from both, so a response that is already queued is dropped too.
 */
#include "engine/curl/CurlTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace eng {

namespace {

void globalInit() {
    // The flag is shared by all transports, so a second one does not initialise libcurl again.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Not called for CURLE_OK, and poll() tests for a hit cap first: the write error that causes would
// otherwise fall to the default and read as ConnectionFailed.
HttpResponse::Result resultOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Result::TimedOut;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING: return HttpResponse::Result::Malformed;
        default: return HttpResponse::Result::ConnectionFailed;
    }
}

}  // namespace

// Must stay at one address while its handle lives, because libcurl keeps the raw pointer given as
// CURLOPT_WRITEDATA; hence the unique_ptr in the map.
struct CurlTransport::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string tag;
    std::string body;
    size_t cap = 0;
    bool overflow = false;

    ~Transfer() {
        // The handle goes first: libcurl does not copy the header list, it only points to it.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // A chunk that would cross the cap is dropped whole. With a cap of 100 and 90 bytes held,
        // 10 more are taken but 11 end the transfer.
        if (t->body.size() + n > t->cap) {
            t->overflow = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

CurlTransport::CurlTransport() {
    globalInit();
    multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Handles are detached before clear() destroys them, and the multi handle goes last.
    for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi, t->easy);
    transfers_.clear();
    if (multi) curl_multi_cleanup(multi);
}

void CurlTransport::finish(uint64_t id, HttpResponse response) { ended_.emplace_back(id, std::move(response)); }

void CurlTransport::start(uint64_t id, const HttpRequest& request) {
    auto t = std::make_unique<Transfer>();
    t->tag = request.tag;
    t->cap = request.maxReplyBytes;
    // Queues the failure for poll(). The local t still owns handle and headers at that point, so
    // returning frees them.
    auto fail = [&](HttpResponse::Result result, const char* why) {
        HttpResponse r;
        r.result = result;
        r.tag = request.tag;
        r.error = why;
        finish(id, std::move(r));
    };
    if (!multi_ || !(t->easy = curl_easy_init())) return fail(HttpResponse::Result::ConnectionFailed, "no curl handle");
    CURL* e = t->easy;

    // Each option is set only while ok holds, so one that libcurl refuses stops the request
    // instead of being silently left out.
    bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    // A connection of its own: on a reused one that the peer had closed,
    // libcurl would send the request a second time.
    ok = ok && curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (ok && !request.caFile.empty()) {
        // The bundle replaces the system's roots: no directory of roots beside it.
        ok = curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str()) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds > 0 ? request.connectTimeoutSeconds : 15L) == CURLE_OK;
    // libcurl takes 0 as no limit at all, so zero and negative values become 60 seconds.
    ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT, request.timeoutSeconds > 0 ? request.timeoutSeconds : 60L) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write) == CURLE_OK;
    ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()) == CURLE_OK;
    // poll() reads the id back from here to find the transfer.
    ok = ok && curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id))) == CURLE_OK;
    if (ok && request.method == "POST") {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes: a body with
        // zero bytes inside goes out whole, and the request need not outlive this call.
        ok = curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())) == CURLE_OK &&
             curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str()) == CURLE_OK;
    } else if (ok && request.method != "GET") {
        // GET is libcurl's default and needs no option; any other method is refused here.
        ok = false;
    }
    for (const std::string& h : request.headers) {
        // On failure the append returns null and leaves the old list intact, so t->headers is
        // replaced only on success.
        curl_slist* grown = curl_slist_append(t->headers, h.c_str());
        if (!grown) ok = false;
        else t->headers = grown;
    }
    // No "Expect: 100-continue" pause before a small body.
    if (curl_slist* grown = curl_slist_append(t->headers, "Expect:")) t->headers = grown;
    ok = ok && curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers) == CURLE_OK;
    if (!ok) return fail(HttpResponse::Result::Malformed, "request refused by the transport");

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
        return fail(HttpResponse::Result::ConnectionFailed, "cannot start the transfer");
    // Only a transfer the multi handle accepted gets here. The id must not belong to one still
    // open, which this would replace.
    transfers_[id] = std::move(t);
}

void CurlTransport::cancel(uint64_t id) {
    std::erase_if(ended_, [id](const auto& e) { return e.first == id; });
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it);
}

std::vector<std::pair<uint64_t, HttpResponse>> CurlTransport::poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (multi && !transfers_.empty()) {
        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            uint64_t id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;
            Transfer& t = *it->second;
            HttpResponse r;
            r.tag = t.tag;
            // Read now, because msg does not survive curl_multi_remove_handle() below.
            CURLcode code = msg->data.result;
            if (code == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
                // Any HTTP status counts as answered: a 404 arrives here with status 404 and its
                // body.
                r.result = HttpResponse::Result::Answered;
                r.status = static_cast<int>(status);
                r.body = std::move(t.body);
            } else if (t.overflow) {
                r.result = HttpResponse::Result::TooLarge;
                r.error = "reply larger than the cap";
            } else {
                r.result = resultOf(code);
                r.error = curl_easy_strerror(code);
            }
            curl_multi_remove_handle(multi, t.easy);
            // This destroys t, so r has taken what it needs beforehand.
            transfers_.erase(it);
            finish(id, std::move(r));
        }
    }
    // Outside the block above, so failures queued by start() are handed over even when no transfer
    // is open.
    return std::exchange(ended_, {});
}

}  // namespace eng
