/*
 * Runs HttpGet against a server on the loopback interface and checks what a caller can observe:
 * completion, status, text, byte count, error and how soon a request ends. A typical test
 * registers an answer on the server, starts a request for that path, waits or polls until it is
 * done and then compares the result, often through the expect helpers, which demand a finished
 * request. Paths that stall keep a request running, and waitForHeld tells the test that it has
 * reached the server. Started requests are declared after the server they talk to, so they are
 * destroyed before it.
 */
#include "platform/services/HttpGet.hpp"

#include "tests/support/LoopbackHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous upper bound for anything that should finish quickly on loopback; a
// test only runs into it when the client is broken.
constexpr auto kPatience = 5s;

// Short limits so that a stalled request ends fast.
constexpr HttpTimeouts kShort{1, 1};

// Measured on the steady clock, so a change of the system time during a test cannot distort the
// limits checked against it.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls like the game's frame loop does, until `pred` holds or the patience runs out.
template <typename Pred>
bool pollUntil(Pred pred) {
    // The deadline is fixed once, so a slow predicate uses up the same five seconds instead of
    // extending them.
    const auto deadline = Clock::now() + kPatience;
    while (!pred()) {
        // The predicate is asked before the clock: one that already holds returns without
        // sleeping, and one that turns true during the last sleep still counts as success.
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The server answers the path with r from now on, and get asks it.
void startServed(HttpGet& get, LoopbackHttpServer& server, const std::string& path,
                 const LoopbackHttpServer::Response& r, HttpTimeouts t = {}) {
    // The answer has to be registered before Start, because the request may reach the server at
    // any moment after it.
    server.serve(path, r);
    get.Start(server.url(path), t);
}

void expectSucceeded(const HttpGet& get, const std::string& body, int status = 200) {
    EXPECT_TRUE(get.isDone());
    EXPECT_FALSE(get.failed()) << get.error();
    EXPECT_EQ(get.status(), status);
    EXPECT_EQ(get.error(), "");
    EXPECT_EQ(get.text(), body);
    // size() also counts NUL bytes, so this compares real byte counts: the body a, NUL, b must be
    // reported as 3.
    EXPECT_EQ(get.bytesDownloaded(), body.size());
}

// A failed request with an error that says why, and what (if anything) arrived before it failed.
void expectFailedWith(const HttpGet& get, int status, const std::string& body) {
    EXPECT_TRUE(get.isDone());
    EXPECT_TRUE(get.failed());
    EXPECT_EQ(get.status(), status);
    EXPECT_NE(get.error(), "");
    EXPECT_EQ(get.text(), body);
    EXPECT_EQ(get.bytesDownloaded(), body.size());
}

// Status 0 and an empty text are also what an unstarted request reports, so the isDone and failed
// checks in expectFailedWith are what tell the two apart.
void expectFailedWithoutResponse(const HttpGet& get) { expectFailedWith(get, 0, ""); }

// ---------------------------------------------------------------------------
// Lifecycle

TEST(HttpGetLifecycle, NothingIsReportedBeforeStart) {
    HttpGet get;
    EXPECT_FALSE(get.isStarted());
    EXPECT_FALSE(get.isDone());
    EXPECT_FALSE(get.failed());
    EXPECT_EQ(get.bytesDownloaded(), 0u);
    EXPECT_EQ(get.text(), "");
    EXPECT_EQ(get.status(), 0);
    EXPECT_EQ(get.error(), "");
    // Waiting on a request that was never started has to report false. The 10 ms limit keeps the
    // test quick even if the call uses all of it.
    EXPECT_FALSE(get.waitUntilDone(10ms));
    EXPECT_EQ(get.maxBodyBytes(), HttpGet::kDefaultMaxBodyBytes);
}

TEST(HttpGetLifecycle, DestroyingAnUnstartedRequestIsHarmless) {
    // The counter belongs to the class and not to one object, so it is compared with its earlier
    // value rather than with zero.
    const int before = HttpGet::inFlight();
    auto get = std::make_unique<HttpGet>();
    EXPECT_NO_THROW(get.reset());
    // Nothing was left running on its behalf, and requests after it work as usual.
    EXPECT_EQ(HttpGet::inFlight(), before);
    EXPECT_TRUE(HttpGet::WaitForAllDone(1000ms));
    LoopbackHttpServer server;
    server.serve("/v.txt", "1.0");
    HttpGet next;
    next.Start(server.url("/v.txt"));
    ASSERT_TRUE(next.waitUntilDone(5000ms));
    EXPECT_EQ(next.text(), "1.0");
}

TEST(HttpGetLifecycle, SecondStartThrowsWhileRunningAndAfterDone) {
    LoopbackHttpServer server;
    server.serve("/v.txt", "1.0");
    server.stall("/stall");

    HttpGet running;
    running.Start(server.url("/stall"));
    // Once the server holds the connection, the request is certainly under way, so the second
    // Start below meets a running transfer and not one about to begin.
    ASSERT_TRUE(server.waitForHeld(1, kPatience));
    EXPECT_THROW(running.Start(server.url("/v.txt")), std::logic_error);
    EXPECT_FALSE(running.isDone());

    HttpGet finished;
    finished.Start(server.url("/v.txt"));
    ASSERT_TRUE(finished.waitUntilDone(kPatience));
    EXPECT_THROW(finished.Start(server.url("/v.txt")), std::logic_error);
    expectSucceeded(finished, "1.0");
    // Both rejected calls asked for this path as well. A Start that threw but still sent its
    // request would push the count above the single successful one.
    EXPECT_EQ(server.requests("/v.txt"), 1u);
}

TEST(HttpGetLifecycle, NonPositiveTimeoutsAreRejectedWithoutStarting) {
    LoopbackHttpServer server;
    server.serve("/v.txt", "1.0");
    // Each pair breaks just one limit, connect or total, with zero or a negative number. The other
    // limit stays valid, so a missing check on either one shows up.
    const HttpTimeouts bad[] = {{0, 10}, {5, 0}, {-1, 10}, {5, -3}};
    for (const HttpTimeouts& t : bad) {
        SCOPED_TRACE("connect " + std::to_string(t.connectSeconds) + " total " +
                     std::to_string(t.totalSeconds));
        HttpGet get;
        EXPECT_THROW(get.Start(server.url("/v.txt"), t), std::invalid_argument);
        // A rejected call must not count as the one permitted Start, or the valid call below would
        // throw std::logic_error.
        EXPECT_FALSE(get.isStarted());
        // The object is still usable with valid limits.
        get.Start(server.url("/v.txt"));
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        expectSucceeded(get, "1.0");
    }
}

// ---------------------------------------------------------------------------
// Successful transfers

struct BodyCase {
    const char* name;
    std::string body;
    // When false, the server announces no length and the closing of the connection marks the end
    // of the body.
    bool sendLength;
    int status = 200;
};

TEST(HttpGetBody, BodyArrivesExactlyWithItsByteCount) {
    // The NUL case passes its length of 3 explicitly, because a std::string built from the literal
    // alone would stop at the NUL and hold a single character.
    const std::vector<BodyCase> cases = {
        {"version string", "1.4.2", true},
        {"trailing line end is kept", "1.4.2\n", true},
        {"windows line end is kept", "1.4.2\r\n", true},
        {"surrounding spaces are kept", "  1.4.2 ", true},
        {"embedded NUL byte", std::string("a\0b", 3), true},
        {"html page", "<html><body>hello</body></html>", true},
        {"64 KiB body", std::string(64 * 1024, 'x'), true},
        {"body ended by close", "1.4.2\n", false},
        {"large body ended by close", std::string(200 * 1024, 'y'), false},
        // An empty body is done and not failed.
        {"200 with zero length", "", true},
        {"200 closed at once", "", false},
        {"204 no content", "", false, 204},
    };
    LoopbackHttpServer server;
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer::Response r;
        r.body = c.body;
        r.status = c.status;
        r.sendLength = c.sendLength;
        HttpGet get;
        // The same path is registered again in each round, so each answer takes the place of the
        // one before it.
        startServed(get, server, "/file", r);
        EXPECT_TRUE(get.isStarted());
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        expectSucceeded(get, c.body, c.status);
    }
}

TEST(HttpGetBody, DoneIsSeenByPollingWithoutBlocking) {
    LoopbackHttpServer server;
    server.serve("/v.txt", "2.0.1");
    HttpGet get;
    get.Start(server.url("/v.txt"));
    // waitUntilDone is not called here, so the request has to finish on its own while the caller
    // merely looks.
    ASSERT_TRUE(pollUntil([&] { return get.isDone(); }));
    expectSucceeded(get, "2.0.1");
}

TEST(HttpGetBody, ByteCountGrowsWhileTheBodyIsStillArriving) {
    LoopbackHttpServer server;
    LoopbackHttpServer::Response r;
    r.body = std::string(1000, 'p');
    // Of the 1000 bytes the server sends 300 and then holds the connection open, which gives the
    // test a stable point in the middle of the body.
    r.stallAfterBytes = 300;
    HttpGet get;
    startServed(get, server, "/partial", r);
    // Polling for at least 300 lets an overshoot end the loop at once, and the exact check after
    // it then reports the wrong count instead of a time-out.
    ASSERT_TRUE(pollUntil([&] { return get.bytesDownloaded() >= 300; }));
    EXPECT_EQ(get.bytesDownloaded(), 300u);
    // The server holds the rest back, so the request cannot have finished.
    EXPECT_FALSE(get.isDone());
    EXPECT_EQ(get.text(), "");  // only published once done
}

TEST(HttpGetBody, RedirectsAreFollowed) {
    LoopbackHttpServer server;
    server.serve("/latest.txt", "3.1");
    server.redirect("/moved", server.url("/latest.txt"), 302);
    // This path needs two hops, /moved-twice to /moved to /latest.txt, while the first one needs a
    // single hop.
    server.redirect("/moved-twice", server.url("/moved"), 301);
    for (const char* path : {"/moved", "/moved-twice"}) {
        SCOPED_TRACE(path);
        HttpGet get;
        get.Start(server.url(path));
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        // The default status of 200 applies, so the request must report the final answer and not
        // the 301 or 302 that led to it.
        expectSucceeded(get, "3.1");
    }
    // One request for each of the two starts: every chain ends at the target exactly once.
    EXPECT_EQ(server.requests("/latest.txt"), 2u);
}

TEST(HttpGetBody, ConcurrentRequestsDoNotInterfere) {
    LoopbackHttpServer server;
    server.stall("/probe");  // a probe that never answers must not hold the others back
    constexpr int kCount = 8;
    for (int i = 0; i < kCount; ++i) {
        server.serve("/f" + std::to_string(i), "body-" + std::to_string(i));
    }
    HttpGet probe;
    probe.Start(server.url("/probe"));
    // Held by pointer, so when the vector grows it moves the pointers and leaves the running
    // requests where they are.
    std::vector<std::unique_ptr<HttpGet>> gets;
    for (int i = 0; i < kCount; ++i) {
        gets.push_back(std::make_unique<HttpGet>());
        gets.back()->Start(server.url("/f" + std::to_string(i)));
    }
    // The waits begin only after all eight requests were started, so the transfers can overlap.
    // Each body carries its index, which exposes answers that were mixed up.
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(gets[i]->waitUntilDone(kPatience));
        expectSucceeded(*gets[i], "body-" + std::to_string(i));
    }
    EXPECT_FALSE(probe.isDone());
}

