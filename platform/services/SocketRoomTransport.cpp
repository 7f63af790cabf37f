/*
 * Carries room messages between the game and the room service over one TCP connection, with a
 * network thread of its own. Send and Settle post their work to that thread, which owns the
 * socket, the queue and the connection state; only the settle counters, behind a mutex, and an
 * atomic message count are shared. The first queued frame opens the connection, and later frames
 * wait in line behind it. Incoming messages go to the inbox, except pongs, which keep the link
 * alive and release Settle. A failure closes the connection, and the next frame sent opens a new
 * one.
 */
#include "platform/services/SocketRoomTransport.hpp"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/World.hpp"

using asio::ip::tcp;
using nlohmann::json;

namespace {
// Drops fractions of a millisecond: 0.25 becomes 250 ms and 0.0004 becomes 0.
std::chrono::milliseconds Ms(double seconds) { return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)); }
}  // namespace

// The asynchronous handlers hold a shared pointer to this, so it outlives them. The thread itself
// gets a plain pointer, which holds because the destructor joins it before letting go of `impl_`.
struct SocketRoomTransport::Impl : std::enable_shared_from_this<Impl> {
    // Closed has no connection, and the next Queue starts one; in Connecting frames pile up in
    // `out`; only in Open are they written.
    enum class State { Closed, Connecting, Open };

    SocketRoomOptions options;
    // Held weakly: once the inbox is gone, Push drops what arrives.
    std::weak_ptr<RoomInbox> inbox;
    // Declared before the work guard, resolver, socket and timers, which are built on it and must
    // be destroyed before it.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    tcp::resolver resolver{io};
    tcp::socket socket{io};
    asio::steady_timer connectTimer{io}, readTimer{io}, pingTimer{io};
    std::thread thread;

    // Touched on the network thread only.
    State state = State::Closed;
    unsigned generation = 0;  // handlers of an earlier socket see a newer number and stop
    // The front frame is the one being written, and asio reads straight from its bytes. A deque's
    // push_back leaves existing elements where they are, so frames can be added during a write.
    std::deque<std::string> out;
    // Allows one async_write at a time; two at once could mix the bytes of their frames.
    bool writing = false;
    unsigned char header[room_wire::kHeaderBytes] = {};
    std::string body;
    bool loggedIn = false;  // a connect went out and no disconnect after it
    bool answered = false;  // the service said "connected"

    // Settling, shared with the caller's thread.
    std::mutex mutex;
    std::condition_variable settled;
    // The last serial given out by Settle and the highest one settled; both are guarded by
    // `mutex`.
    int64_t asked = 0, answeredSerial = 0;
    std::atomic<uint64_t> received{0};  // messages read from the service

    void Push(RoomMessage m) {
        if (auto in = inbox.lock()) in->Push(std::move(m));
    }

    // One deadline covers both the name lookup and the connect. Each handler keeps the generation
    // it was started under: if that is 3 and Close has since moved the number to 4, the handler
    // returns without touching the newer state.
    void Open() {
        state = State::Connecting;
        unsigned gen = ++generation;
        auto self = shared_from_this();
        connectTimer.expires_after(Ms(options.connectTimeoutSeconds));
        connectTimer.async_wait([self, gen](std::error_code ec) {
            if (!ec && gen == self->generation && self->state == State::Connecting)
                self->Fail("no answer from " + self->options.host + " within the connect time-out");
        });
        resolver.async_resolve(options.host, std::to_string(options.port),
                               [self, gen](std::error_code ec, tcp::resolver::results_type results) {
                                   if (gen != self->generation || self->state != State::Connecting) return;
                                   if (ec) {
                                       self->Fail("cannot find " + self->options.host + ": " + ec.message());
                                       return;
                                   }
                                   // Tries the resolved addresses in turn, so an error here means
                                   // that none of them accepted.
                                   asio::async_connect(self->socket, results, [self, gen](std::error_code ec2, const tcp::endpoint&) {
                                       if (gen != self->generation || self->state != State::Connecting) return;
                                       if (ec2) {
                                           self->Fail("cannot connect: " + ec2.message());
                                           return;
                                       }
                                       self->Opened();
                                   });
                               });
    }

    void Opened() {
        // Set first, because WriteNext sends nothing in another state. The WriteNext at the end
        // sends the frames queued while connecting.
        state = State::Open;
        connectTimer.cancel();
        std::error_code ignored;
        // Without this, small frames could be held back to be joined with later ones. A refusal
        // only costs speed, so it is ignored.
        socket.set_option(tcp::no_delay(true), ignored);
        ArmRead();
        ArmPing();
        ReadHeader();
        WriteNext();
    }

