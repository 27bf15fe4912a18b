// The batch's threads: a pool that lives as long as the batch, so that a step costs a wake-up
// and not a thread start. The threads share out the games of a step; games share nothing, so
// nothing is locked beyond the start and the end of a step.
#include "numenhold/batch.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace numenhold {

struct Batch::Pool {
    explicit Pool(unsigned count) {
        for (unsigned index = 1; index < count; ++index) {
            workers.emplace_back([this, index] { work(index); });
        }
    }
    ~Pool() {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    unsigned count() const { return static_cast<unsigned>(workers.size()) + 1; }

    // Runs share(0) on the calling thread and share(i) on each worker that comes to it in
    // time, and returns once every share begun has ended: a share takes work until none is left,
    // so that the job is done even when share(0) is the only one run. A worker that the system
    // lets wait is not waited for, unless it has begun. The first exception a share threw is
    // thrown again.
    void run(const std::function<void(unsigned)>& share) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            job = &share;
            open = true;
            failure = nullptr;
            ++generation;
            published.store(generation, std::memory_order_release);
        }
        wake.notify_all();
        attempt(share, 0);
        {
            const std::lock_guard<std::mutex> hold(lock);
            open = false;  // from here on no worker begins
        }
        spinWhile([this] { return active.load(std::memory_order_acquire) != 0; });
        std::unique_lock<std::mutex> hold(lock);
        done.wait(hold, [this] { return active.load(std::memory_order_relaxed) == 0; });
        job = nullptr;
        if (failure) {
            std::rethrow_exception(std::exchange(failure, nullptr));
        }
    }

  private:
    // Steps come one after another while a program plays the batch: a thread that waits a
    // little before it sleeps is there at once for the next step, where waking it would cost
    // more than a step's share of a few games.
    template <typename Condition>
    static void spinWhile(Condition condition) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        while (condition() && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
    }

    void attempt(const std::function<void(unsigned)>& share, unsigned index) {
        try {
            share(index);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }

    void work(unsigned index) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(unsigned)>* share = nullptr;
            spinWhile([&] { return published.load(std::memory_order_acquire) == seen; });
            {
                std::unique_lock<std::mutex> hold(lock);
                wake.wait(hold, [&] { return stopping || generation != seen; });
                if (stopping) {
                    return;
                }
                seen = generation;
                if (!open) {
                    continue;  // that step is over already
                }
                active.fetch_add(1, std::memory_order_relaxed);
                share = job;
            }
            attempt(*share, index);
            {
                const std::lock_guard<std::mutex> hold(lock);
                active.fetch_sub(1, std::memory_order_release);
            }
            done.notify_one();
        }
    }

    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(unsigned)>* job = nullptr;
    std::uint64_t generation = 0;
    bool open = false;  // workers may still begin the step
    // The workers in the step; changed under the lock, watched without it.
    std::atomic<unsigned> active{0};
    // generation, to watch without the lock.
    std::atomic<std::uint64_t> published{0};
    bool stopping = false;
    std::exception_ptr failure;
};

namespace {

unsigned threadsFor(std::size_t games, unsigned asked) {
    unsigned threads = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(
        std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(games, 1)));
}

}  // namespace

Batch::Batch(std::vector<Game> games, unsigned threads)
    : games_(std::move(games)), pool_(std::make_unique<Pool>(threadsFor(games_.size(), threads))) {}

Batch Batch::fromStates(const std::vector<std::uint32_t>& states, unsigned threads) {
    std::vector<Game> games;
    games.reserve(states.size());
    for (const std::uint32_t state : states) {
        games.push_back(Game::fromState(state));
    }
    return Batch(std::move(games), threads);
}

Batch::Batch(Batch&&) noexcept = default;
Batch& Batch::operator=(Batch&&) noexcept = default;
Batch::~Batch() = default;

std::size_t Batch::size() const {
    return games_.size();
}

unsigned Batch::threads() const {
    return pool_->count();
}

Game& Batch::game(std::size_t i) {
    return games_.at(i);
}

const Game& Batch::game(std::size_t i) const {
    return games_.at(i);
}

void Batch::answer(const std::vector<std::optional<std::string>>& answers) {
    step(answers, true);
}

void Batch::key(const std::vector<std::optional<std::string>>& bytes) {
    step(bytes, false);
}

void Batch::step(const std::vector<std::optional<std::string>>& input, bool typed) {
    if (input.size() != games_.size()) {
        throw std::invalid_argument("a batch step takes one answer (or none) for each game");
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (!input[i]) {
            continue;
        }
        if (typed && std::any_of(input[i]->begin(), input[i]->end(),
                                 [](char c) { return c < 32 || c > 126; })) {
            throw std::invalid_argument("an answer is printable ASCII text");
        }
        if (games_[i].ended()) {
            throw GameEnded();
        }
    }
    // Each thread plays its own share of the games, so that a game stays in the caches of one
    // core from step to step, a few games at a time; a thread done with its share takes what
    // is left of the others', so that a thread the system lets wait holds up a few games, not
    // its whole share.
    constexpr std::size_t kGamesATake = 4;
    struct alignas(64) Share {
        std::atomic<std::size_t> next;
        std::size_t end;
    };
    const unsigned threads = pool_->count();
    const std::size_t count = games_.size();
    std::vector<Share> shares(threads);
    for (unsigned t = 0; t < threads; ++t) {
        shares[t].next.store(count * t / threads, std::memory_order_relaxed);
        shares[t].end = count * (t + 1) / threads;
    }
    pool_->run([&](unsigned own) {
        for (unsigned offset = 0; offset < threads; ++offset) {
            Share& share = shares[(own + offset) % threads];
            for (;;) {
                const std::size_t first =
                    share.next.fetch_add(kGamesATake, std::memory_order_relaxed);
                if (first >= share.end) {
                    break;
                }
                for (std::size_t i = first; i < std::min(first + kGamesATake, share.end); ++i) {
                    if (!input[i]) {
                        continue;
                    }
                    if (typed) {
                        games_[i].answer(*input[i]);
                    } else {
                        games_[i].key(*input[i]);
                    }
                }
            }
        }
    });
}

}  // namespace numenhold