// ---------------------------------------------------------------------------
// Failures

TEST(HttpGetFailure, HttpErrorStatusFailsButKeepsTheBody) {
    struct Case {
        int status;
        std::string body;
    };
    const Case cases[] = {
        {400, "bad"}, {403, "forbidden"}, {404, "missing"}, {500, "oops"}, {503, ""},
    };
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.serve("/err", c.body, c.status);
        HttpGet get;
        get.Start(server.url("/err"));
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        // Unlike a refused connection, an error status comes with a complete response, so failed()
        // is true while status and text still hold what the server sent.
        EXPECT_TRUE(get.failed());
        EXPECT_EQ(get.status(), c.status);
        // The error text must contain the number itself, for example 404, whatever the words
        // around it are.
        EXPECT_NE(get.error().find(std::to_string(c.status)), std::string::npos) << get.error();
        EXPECT_EQ(get.text(), c.body);
        EXPECT_EQ(get.bytesDownloaded(), c.body.size());
    }
}

TEST(HttpGetFailure, UnknownPathIsNotFound) {
    LoopbackHttpServer server;
    HttpGet get;
    get.Start(server.url("/nothing-here.txt"));
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    EXPECT_TRUE(get.failed());
    EXPECT_EQ(get.status(), 404);
}

TEST(HttpGetFailure, ConnectionRefusedFailsQuickly) {
    ClosedLoopbackPort closed;
    HttpGet get;
    const auto start = Clock::now();
    get.Start(closed.url("/v.txt"), HttpTimeouts{5, 10});
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    // Well inside the connect time-out: the refusal itself ends the request.
    EXPECT_LT(secondsSince(start), 3.0);
    expectFailedWithoutResponse(get);
}