    void Queue(std::string frame) {
        // Open returns before any of its handlers run, so the frame is in the queue by the time
        // the connection is up.
        if (state == State::Closed) Open();
        out.push_back(std::move(frame));
        if (state == State::Open && !writing) WriteNext();
    }

    void WriteNext() {
        if (out.empty() || state != State::Open) {
            writing = false;
            return;
        }
        writing = true;
        auto self = shared_from_this();
        unsigned gen = generation;
        asio::async_write(socket, asio::buffer(out.front()), [self, gen](std::error_code ec, size_t) {
            // Checked before the pop: Close has already emptied the queue, and what is in it now
            // would belong to a newer connection.
            if (gen != self->generation) return;
            self->out.pop_front();
            if (ec) {
                self->Fail("the write failed: " + ec.message());
                return;
            }
            self->WriteNext();
        });
    }

    void ArmRead() {
        // Setting a new expiry cancels the earlier wait, whose handler then gets an error and does
        // nothing. It is re-armed per parsed message, so a frame that trickles in too slowly also
        // ends the link.
        readTimer.expires_after(Ms(options.readTimeoutSeconds));
        auto self = shared_from_this();
        unsigned gen = generation;
        readTimer.async_wait([self, gen](std::error_code ec) {
            if (!ec && gen == self->generation && self->state == State::Open) self->Fail("the service went silent");
        });
    }

    void ArmPing() {
        pingTimer.expires_after(Ms(options.pingSeconds));
        auto self = shared_from_this();
        unsigned gen = generation;
        pingTimer.async_wait([self, gen](std::error_code ec) {
            if (ec || gen != self->generation || self->state != State::Open) return;
            // Serial 0 marks a keep-alive: its pong restarts the read timer, but Take settles
            // nothing for it. `pingSeconds` therefore has to be shorter than `readTimeoutSeconds`
            // for a quiet link to stay up.
            self->Queue(room_wire::Frame({"ping", {{"serial", 0}}}));
            self->ArmPing();
        });
    }

    void ReadHeader() {
        auto self = shared_from_this();
        unsigned gen = generation;
        asio::async_read(socket, asio::buffer(header), [self, gen](std::error_code ec, size_t) {
            if (gen != self->generation) return;
            if (ec) {
                self->Fail("the connection closed: " + ec.message());
                return;
            }
            uint32_t length = room_wire::ReadLength(self->header);
            // Checked before the resize, so a bad length cannot cause a huge allocation. Zero is
            // refused because an empty body is not JSON.
            if (length == 0 || length > self->options.maxFrameBytes) {
                self->Fail("the service sent a frame of " + std::to_string(length) + " bytes");
                return;
            }
            self->body.resize(length);
            asio::async_read(self->socket, asio::buffer(self->body), [self, gen](std::error_code ec2, size_t) {
                if (gen != self->generation) return;
                if (ec2) {
                    self->Fail("the connection closed: " + ec2.message());
                    return;
                }
                std::string why;
                auto m = room_wire::ParseBody(self->body, &why);
                if (!m) {
                    self->Fail("the service sent " + why);
                    return;
                }
                self->ArmRead();
                self->Take(std::move(*m));
                // The next read starts only after Take is done, so `header` and `body` can be
                // reused and messages reach the inbox in the order they were sent.
                self->ReadHeader();
            });
        });
    }

    void Take(RoomMessage m) {
        // Pongs count too: Settle uses this number to tell a slow link from a silent one.
        ++received;
        if (m.type == "pong") {
            int64_t serial = m.body.value("serial", int64_t{0});
            if (serial > 0) {
                std::lock_guard<std::mutex> lock(mutex);
                // Settles every serial up to this one. Messages read before the pong have been
                // pushed by now.
                answeredSerial = std::max(answeredSerial, serial);
                settled.notify_all();
            }
            return;
        }
        if (m.type == "connected") answered = true;
        Push(std::move(m));
    }

    void Fail(const std::string& why) {
        // Makes a second failure of the same connection silent, so the game hears of it once.
        if (state == State::Closed) return;
        Close();
        if (loggedIn) {
            // After "connected" the loss counts as the server's disconnect; before it, as a failed
            // connect. With no login under way nothing is pushed.
            DisconnectCause cause = answered ? DisconnectCause::DisconnectByServer : DisconnectCause::ExceptionOnConnect;
            Push({"disconnected", {{"cause", DisconnectCauseName(cause)}, {"reason", why}}});
        }
        loggedIn = answered = false;
    }

