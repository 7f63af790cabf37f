/*
 * Puts the room core behind TCP with asio. An accept loop turns each admitted socket into a
 * session, which reads one length-prefixed frame at a time, checks it and hands the parsed message
 * to the core; the core answers through a callback that fills the session's write queue. Counts of
 * players online leave that path and go out in timed rounds. The handlers all run on the one
 * thread that runs the io_context. Bind comes before Run or Start, because its pending accept is
 * what keeps the loop from returning at once.
 */
#include "platform/services/RoomServer.hpp"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <thread>

using nlohmann::json;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
// Uses the error_code form because the peer may be gone already, and then asking for its endpoint
// fails.
std::string AddressOf(const tcp::socket& socket) {
    std::error_code ec;
    auto end = socket.remote_endpoint(ec);
    if (ec) return "an unknown address";
    return end.address().to_string() + ":" + std::to_string(end.port());
}
// Without the port, so that several connections from one machine share one entry in perHost.
std::string HostOf(const tcp::socket& socket) {
    std::error_code ec;
    auto end = socket.remote_endpoint(ec);
    return ec ? std::string() : end.address().to_string();
}
}  // namespace

struct RoomServer::Impl {
    struct Session;

    RoomServerOptions options;
    std::shared_ptr<RoomServiceCore> core;
    // Declared before the acceptor, the sessions and the timer that are built on it, so it is
    // destroyed after them.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    // Holds each session from Accept until End; besides this, only handlers under way keep one
    // alive.
    std::map<Session*, std::shared_ptr<Session>> sessions;
    std::map<std::string, size_t> perHost;
    std::atomic<size_t> open{0};
    // Bytes held for all sessions: bodies being read plus frames not yet fully written. Whoever
    // drops such bytes takes them off exactly once.
    std::atomic<size_t> buffered{0};
    std::atomic<bool> stopped{false};

    void Log(const std::string& line) {
        if (options.log)
            options.log(line);
        else
            std::fprintf(stderr, "roomd: %s\n", line.c_str());
    }

    // One connection. Its handlers can still run after End has closed it, so each checks closed
    // before touching the buffers.
    struct Session : std::enable_shared_from_this<Session> {
        Session(Impl& s, tcp::socket sock) : server(s), socket(std::move(sock)), idle(s.io) {
            // Kept as text now, since a closed socket can no longer tell its peer and End still
            // needs both.
            address = AddressOf(socket);
            host = HostOf(socket);
            tokens = server.options.maxMessagesPerSecond;
            refilled = Clock::now();
        }
        Impl& server;
        tcp::socket socket;
        asio::steady_timer idle;
        std::string address, host;
        int connection = 0;
        unsigned char header[room_wire::kHeaderBytes] = {};
        std::string body;
        std::deque<std::string> out;
        // Includes the frame being written, which leaves the count only when its write completes.
        size_t outBytes = 0;
        bool writing = false;
        bool connected = false;
        // An end has been asked for but not carried out; closed means it has been.
        bool ending = false;
        bool closed = false;
        double tokens = 0;
        Clock::time_point refilled;
        std::optional<nlohmann::json> pendingStats;
        bool statsWaiting = false;  // in the service's list of players whose count changed

        // Separate from the constructor because weak_from_this works only once a shared_ptr owns
        // the session. The callback holds a weak pointer, so the core's copy of it can't keep an
        // ended session alive.
        void Begin() {
            std::weak_ptr<Session> weak = weak_from_this();
            connection = server.core->AddConnection([weak](const RoomMessage& m) {
                if (auto s = weak.lock()) s->Queue(m);
            });
            server.Log(address + ": connection " + std::to_string(connection) + " opened");
            ArmIdle();
            ReadHeader();
        }

        // Called by the core (under its lock): never ends the connection here, only later.
        void Queue(const RoomMessage& m) {
            if (closed || ending) return;
            if (m.type == "rejected")
                server.Log(address + ": refused " + m.body.value("what", std::string()) + ": " +
                           m.body.value("reason", std::string()));
            else if (m.type == "joined")
                server.Log(address + ": " + (m.body.value("created", false) ? "opened " : "joined ") +
                           m.body.value("room", std::string()) + " as actor " + std::to_string(m.body.value("actor", 0)));
            else if (m.type == "connected")
                connected = true;
            if (m.type == "stats" && server.options.statsSeconds > 0) {
                // Every connect and disconnect of a version tells all its players the new count:
                // held here, the latest count last, until the service's next round of counts.
                pendingStats = m.body;
                server.StatsLater(*this);
                return;
            }
            Write(m);
        }

