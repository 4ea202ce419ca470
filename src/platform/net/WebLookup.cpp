/*
 * Runs each GET on a thread of its own while the frame thread only polls. The function from
 * MakeWebGet creates a WebRequest, keeps it in the engine's Lookups and starts Deliver, which asks
 * Poll every 0.02 real seconds and then hands the result to the callback. On the worker, Transfer
 * refuses addresses that are neither https nor loopback http, sets up libcurl and turns its
 * outcome into a WebResult. Shared is where the two threads meet.
 */
#include "platform/net/WebLookup.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Routine.h"

namespace orchard::net {

// The mutex guards only the answer, and stop is atomic. maxBytes is set before the thread starts;
// body and tooLarge are touched by the worker alone, so they need no lock.
struct WebRequest::Shared {
    std::mutex mutex;
    std::optional<WebResult> answer;
    std::atomic<bool> stop{false};
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

namespace {

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<WebRequest::Shared*>(user);
    const size_t n = size * count;
    // Counted before appending: with a limit of 16384 and 16000 bytes held, a chunk of 500 would
    // make 16500, so none of it is kept. The flag lets Transfer tell this from other write errors.
    if (s.body.size() + n > s.maxBytes) {
        s.tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    s.body.append(data, n);
    return n;
}

// A nonzero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK, which Transfer
// reports as "stopped".
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequest::Shared*>(user)->stop.load() ? 1 : 0;
}

// libcurl's global state is set up once, on the first request, before any worker starts.
void GlobalInit() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

WebResult Transfer(const std::string& url, const WebLimits& limits, WebRequest::Shared& s) {
    WebResult a;
    if (url.rfind("https://", 0) != 0 && !LoopbackHttp(url)) {
        a.error = "only https, or plain http to this machine, is asked";
        return a;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        a.error = "no web client";
        return a;
    }
    char why[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, why);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
    // A followed redirect could lead to an address the check above never saw.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread may not take signals
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(limits.connectTimeoutMs, limits.timeoutMs));
    // This refuses an answer whose length is announced up front; Write catches one that grows past
    // the limit unannounced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Orchard/" ORCHARD_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);
    // Progress callbacks are off by default; without this line the stop flag would never be read.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) {
        a.ok = true;
        a.text = std::move(s.body);
    } else if (s.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        a.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        a.error = "stopped";
    } else {
        a.error = *why ? why : curl_easy_strerror(code);
    }
    return a;
}

// The requests of one engine; its end stops those still running.
struct Lookups {
    WebLimits limits;
    std::vector<std::shared_ptr<WebRequest>> running;
};

engine::Routine Deliver(std::shared_ptr<WebRequest> request, Lookups* lookups, std::function<void(WebResult)> done) {
    std::optional<WebResult> answer;
    while (!(answer = request->Poll())) co_await engine::RealSeconds(0.02);
    // The thread has ended: dropping the request now waits for nothing.
    std::erase(lookups->running, request);
    done(std::move(*answer));
}

}  // namespace

bool LoopbackHttp(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (url.rfind(kScheme, 0) != 0) return false;
    const std::string rest = url.substr(kScheme.size());
    const std::string host = rest.rfind('[', 0) == 0 ? rest.substr(0, rest.find(']') + 1) : rest.substr(0, rest.find_first_of(":/"));
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8, written as four numbers.
    int a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    return std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b >= 0 && b < 256 && c >= 0 &&
           c < 256 && d >= 0 && d < 256;
}

WebRequest::WebRequest(std::string url, WebLimits limits) : shared_(std::make_shared<Shared>()) {
    GlobalInit();
    shared_->maxBytes = limits.maxBytes;
    worker_ = std::thread([s = shared_, url = std::move(url), limits] {
        WebResult a = Transfer(url, limits, *s);
        std::lock_guard lock(s->mutex);
        s->answer = std::move(a);
    });
}

WebRequest::~WebRequest() {
    // The flag has to be set before the join, or the destructor would wait until the transfer
    // finished or timed out.
    shared_->stop = true;
    if (worker_.joinable()) worker_.join();
}

std::optional<WebResult> WebRequest::Poll() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->answer) return std::nullopt;
    return shared_->answer;
}

WebGet MakeWebGet(engine::Engine& engine, WebLimits limits) {
    Lookups& lookups = engine.Shared<Lookups>();
    // One Lookups serves the whole engine, so a later call changes the limits of web clients made
    // earlier too.
    lookups.limits = limits;
    return [&engine, &lookups](const std::string& url, std::function<void(WebResult)> done) {
        auto request = std::make_shared<WebRequest>(url, lookups.limits);
        lookups.running.push_back(request);
        engine.routines().Start(Deliver(request, &lookups, std::move(done)), nullptr);
    };
}

}  // namespace orchard::net