TEST(HttpGetFailure, StalledServerFailsAfterTheTotalTimeout) {
    LoopbackHttpServer server;
    server.stall("/stall");
    HttpGet get;
    const auto start = Clock::now();
    get.Start(server.url("/stall"), kShort);
    ASSERT_TRUE(server.waitForHeld(1, kPatience));
    // The total limit is one second, so a request that has only just reached the server must still
    // be running.
    EXPECT_FALSE(get.isDone());
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    const double elapsed = secondsSince(start);
    // The lower bound shows that the time-out ended the request and not some earlier failure. It
    // lies slightly under the one-second limit to leave room for timer inaccuracy.
    EXPECT_GE(elapsed, 0.9);
    EXPECT_LT(elapsed, 4.0);
    expectFailedWithoutResponse(get);
    // A single request also shows that the client does not try again after a time-out.
    EXPECT_EQ(server.requests("/stall"), 1u);
    // The client hung up when it gave up.
    EXPECT_TRUE(server.waitForNoneHeld(kPatience));
}

TEST(HttpGetFailure, BodyThatStopsHalfwayTimesOutWithWhatArrived) {
    LoopbackHttpServer server;
    LoopbackHttpServer::Response r;
    r.body = "1.2.3-and-the-rest";
    r.stallAfterBytes = 5;
    HttpGet get;
    startServed(get, server, "/partial", r, kShort);
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    // The first 5 bytes of the body are 1.2.3, which looks like a complete answer, and the status
    // is already 200. Only failed() tells a caller that the rest is missing.
    expectFailedWith(get, 200, "1.2.3");
}