        void Write(const RoomMessage& m) {
            std::string frame = room_wire::Frame(m);
            // With the default cap of 1048576 bytes, 1048500 waiting and a frame of 100 end the
            // connection; a frame that lands exactly on the cap still goes out.
            if (outBytes + frame.size() > server.options.maxQueuedBytesPerPeer) {
                EndLater("it reads its answers too slowly (" + std::to_string(outBytes) + " bytes waiting)");
                return;
            }
            outBytes += frame.size();
            server.buffered += frame.size();
            out.push_back(std::move(frame));
            if (!writing) WriteNext();
        }

        // Keeps one write under way at a time, since two at once could mix their bytes on the
        // stream. The frame stays at the front of the deque until it is written; frames pushed
        // behind it don't move it.
        void WriteNext() {
            if (out.empty() || closed) {
                writing = false;
                return;
            }
            writing = true;
            auto self = shared_from_this();
            asio::async_write(socket, asio::buffer(out.front()), [self](std::error_code ec, size_t) {
                // End has emptied the queue and settled the counts by then, so front() would have
                // nothing to refer to.
                if (self->closed) return;
                size_t n = self->out.front().size();
                self->outBytes -= n;
                self->server.buffered -= n;
                self->out.pop_front();
                if (ec) {
                    self->End("the write failed: " + ec.message());
                    return;
                }
                self->WriteNext();
            });
        }

        // Setting a new expiry cancels the earlier wait, whose handler then sees an error and does
        // nothing. It is armed again only after a whole message was taken, so a frame that
        // trickles in for longer than idleSeconds ends the connection too.
        void ArmIdle() {
            idle.expires_after(std::chrono::milliseconds(static_cast<int64_t>(server.options.idleSeconds * 1000)));
            std::weak_ptr<Session> weak = weak_from_this();
            idle.async_wait([weak](std::error_code ec) {
                auto self = weak.lock();
                if (ec || !self) return;
                self->End("silent for " + std::to_string(static_cast<int>(self->server.options.idleSeconds)) + " s");
            });
        }

        void ReadHeader() {
            // The captured pointer keeps the session and the buffer alive until the read
            // completes, even when End runs meanwhile.
            auto self = shared_from_this();
            asio::async_read(socket, asio::buffer(header), [self](std::error_code ec, size_t) {
                if (self->closed) return;
                if (ec) {
                    self->End(ec == asio::error::eof ? "disconnected" : "the read failed: " + ec.message());
                    return;
                }
                uint32_t length = room_wire::ReadLength(self->header);
                if (length == 0) {
                    self->End("an empty frame");
                    return;
                }
                // Checked before a byte of the body is held.
                if (length > self->server.options.maxFrameBytes) {
                    self->End("a frame of " + std::to_string(length) + " bytes, past the cap of " +
                              std::to_string(self->server.options.maxFrameBytes));
                    return;
                }
                self->body.resize(length);
                // Counted at the full announced length, before its bytes arrive, because the
                // memory is already taken.
                self->server.buffered += length;
                self->ReadBody();
            });
        }

        void ReadBody() {
            auto self = shared_from_this();
            asio::async_read(socket, asio::buffer(body), [self](std::error_code ec, size_t) {
                if (self->closed) return;
                size_t held = self->body.size();
                self->server.buffered -= held;
                if (ec) {
                    // Emptied before End, which would otherwise take the same bytes off buffered a
                    // second time.
                    self->body.clear();
                    self->End(ec == asio::error::eof ? "disconnected in the middle of a frame"
                                                     : "the read failed: " + ec.message());
                    return;
                }
                std::string why;
                auto message = room_wire::ParseBody(self->body, &why);
                self->body.clear();
                // Asks for the memory back, so a quiet connection need not hold on to the size of
                // its largest frame.
                self->body.shrink_to_fit();
                if (!message) {
                    self->End(why);
                    return;
                }
                // Returning here starts no further read, which is what stops the loop for an ended
                // session.
                if (!self->Take(*message)) return;
                self->ArmIdle();
                self->ReadHeader();
            });
        }

