#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bridge/AdsManager.h"
#include "engine/Engine.h"
#include "frontend/App.h"
#include "platform/net/WebLookup.h"
#include "kit/MenuSettings.h"
#include "support/Process.h"

namespace {

using orchard::net::WebLimits;
using orchard::net::WebRequest;
using orchard::net::WebResult;

// A web server on 127.0.0.1 for one kind of answer, on a port of its own; it serves the
// connections that come within a few seconds and then stops by itself.
class LocalServer {
public:
    enum class Kind { Answer, Slow, Oversized };

    LocalServer(Kind kind, std::string body = "") : kind_(kind), body_(std::move(body)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        const int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/iplookup/iplookup.php?format=js"; }
    int port() const { return port_; }

private:
    // Waits for `fd` to be readable, a tenth of a second at a time, until told to stop.
    bool Readable(int fd, int tenths) {
        for (int i = 0; i < tenths && !stop_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) return true;
        }
        return false;
    }
    void Serve() {
        for (int served = 0; served < 4 && Readable(fd_, 50); ++served) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384 && Readable(c, 20)) {
                const ssize_t n = read(c, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (kind_ == Kind::Slow) Readable(c, 30);  // three seconds, or until the client gives up
            std::string reply;
            if (kind_ == Kind::Oversized) {
                // No length given: the client finds out by reading.
                reply = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200 * 1024, 'x');
            } else {
                reply = "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nContent-Length: " + std::to_string(body_.size()) +
                        "\r\nConnection: close\r\n\r\n" + body_;
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(c);
        }
    }

    Kind kind_;
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port on which nothing listens: taken, then given back.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    bind(fd, reinterpret_cast<sockaddr*>(&at), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    close(fd);
    return ntohs(at.sin_port);
}

WebResult Wait(WebRequest& request) {
    for (int i = 0; i < 1000; ++i) {
        if (auto r = request.Poll()) return *r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {false, "", "the test gave up waiting"};
}

constexpr const char* kGuangdong = R"(var remote_ip_info = {"ret":1,"province":"\u5e7f\u4e1c","city":"\u6df1\u5733"};)";

// The lookup's transfer against a server on this machine: the answer comes; a server slower
// than the timeout, an answer beyond the size limit and a refused connection are errors, and
// the frame thread's poll never waits for any of them.
TEST(WebLookup, AnswersAndEveryWayATransferFails) {
    const WebLimits limits{.timeoutMs = 400, .connectTimeoutMs = 400, .maxBytes = 4096};
    {
        LocalServer server(LocalServer::Kind::Answer, kGuangdong);
        WebRequest request(server.url(), limits);
        const WebResult r = Wait(request);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.text, kGuangdong);
    }
    {
        LocalServer server(LocalServer::Kind::Slow, "late");
        WebRequest request(server.url(), limits);
        EXPECT_FALSE(request.Poll().has_value()) << "the poll answers at once, the transfer still runs";
        const WebResult r = Wait(request);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    }
    {
        LocalServer server(LocalServer::Kind::Oversized);
        WebRequest request(server.url(), limits);
        const WebResult r = Wait(request);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "the answer is larger than 4096 bytes");
        EXPECT_TRUE(r.text.empty());
    }
    {
        WebRequest request("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/iplookup/iplookup.php?format=js", limits);
        const WebResult r = Wait(request);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

// https is TLS or nothing: a server that speaks plain http is not asked in the clear instead;
// plain http goes nowhere but this machine, and nothing is sent to find that out.
TEST(WebLookup, HttpsIsNeverPlainAndPlainHttpOnlyStaysOnThisMachine) {
    const WebLimits limits{.timeoutMs = 1500, .connectTimeoutMs = 1500, .maxBytes = 4096};
    LocalServer server(LocalServer::Kind::Answer, kGuangdong);
    WebRequest tls("https://127.0.0.1:" + std::to_string(server.port()) + "/iplookup/iplookup.php?format=js", limits);
    const WebResult r = Wait(tls);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.text.empty());

    WebRequest away("http://geo.example.org/iplookup/iplookup.php?format=js", limits);
    EXPECT_EQ(Wait(away).error, "only https, or plain http to this machine, is asked");

    struct Case {
        const char* url;
        bool loopback;
    };
    for (const Case& c : {Case{"http://localhost:8080/x", true}, Case{"http://127.0.0.1/x", true}, Case{"http://127.1.2.3:9/x", true},
                          Case{"http://[::1]:80/x", true}, Case{"http://127.0.0.1.example.org/x", false},
                          Case{"http://localhost.example.org/x", false}, Case{"https://127.0.0.1/x", false},
                          Case{"http://10.0.0.1/x", false}})
        EXPECT_EQ(orchard::net::LoopbackHttp(c.url), c.loopback) << c.url;
}

// The game's menu asks the configured lookup at its first start and goes on at once; the
// answer, polled on the frame thread, switches adverts off for Guangdong. Without an address
// nothing is asked.
TEST(WebLookup, TheMenuAsksTheConfiguredAddressAndGuangdongSwitchesAdvertsOff) {
    struct Case {
        const char* what;
        const char* body;
        bool configured;
        bool adsAfter;
    };
    for (const Case& c : {Case{"Guangdong", kGuangdong, true, false},
                          Case{"elsewhere", R"(var remote_ip_info = {"ret":1,"province":"\u5317\u4eac"};)", true, true},
                          Case{"no address", kGuangdong, false, true}}) {
        SCOPED_TRACE(c.what);
        const auto dir = testsupport::ScratchDir("orchard-lookup");
        LocalServer server(LocalServer::Kind::Answer, c.body);
        std::filesystem::create_directories(dir / "data");
        if (c.configured) std::ofstream(dir / "data" / "extras.conf") << "where-are-you = http://127.0.0.1:" << server.port() << "\n";
        orchard::AppOptions options;
        options.seed = 3;
        options.dataDir = (dir / "data").string();
        int asked = 0;
        bool answered = false;
        orchard::DeviceParts parts;
        parts.install = [&](engine::Engine& e) {
            orchard::MenuSettingsOf(e).webGet = [get = orchard::net::MakeWebGet(e), &asked, &answered](const std::string& url, auto done) {
                ++asked;
                get(url, [done = std::move(done), &answered](WebResult r) {
                    answered = true;
                    done({r.ok, std::move(r.text), std::move(r.error)});
                });
            };
        };
        orchard::AdsManager::ShowAds = true;
        auto e = orchard::MakeGameEngine(options, parts);
        ASSERT_TRUE(e->scenes().LoadNow("MainMenu"));
        e->Step(1.0 / 60);
        EXPECT_EQ(asked, c.configured ? 1 : 0);
        for (int i = 0; i < 600 && c.configured && !answered; ++i) {
            e->Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(answered, c.configured);
        for (int i = 0; i < 10; ++i) e->Step(1.0 / 60);
        EXPECT_EQ(orchard::AdsManager::ShowAds, c.adsAfter);
        orchard::AdsManager::ShowAds = true;
    }
}

}  // namespace