TEST(HttpGetFailure, BodyLargerThanTheCapFails) {
    struct Case {
        const char* name;
        std::size_t cap;
        std::size_t bodySize;
        bool sendLength;
        bool fails;
    };
    const std::size_t def = HttpGet::kDefaultMaxBodyBytes;
    // The cap is inclusive: 16 bytes pass under a cap of 16 and 17 fail. An announced length can
    // give the excess away before the body arrives, while an unannounced one shows only as the
    // bytes are counted, so both ways are tried.
    const Case cases[] = {
        {"default cap, announced length over it", def, def + 1, true, true},
        {"default cap, unannounced length over it", def, def + 1, false, true},
        {"default cap, exactly at it", def, def, true, false},
        {"small cap, announced length over it", 16, 17, true, true},
        {"small cap, unannounced length over it", 16, 17, false, true},
        {"small cap, far over it without length", 16, 100000, false, true},
        {"small cap, exactly at it without length", 16, 16, false, false},
    };
    LoopbackHttpServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer::Response r;
        r.body = std::string(c.bodySize, 'z');
        r.sendLength = c.sendLength;
        HttpGet get(c.cap);
        startServed(get, server, "/big", r);
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        EXPECT_EQ(get.failed(), c.fails) << get.error();
        // How much of an oversized body is kept is left open. It may be anything up to the cap,
        // but never more, and text and byte count must agree on it.
        EXPECT_LE(get.bytesDownloaded(), c.cap);
        EXPECT_EQ(get.text().size(), get.bytesDownloaded());
        if (c.fails) {
            // Looking for this word separates a failure caused by the cap from a time-out or a
            // broken connection, which would also set failed().
            EXPECT_NE(get.error().find("exceeds"), std::string::npos) << get.error();
        } else {
            EXPECT_EQ(get.text().size(), c.bodySize);
        }
    }
}

TEST(HttpGetFailure, OnlyHttpAndHttpsSchemesAreUsed) {
    LoopbackHttpServer server;
    server.serve("/", "served");
    const std::vector<std::string> refused = {
        "file:///etc/hostname",
        server.url("ftp", "/"),
        server.url("telnet", "/"),
        server.url("dict", "/"),
        server.url("gopher", "/"),
        server.url("ldap", "/"),
        server.url("smtp", "/"),
        server.url("scp", "/"),
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        HttpGet get;
        const auto start = Clock::now();
        get.Start(url, kShort);
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        EXPECT_LT(secondsSince(start), 0.9);  // refused up front, not timed out
        expectFailedWithoutResponse(get);
    }
    // Connections are counted rather than requests, because a client speaking one of the other
    // protocols could connect without ever sending an HTTP request.
    EXPECT_EQ(server.connections(), 0u);
}