        // False when the message ended the connection.
        bool Take(const RoomMessage& m) {
            const double rate = server.options.maxMessagesPerSecond;
            auto now = Clock::now();
            // The bucket refills with time and holds one second's worth at most. At a rate of 200,
            // an empty bucket has 2 tokens after 10 ms, and a client silent for a minute has 200,
            // not 12000.
            tokens = std::min(rate, tokens + rate * std::chrono::duration<double>(now - refilled).count());
            refilled = now;
            if (tokens < 1) {
                End("more than " + std::to_string(server.options.maxMessagesPerSecond) + " messages a second");
                return false;
            }
            tokens -= 1;
            // Answered here without the core and before the phase checks, so a client may ping
            // before it connects; it still costs a token.
            if (m.type == "ping") {
                Queue({"pong", {{"serial", m.body.value("serial", 0)}}});
                return !closed;
            }
            if (!connected && m.type != "connect") {
                End("a " + m.type + " message before connect");
                return false;
            }
            if (connected && m.type == "connect") {
                End("a second connect");
                return false;
            }
            server.core->Receive(connection, m);
            // The socket stays open: after this, a new connect is accepted and a room call is not.
            if (m.type == "disconnect") connected = false;
            // The backlog overflowed while the core was answering. The core's call has returned,
            // so the session can end now; the End that EndLater posted will find it closed.
            if (ending) {
                End(endReason);
                return false;
            }
            return !closed;
        }

        std::string endReason;
        // For ends that arise inside a call from the core: End calls the core again, so it has to
        // wait for a later turn of the loop. The first reason given is the one logged.
        void EndLater(std::string reason) {
            if (ending) return;
            ending = true;
            endReason = std::move(reason);
            auto self = shared_from_this();
            asio::post(server.io, [self] { self->End(self->endReason); });
        }

        // The caller must hold a shared_ptr to the session, since erasing it from the map may drop
        // the last other one.
        void End(const std::string& reason) {
            if (closed) return;
            // Set before the core is told, so whatever it sends back during DropConnection is
            // discarded and a second End does nothing.
            closed = true;
            server.Log(address + ": connection " + std::to_string(connection) + " ended: " + reason);
            server.core->DropConnection(connection);
            std::error_code ec;
            socket.shutdown(tcp::socket::shutdown_both, ec);
            socket.close(ec);
            idle.cancel();
            // Covers unwritten frames and a body still being read: 300 and 50 bytes take 350 off.
            // The cancelled handlers see closed and subtract nothing more.
            server.buffered -= outBytes + body.size();
            outBytes = 0;
            out.clear();
            body.clear();
            if (--server.perHost[host] == 0) server.perHost.erase(host);
            --server.open;
            server.sessions.erase(this);  // the last owner may be a handler still under way
        }
    };

    // The counts of players online go out in rounds, at most one round in statsSeconds: a
    // change with no round under way or due starts one at once, later changes wait for the next.
    // A round tells statsPerTurn players a turn of the loop, so the relayed calls of a service
    // of thousands of players never wait behind one pass over all of them.
    std::deque<std::weak_ptr<Session>> statsWaiting, statsRound;
    asio::steady_timer statsTimer{io};
    bool statsArmed = false;
    bool statsInRound = false;
    std::optional<Clock::time_point> statsRoundBegan;

    // The flag stays set from here until the session's turn in a round, so it is listed once
    // however often its count changes; a newer count just replaces pendingStats.
    void StatsLater(Session& s) {
        if (!s.statsWaiting) {
            s.statsWaiting = true;
            statsWaiting.push_back(s.weak_from_this());
        }
        ScheduleStatsRound();
    }

