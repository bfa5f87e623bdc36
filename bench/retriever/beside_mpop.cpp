// postp beside mpop (a small POP3 client delivering into a maildir), both
// polling the same private Dovecot: on loopback, and through a relay that
// holds every chunk 10 ms each way (20 ms round trips, a server across the
// internet). Two cases each: fetch and delete every message, and the repeat
// poll of an account that leaves every message on the server (nothing new).
// The runs alternate, three rounds; the figure is the median of the ratios
// mpop time / postp time. Prints a table; times nothing inside a test.
#include "fixtures/postp_home.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback.h"
#include "tests/support/temp_dir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Sizes as a mailbox holds them: mostly short mail, some with a picture or
// a document, a few large attachments; 2,000 of them make about 55 MB.
std::size_t sizeOf(int n)
{
    static constexpr std::size_t kCycle[20] = {3000,  4200,  2600,  5800,  3500,   7200,  4100,
                                               2900,  9800,  3300,  14000, 4600,   21000, 3800,
                                               36000, 5200,  68000, 2700,  140000, 210000};
    return kCycle[n % 20] + static_cast<std::size_t>(n % 7) * 97;
}

std::string message(int n)
{
    std::string text = "Return-Path: <sender" + std::to_string(n % 13) +
                       "@example.org>\r\nReceived: from mx.example.org (mx.example.org [192.0.2.7])\r\n\tby "
                       "pop.example.net with ESMTPS id " +
                       std::to_string(100000 + n) +
                       "\r\n\tfor <desk@example.net>; Tue, 08 Dec 2026 09:30:00 +0100\r\nFrom: Sender " +
                       std::to_string(n % 13) + " <sender" + std::to_string(n % 13) +
                       "@example.org>\r\nTo: desk@example.net\r\nMessage-ID: <bench" + std::to_string(n) +
                       ".4711@example.org>\r\nDate: Tue, 08 Dec 2026 09:30:00 +0100\r\nSubject: report " +
                       std::to_string(n) + " of the week\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; "
                                           "charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\r\n";
    const std::size_t size = sizeOf(n);
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

// A relay on loopback that holds each chunk `delay` before passing it on,
// both ways, one client at a time.
class DelayRelay {
public:
    DelayRelay(std::uint16_t target, std::chrono::milliseconds delay) : target_(target), delay_(delay)
    {
        listener_ = test_support::listenOnLoopback(port_, "relay");
        thread_ = std::thread([this] { run(); });
    }
    ~DelayRelay()
    {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::uint16_t port() const { return port_; }

private:
    struct Held {
        Clock::time_point due;
        std::string bytes;
    };
    struct Way {
        int from, to;
        std::deque<Held> held;
        bool closed = false;
    };

    void run()
    {
        while (!stop_) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                relay(client);
        }
    }

    int connectTarget() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(target_);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool sendAll(int fd, const std::string& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    void relay(int client)
    {
        const int server = connectTarget();
        if (server < 0) {
            ::close(client);
            return;
        }
        int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Way ways[2] = {{client, server, {}}, {server, client, {}}};
        std::vector<char> buffer(65536);
        while (!stop_ && !(ways[0].closed && ways[1].closed && ways[0].held.empty() && ways[1].held.empty())) {
            int timeout = 50;
            const Clock::time_point now = Clock::now();
            for (Way& way : ways)
                if (!way.held.empty())
                    timeout = std::min<int>(timeout, std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(
                                                                           way.held.front().due - now)
                                                                           .count()));
            pollfd fds[2] = {{ways[0].from, static_cast<short>(ways[0].closed ? 0 : POLLIN), 0},
                             {ways[1].from, static_cast<short>(ways[1].closed ? 0 : POLLIN), 0}};
            ::poll(fds, 2, timeout);
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(fds[i].fd, buffer.data(), buffer.size(), 0);
                if (n <= 0)
                    ways[i].closed = true;
                else
                    ways[i].held.push_back({Clock::now() + delay_, std::string(buffer.data(), n)});
            }
            bool broken = false;
            for (Way& way : ways) {
                while (!way.held.empty() && way.held.front().due <= Clock::now()) {
                    broken = broken || !sendAll(way.to, way.held.front().bytes);
                    way.held.pop_front();
                }
                if (way.closed && way.held.empty())
                    ::shutdown(way.to, SHUT_WR);
            }
            if (broken)
                break;
        }
        ::close(client);
        ::close(server);
    }

    std::uint16_t target_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One mpop installation: its configuration and its maildir.
class MpopHome {
public:
    MpopHome(std::uint16_t port, bool keep)
    {
        for (const char* sub : {"/mail", "/mail/cur", "/mail/new", "/mail/tmp"})
            std::filesystem::create_directories(dir_.path() + sub);
        const std::string config = "account bench\nhost 127.0.0.1\nport " + std::to_string(port) +
                                   "\nuser tester\npassword secret\nauth user\ntls off\ndelivery maildir " +
                                   dir_.path() + "/mail\nuidls_file " + dir_.path() + "/uidls\nkeep " +
                                   (keep ? "on" : "off") + "\n";
        test_support::writeFile(config_, config);
        ::chmod(config_.c_str(), 0600);
    }

    // Seconds of one run; throws when mpop fails.
    double run() const
    {
        std::vector<std::string> args = {"mpop", "-q", "-C", config_, "bench"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const Clock::time_point started = Clock::now();
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "mpop", nullptr, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("mpop cannot be started");
        int status = 0;
        ::waitpid(pid, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("mpop failed");
        return seconds;
    }

    std::size_t delivered() const
    {
        std::size_t count = 0;
        for (const char* sub : {"/mail/new", "/mail/cur"})
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path() + sub))
                ++count;
        return count;
    }

private:
    test_support::TempDir dir_{"mp"};
    std::string config_ = dir_.file("mpoprc");
};

struct PostpInstall {
    // TARSEL_BENCH_POSTP names another program to run instead (a wrapper
    // that profiles postp).
    PostpInstall(std::uint16_t port, bool keep)
        : home(TARSEL_MKDATA, std::getenv("TARSEL_BENCH_POSTP") ? std::getenv("TARSEL_BENCH_POSTP") : TARSEL_POSTP)
    {
        home.addAccount({.id = "bench", .name = "Bench", .popAddress = "127.0.0.1:" + std::to_string(port)});
        home.addRule({"bench", "Control Restriction", "A", "", "", "Y", keep ? "N" : "Y"});
    }
    double run()
    {
        const retriever_test::PostpExit exit = home.runSinglePass();
        if (!exit.exited || exit.status != 0)
            throw std::runtime_error("postp failed");
        return exit.seconds;
    }
    retriever_test::PostpHome home;
};

void fill(test_support::DovecotServer& server, int messages)
{
    server.clearMailbox();
    for (int n = 0; n < messages; ++n)
        server.addMessage(message(n));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

constexpr int kRounds = 3;

// One case, its mailbox filled afresh (untimed) before each run that
// deletes.
void timeCase(const char* name, test_support::DovecotServer& server, std::uint16_t port, int messages, bool keep)
{
    std::vector<double> postpTimes, mpopTimes, ratios;
    std::size_t postpFiles = 0, mpopFiles = 0;
    // For the repeat poll both have fetched everything once already.
    std::unique_ptr<PostpInstall> keptPostp;
    std::unique_ptr<MpopHome> keptMpop;
    if (keep) {
        fill(server, messages);
        keptPostp = std::make_unique<PostpInstall>(port, true);
        keptPostp->run();
        keptMpop = std::make_unique<MpopHome>(port, true);
        keptMpop->run();
    }
    for (int round = 0; round < kRounds; ++round) {
        double postp = 0, mpop = 0;
        // Alternating which goes first.
        for (int turn = 0; turn < 2; ++turn) {
            const bool postpTurn = (turn == 0) == (round % 2 == 0);
            if (keep) {
                if (postpTurn)
                    postp = keptPostp->run();
                else
                    mpop = keptMpop->run();
                continue;
            }
            fill(server, messages);
            if (postpTurn) {
                PostpInstall install(port, false);
                postp = install.run();
                postpFiles = install.home.pendingFiles("bench").size();
            } else {
                MpopHome home(port, false);
                mpop = home.run();
                mpopFiles = home.delivered();
            }
            if (server.messageCount() != 0)
                throw std::runtime_error(std::string(name) + ": messages left on the server");
        }
        postpTimes.push_back(postp);
        mpopTimes.push_back(mpop);
        ratios.push_back(mpop / postp);
    }
    if (keep) {
        postpFiles = keptPostp->home.pendingFiles("bench").size();
        mpopFiles = keptMpop->delivered();
    }
    if (postpFiles != static_cast<std::size_t>(messages) || mpopFiles != static_cast<std::size_t>(messages))
        throw std::runtime_error(std::string(name) + ": not every message was delivered");
    std::printf("| %-34s | %5d | %7.3f | %7.3f | %5.2fx | %s |\n", name, messages, median(postpTimes),
                median(mpopTimes), median(ratios),
                [&] {
                    std::string all;
                    for (double r : ratios)
                        all += (all.empty() ? "" : " ") + std::to_string(r).substr(0, 4);
                    return all;
                }()
                    .c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!test_support::DovecotServer::available()) {
        std::fprintf(stderr, "dovecot is not installed\n");
        return 1;
    }
    // "quick": a tenth of the messages, to try the bench itself; a case's
    // number (1 to 4): that case alone, to profile it.
    int scale = 1, only = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "quick")
            scale = 10;
        else
            only = std::atoi(arg.c_str());
    }
    try {
        test_support::DovecotServer server;
        DelayRelay relay(server.port(), std::chrono::milliseconds(10));
        std::printf("| %-34s | %5s | %7s | %7s | %6s | %s |\n", "case", "msgs", "postp s", "mpop s", "ratio",
                    "ratios mpop/postp");
        if (only == 0 || only == 1)
            timeCase("loopback, fetch and delete", server, server.port(), 2000 / scale, false);
        if (only == 0 || only == 2)
            timeCase("loopback, repeat poll, all kept", server, server.port(), 2000 / scale, true);
        if (only == 0 || only == 3)
            timeCase("20 ms round trips, fetch and delete", server, relay.port(), 200 / scale, false);
        if (only == 0 || only == 4)
            timeCase("20 ms round trips, repeat poll", server, relay.port(), 200 / scale, true);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