TEST(HttpGetFailure, RedirectToAnotherSchemeIsRefused) {
    LoopbackHttpServer server;
    server.redirect("/to-file", "file:///etc/hostname");
    server.redirect("/to-ftp", server.url("ftp", "/"));
    for (const char* path : {"/to-file", "/to-ftp"}) {
        SCOPED_TRACE(path);
        HttpGet get;
        get.Start(server.url(path), kShort);
        ASSERT_TRUE(get.waitUntilDone(kPatience));
        EXPECT_TRUE(get.failed());
        // The status is not checked, since the redirect is itself an HTTP response. What matters
        // is that nothing from the refused target turns up as text.
        EXPECT_EQ(get.text(), "");
    }
    // Only the two redirecting requests reached the server.
    EXPECT_EQ(server.connections(), 2u);
}

TEST(HttpGetFailure, RedirectLoopFails) {
    LoopbackHttpServer server;
    server.redirect("/a", server.url("/b"));
    server.redirect("/b", server.url("/a"));
    HttpGet get;
    // The two paths send the client back and forth without end, so the request finishes only if
    // the client gives up by itself. The test accepts any error as the reason, as long as it comes
    // within kPatience.
    get.Start(server.url("/a"));
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    EXPECT_TRUE(get.failed());
    EXPECT_NE(get.error(), "");
}

TEST(HttpGetFailure, HttpsIsAllowedThroughToTheServer) {
    // A plain-text server cannot complete a TLS handshake, but the connection
    // attempt shows the scheme was not refused.
    LoopbackHttpServer server;
    HttpGet get;
    get.Start(server.url("https", "/v.txt"), kShort);
    ASSERT_TRUE(get.waitUntilDone(kPatience));
    EXPECT_TRUE(get.failed());
    // Exactly one connection: a second would mean that the client tried again after the failed
    // handshake.
    EXPECT_EQ(server.connections(), 1u);
}

// ---------------------------------------------------------------------------
// Destruction while running

TEST(HttpGetShutdown, DestructorAbortsARunningTransferPromptly) {
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"waiting for the response", "/stall"},
        {"in the middle of the body", "/partial"},
    };
    LoopbackHttpServer server;
    server.stall("/stall");
    LoopbackHttpServer::Response r;
    r.body = std::string(100, 'q');
    // Sends 10 of the 100 bytes and then stalls, so the destructor meets a transfer that has
    // already received part of its body.
    r.stallAfterBytes = 10;
    server.serve("/partial", r);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto get = std::make_unique<HttpGet>();
        get->Start(server.url(c.path), HttpTimeouts{5, 10});
        ASSERT_TRUE(server.waitForHeld(1, kPatience));
        EXPECT_FALSE(get->isDone());
        const auto start = Clock::now();
        // Destroys the request while the server still holds it. With limits of 5 and 10 seconds,
        // no time-out can end the transfer inside the 3 seconds allowed below.
        get.reset();
        // The transfer library checks for the abort about once a second; far
        // below the 10 s time-out.
        EXPECT_LT(secondsSince(start), 3.0);
        // This also prepares the next round: a connection still held from this one could satisfy
        // its waitForHeld before the new request has arrived.
        EXPECT_TRUE(server.waitForNoneHeld(kPatience));
    }
}

TEST(HttpGetShutdown, DestructorRightAfterStartDoesNotHang) {
    LoopbackHttpServer server;
    server.stall("/stall");
    ClosedLoopbackPort closed;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const auto start = Clock::now();
        {
            // The inner scope puts both destructors, b first and then a, inside the measured time.
            // Nothing waits between Start and destruction, so the abort can hit a request at any
            // early stage, and ten rounds vary the moment.
            HttpGet a;
            a.Start(server.url("/stall"), HttpTimeouts{5, 10});
            HttpGet b;
            b.Start(closed.url("/"), HttpTimeouts{5, 10});
        }
        EXPECT_LT(secondsSince(start), 3.0);
    }
}

}  // namespace