    void ScheduleStatsRound() {
        if (statsArmed || statsInRound || statsWaiting.empty()) return;
        const auto window = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.statsSeconds));
        // With a window of 1 s and a round begun at 10.0, a change at 10.3 arms the timer for
        // 11.0, while one at 12.5 begins a round at once.
        if (!statsRoundBegan || Clock::now() >= *statsRoundBegan + window) {
            BeginStatsRound();
            return;
        }
        statsArmed = true;
        statsTimer.expires_at(*statsRoundBegan + window);
        statsTimer.async_wait([this](std::error_code ec) {
            statsArmed = false;
            if (!ec) ScheduleStatsRound();
        });
    }

    void BeginStatsRound() {
        statsInRound = true;
        statsRoundBegan = Clock::now();
        statsRound = std::move(statsWaiting);
        statsWaiting.clear();
        // Posted because this can be reached from Queue, inside the core's call.
        asio::post(io, [this] { StatsTurn(); });
    }

    void StatsTurn() {
        if (stopped) return;
        // Sessions that are gone or have nothing to tell don't use up the turn. With 64 a turn,
        // 150 players take turns of 64, 64 and 22; the max keeps a setting of 0 from stalling the
        // round.
        for (size_t told = 0; told < std::max<size_t>(1, options.statsPerTurn) && !statsRound.empty();) {
            auto s = statsRound.front().lock();
            statsRound.pop_front();
            if (!s) continue;
            // Cleared before the write, so a count that changes from here on lists the session for
            // the next round.
            s->statsWaiting = false;
            if (s->closed || s->ending || !s->pendingStats) continue;
            json body = std::move(*s->pendingStats);
            s->pendingStats.reset();
            s->Write({"stats", std::move(body)});
            ++told;
        }
        if (!statsRound.empty()) {
            asio::post(io, [this] { StatsTurn(); });
            return;
        }
        statsInRound = false;
        // Changes that came during the round wait for the next one.
        ScheduleStatsRound();
    }

    void Accept() {
        acceptor.async_accept([this](std::error_code ec, tcp::socket socket) {
            if (ec) {
                if (ec != asio::error::operation_aborted && acceptor.is_open()) Accept();
                return;
            }
            std::string host = HostOf(socket);
            // Looking up perHost creates an entry of zero for a new host, which is why the refusal
            // below erases it again.
            if (sessions.size() >= options.maxConnections || perHost[host] >= options.maxConnectionsPerAddress) {
                Log(AddressOf(socket) + ": connection refused: " +
                    (sessions.size() >= options.maxConnections ? "the service is full" : "too many connections from " + host));
                if (perHost[host] == 0) perHost.erase(host);
                std::error_code ignored;
                socket.close(ignored);
            } else {
                // Sends small frames at once instead of letting TCP gather them.
                socket.set_option(tcp::no_delay(true), ec);
                auto s = std::make_shared<Session>(*this, std::move(socket));
                // Counted and stored before Begin, because End undoes all three.
                ++perHost[host];
                ++open;
                sessions[s.get()] = s;
                s->Begin();
            }
            Accept();
        });
    }
};

RoomServer::RoomServer(RoomServerOptions options, std::shared_ptr<RoomServiceCore> core)
    : core_(core ? std::move(core) : std::make_shared<RoomServiceCore>()), impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->core = core_;
}

// Joining first means no handler runs beside the loop below. That loop walks a copy because End
// erases from the map, and the copy also keeps each session alive through its own End.
RoomServer::~RoomServer() {
    Stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    // Sessions still held end here, on this thread, after the I/O thread is gone.
    for (auto& [raw, s] : std::map(impl_->sessions)) s->End("the service stops");
}

int RoomServer::Bind() {
    std::error_code ec;
    // Takes numeric addresses only; a host name fails here.
    auto address = asio::ip::make_address(impl_->options.host, ec);
    if (ec) {
        error_ = "'" + impl_->options.host + "' is not an address: " + ec.message();
        return -1;
    }
    tcp::endpoint end(address, static_cast<unsigned short>(impl_->options.port));
    impl_->acceptor.open(end.protocol(), ec);
    // Each step runs only if the one before succeeded, so ec keeps the first failure for the
    // message.
    if (!ec) impl_->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(end, ec);
    if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error_ = "cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port) + ": " +
                 ec.message();
        std::error_code ignored;
        impl_->acceptor.close(ignored);
        return -1;
    }
    impl_->Accept();
    // Asked of the socket, because with port 0 the system has chosen the number.
    return impl_->acceptor.local_endpoint().port();
}

void RoomServer::Run() {
    if (impl_->stopped) return;
    impl_->io.run();
}

// Call it once: assigning over a thread that is still joinable terminates the program.
void RoomServer::Start() {
    impl_->thread = std::thread([this] { Run(); });
}

void RoomServer::Stop() {
    // Only the first call posts the shutdown. The work goes to the I/O thread because the sessions
    // have no lock of their own; if the loop never ran, the destructor ends them instead.
    if (impl_->stopped.exchange(true)) return;
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl] {
        std::error_code ec;
        impl->acceptor.close(ec);
        impl->statsTimer.cancel();
        for (auto& [raw, s] : std::map(impl->sessions)) s->End("the service stops");
        impl->io.stop();
    });
}