    void Close() {
        state = State::Closed;
        // Turns away handlers that are still queued, including those that finished before the
        // cancels below.
        ++generation;
        std::error_code ignored;
        resolver.cancel();
        connectTimer.cancel();
        readTimer.cancel();
        pingTimer.cancel();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        out.clear();
        writing = false;
        std::lock_guard<std::mutex> lock(mutex);
        // No pong can come any more, so each waiting Settle is released: with `asked` at 7 and 5
        // answered, 6 and 7 settle now.
        answeredSerial = asked;
        settled.notify_all();
    }
};

SocketRoomTransport::SocketRoomTransport(SocketRoomOptions options, std::shared_ptr<RoomInbox> inbox)
    : impl_(std::make_shared<Impl>()) {
    // Options and inbox are set before the thread starts, so it sees them without a lock. The work
    // guard keeps run() from returning while there is nothing to do.
    impl_->options = std::move(options);
    impl_->inbox = inbox;
    Impl* impl = impl_.get();
    impl_->thread = std::thread([impl] { impl->io.run(); });
}

SocketRoomTransport::~SocketRoomTransport() {
    auto impl = impl_;
    // Close touches state of the network thread, so it is posted there. Dropping the guard then
    // lets run() end once the cancelled handlers are through, and the join waits for that. Frames
    // not yet written are lost, and no "disconnected" is pushed.
    asio::post(impl->io, [impl] { impl->Close(); });
    impl->work.reset();
    impl->thread.join();
}

void SocketRoomTransport::Send(const RoomMessage& message) {
    auto impl = impl_;
    // The frame is built on the caller's thread, so `message` need not outlive the call.
    asio::post(impl->io, [impl, frame = room_wire::Frame(message), type = message.type]() mutable {
        // Queue would otherwise open a connection just to say goodbye.
        if (type == "disconnect" && impl->state == Impl::State::Closed) return;
        if (type == "connect") {
            impl->loggedIn = true;
            impl->answered = false;
        } else if (type == "disconnect") {
            // Cleared before the frame leaves, so the service closing the link in answer is not
            // reported as a lost connection.
            impl->loggedIn = impl->answered = false;
        }
        impl->Queue(std::move(frame));
    });
}

// True once the service has answered this call's ping or the link is closed. The ping is queued
// behind the frames this thread sent earlier, so its pong follows their delivery.
bool SocketRoomTransport::Settle(double timeoutSeconds) {
    auto impl = impl_;
    int64_t serial;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        serial = ++impl->asked;
    }
    asio::post(impl->io, [impl, serial] {
        if (impl->state == Impl::State::Closed) {
            std::lock_guard<std::mutex> lock(impl->mutex);
            impl->answeredSerial = std::max(impl->answeredSerial, serial);
            impl->settled.notify_all();
            return;
        }
        impl->Queue(room_wire::Frame({"ping", {{"serial", serial}}}));
    });
    // Waited for in short slices, and the limit counts the slices in which the link took in
    // nothing: a loaded machine that stalls the whole process (every thread at once) costs one
    // slice however long the stall, where a wait measured on the clock would give up on a live
    // link. A link that keeps talking but never answers still ends at a bound.
    const auto slice = std::chrono::milliseconds(50);
    // Twenty slices of 50 ms make a second: a limit of 0.5 gives 10 silent slices and at most 40
    // in all, about 2 seconds.
    const int64_t silentSlices = std::max<int64_t>(1, static_cast<int64_t>(timeoutSeconds * 20));
    const int64_t allSlices = 4 * silentSlices;
    uint64_t heard = impl->received.load();
    int64_t silent = 0;
    std::unique_lock<std::mutex> lock(impl->mutex);
    for (int64_t n = 0; n < allSlices; ++n) {
        if (impl->settled.wait_for(lock, slice, [&] { return impl->answeredSerial >= serial; })) return true;
        uint64_t now = impl->received.load();
        // The count is not reset when something arrives; silent slices add up over the whole wait.
        if (now == heard && ++silent >= silentSlices) break;
        heard = now;
    }
    return impl->answeredSerial >= serial;
}

std::unique_ptr<RoomClient> MakeSocketRoomClient(World& world, const SocketRoomOptions& options) {
    // The client and the transport share this inbox; the transport keeps only a weak reference, so
    // the client's share is what keeps it alive.
    auto inbox = std::make_shared<RoomInbox>();
    auto transport = std::make_unique<SocketRoomTransport>(options, inbox);
    return std::make_unique<RoomClient>(world, std::move(inbox), std::move(transport));
}
