/*
 * Sets up one login service and the configured rooms on a shared event loop, and runs them until
 * the loop is stopped. open() builds the rooms first, because the login service lists the ports
 * they are bound to. run() then drives the loop on the calling thread, start() on a thread of its
 * own. While that thread runs, other threads reach the ledgers through runInLoop(). With a ledger
 * file configured, a timer rewrites it after changes, and run() writes it once more at the end.
 */
#include "server/FishServer.h"

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "server/transport/ServerLog.h"

namespace fishserver {

FishServer::FishServer(ServerConfig config) : config_(std::move(config)) {}

FishServer::~FishServer() {
    // The loop's thread must have ended before the services go. The login service goes before the
    // rooms because its kick hook walks `rooms_`.
    stop();
    join();
    login_.reset();
    rooms_.clear();
}

bool FishServer::open() {
    if (!loop_.valid() || !accounts_.open(config_.database)) return false;
    if (!paths_.load(config_.traceFile)) return false;
    std::vector<RoomListing> listings;
    for (const RoomConfig& room : config_.rooms) {
        auto service = std::make_unique<RoomService>(loop_, config_, room, accounts_, paths_);
        if (!service->listen()) return false;
        // The listing takes the port from the service, not the configuration, where 0 leaves the
        // choice to the system.
        listings.push_back(RoomListing{room.match ? config_.matchKindId : config_.gameKindId, room.serverId,
                                       service->port(), room.minScore, room.maxScore, config_.host,
                                       room.name});
        rooms_.push_back(std::move(service));
    }
    LoginService::Hooks hooks;
    hooks.kickFromRooms = [this](uint32_t userId) { return kickFromRooms(userId); };
    login_ = std::make_unique<LoginService>(loop_, config_, accounts_, hooks);
    login_->setRooms(listings);
    if (!login_->listen()) return false;
    if (!config_.ledgerFile.empty()) {
        // The forced write makes the file exist from the start, even before anyone has sat down.
        writeLedgers(true);
        loop_.every(std::chrono::milliseconds{250}, [this] { writeLedgers(false); });
    }
    ServerLog::info("serving %zu paths, login on %s:%u, %zu rooms", paths_.pathCount(), config_.host.c_str(),
                    login_->port(), rooms_.size());
    return true;
}

bool FishServer::kickFromRooms(uint32_t userId) {
    bool found = false;
    // kick() stands left of `||` so that it runs in every room; the other way round, the first hit
    // would skip the rest.
    for (auto& room : rooms_) found = room->kick(userId) || found;
    return found;
}

void FishServer::run() {
    running_ = true;
    loop_.run();
    if (!config_.ledgerFile.empty()) writeLedgers(true);
    for (auto& room : rooms_) room->server().closeAll();
    if (login_) login_->server().closeAll();
    running_ = false;
}

bool FishServer::start() {
    // Opening on the caller's thread reports failure directly and has the ports known when start()
    // returns.
    if (!open()) return false;
    thread_ = std::thread([this] { run(); });
    return true;
}

void FishServer::stop() {
    loop_.stop();
}

void FishServer::join() {
    if (thread_.joinable()) thread_.join();
}

void FishServer::runInLoop(const std::function<void()>& task) {
    // Never call this from the loop's own thread while it is running: it would wait for a task
    // that only it can run.
    if (!thread_.joinable()) {
        task();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    loop_.post([&] {
        task();
        std::lock_guard lock(mutex);
        finished = true;
        // Notifying under the lock keeps the waiter from returning, and so destroying `mutex` and
        // `done`, while this lambda still uses them.
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
}

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::optional<LedgerEntry> FishServer::ledgerOf(uint32_t userId) {
    std::optional<LedgerEntry> found;
    runInLoop([&] {
        for (auto& room : rooms_) {
            auto it = room->ledgers().find(userId);
            if (it == room->ledgers().end()) continue;
            // The first room with a ledger is taken, then given up only for one where the player
            // is seated; the result is a copy.
            if (!found || (it->second.seated && !found->seated)) found = it->second;
        }
    });
    return found;
}

std::string FishServer::ledgerJson() const {
    std::string out = "{\"players\":[";
    bool first = true;
    for (const auto& room : rooms_) {
        for (const auto& [userId, e] : room->ledgers()) {
            // `first` spans all rooms, so a room without ledgers leaves no stray comma.
            out += first ? "" : ",";
            first = false;
            out += "{\"userId\":" + std::to_string(userId) + ",\"serverId\":" + std::to_string(e.serverId) +
                   ",\"table\":" + std::to_string(e.table) + ",\"chair\":" + std::to_string(e.chair) +
                   ",\"seated\":" + (e.seated ? "true" : "false") + "," + ledgerFields(e.ledger) + "}";
        }
    }
    return out + "]}\n";
}

void FishServer::writeLedgers(bool force) {
    bool changed = false;
    // takeLedgerChange() comes first in the `||` so that each room is asked, even after one has
    // reported a change.
    for (auto& room : rooms_) changed = room->takeLedgerChange() || changed;
    if (!changed && !force) return;
    // A reader never sees half a file: the new one replaces the old at once.
    const std::string temporary = config_.ledgerFile + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ledgerJson();
        if (!out) {
            ServerLog::error("ledger: cannot write \"%s\"", temporary.c_str());
            return;
        }
    }
    // The block above has closed the stream by now, so the renamed file has all its text flushed.
    if (std::rename(temporary.c_str(), config_.ledgerFile.c_str()) != 0)
        ServerLog::error("ledger: cannot replace \"%s\"", config_.ledgerFile.c_str());
}

std::string FishServer::portsLine() const {
    std::string line = "FISHSERVER_PORTS {\"login\":" + std::to_string(loginPort()) + ",\"rooms\":[";
    for (size_t i = 0; i < rooms_.size(); ++i) {
        if (i) line += ",";
        line += "{\"serverId\":" + std::to_string(rooms_[i]->room().serverId) +
                ",\"port\":" + std::to_string(rooms_[i]->port()) +
                ",\"name\":" + jsonString(rooms_[i]->room().name) + "}";
    }
    return line + "]}";
}

}  // namespace fishserver
