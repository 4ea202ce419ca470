#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Engine;
}

namespace orchard::net {

// What a GET brought: the text, or why there is none.
struct WebResult {
    bool ok = false;
    std::string text;
    std::string error;
};

// How long a request may take and how much of an answer is read.
struct WebLimits {
    long timeoutMs = 5000;
    long connectTimeoutMs = 3000;
    std::size_t maxBytes = 16 * 1024;
};

// One GET through libcurl, on a worker thread of its own: the game's only thread besides the
// frame thread, kept to this file. The frame thread only polls for the answer, so it never
// waits for the network. TLS peers are verified; plain http goes only to this machine;
// redirects are not followed; an answer larger than the limit is an error, not cut short.
class WebRequest {
public:
    WebRequest(std::string url, WebLimits limits);
    ~WebRequest();  // asks the transfer to stop and waits for its thread
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // The answer once the transfer has ended; none while it runs.
    std::optional<WebResult> Poll();

    // What the worker and the frame thread share (the transfer's own, in the source).
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// Whether a plain-http address names this machine (localhost, 127.x.x.x, [::1]).
bool LoopbackHttp(const std::string& url);

// A web client for the engine: each GET runs as a WebRequest whose answer a routine of the
// engine polls and hands to `done` in the frame it arrives. Requests still running when the
// engine goes are stopped then.
using WebGet = std::function<void(const std::string& url, std::function<void(WebResult)> done)>;
WebGet MakeWebGet(engine::Engine& engine, WebLimits limits = {});

}  // namespace orchard::net
