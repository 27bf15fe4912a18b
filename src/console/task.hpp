// The game's waits for a key as coroutines. Everything that asks a question (the line editor,
// the screens, the menu, the dialogs, the turn loop above them) is a Task: it runs until the
// line editor needs a key, and there the whole chain of callers suspends, so that whoever holds
// the program run hands it keys one at a time and never has to block inside the game. A front
// end that can block (the terminal, a file of keys) simply hands them over as it reads them.
//
// A Task starts when it is awaited (or started by its owner) and hands its value, or the
// exception it ended with, to the one awaiting it. A task that finishes without having waited
// lets its caller go straight on; one that finishes after a wait resumes its caller itself.
// So the stack grows only with the tasks that finish and start while one key is handled (a
// few), never with the length of a game. (Passing control by returning the caller's handle
// would need tail calls, which WebAssembly does not have everywhere.)
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "console/keys.hpp"

// The coroutine library of the C++ standard; older libc++ (Debian 12's Emscripten) has it only
// under std::experimental, which Clang 14 accepts as well, with a warning at every coroutine
// that the newer name is to be used: the newer name is not there to use.
#if __has_include(<coroutine>)
#include <coroutine>
namespace numenhold::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace numenhold::coro
#else
#include <experimental/coroutine>
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace numenhold::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace numenhold::coro
#endif

namespace numenhold {

template <typename T = void>
class Task;

namespace task_detail {

struct PromiseBase {
    // The caller, once it is suspended until this task finishes; nothing while it is not.
    coro::coroutine_handle<> suspendedCaller;
    std::exception_ptr error;

    coro::suspend_always initial_suspend() noexcept { return {}; }

    struct ToContinuation {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        void await_suspend(coro::coroutine_handle<Promise> done) noexcept {
            // The caller may destroy this task's frame as it goes on: nothing here touches the
            // frame after it.
            if (coro::coroutine_handle<> caller = done.promise().suspendedCaller) {
                caller.resume();
            }
        }
        void await_resume() noexcept {}
    };
    ToContinuation final_suspend() noexcept { return {}; }

    void unhandled_exception() { error = std::current_exception(); }
    void rethrowIfFailed() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    void return_value(T result) { value.emplace(std::move(result)); }
    T take() {
        rethrowIfFailed();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
    void take() const { rethrowIfFailed(); }
};

}  // namespace task_detail

template <typename T>
class [[nodiscard]] Task {
  public:
    using promise_type = task_detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // Destroying a task that waits destroys the tasks it awaits with it.
    ~Task() { destroy(); }

    // For the owner of the outermost task: runs it until its first wait, or to its end.
    void start() { handle_.resume(); }
    bool done() const { return handle_.done(); }
    // The value of a finished task, or the exception it ended with.
    T result() { return handle_.promise().take(); }

    // Awaiting: the task runs at once, and its caller goes on when it finishes.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<> caller) {
        handle_.resume();
        if (handle_.done()) {
            return false;
        }
        handle_.promise().suspendedCaller = caller;
        return true;
    }
    T await_resume() { return handle_.promise().take(); }

  private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle handle_;
};

template <typename T>
Task<T> task_detail::Promise<T>::get_return_object() {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}

inline Task<void> task_detail::Promise<void>::get_return_object() {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}

// The one place a task waits: the line editor's wait for its next key. The coroutine that
// waits is parked here until it is handed a key, or told that the keys have run out.
class KeyWait {
  public:
    // Awaiting it suspends the whole chain of tasks until deliver(); it yields the key, or
    // nothing when the input has ended.
    auto nextKey() {
        struct Awaiter {
            KeyWait& wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(coro::coroutine_handle<> waiting) noexcept {
                wait.waiting_ = waiting;
            }
            std::optional<Key> await_resume() const noexcept { return wait.key_; }
        };
        return Awaiter{*this};
    }

    bool waiting() const { return static_cast<bool>(waiting_); }

    // Hands the waiting task its key (nothing: the input ended) and runs the game on until it
    // waits again or its outermost task is finished. Only while waiting().
    void deliver(std::optional<Key> key) {
        key_ = key;
        std::exchange(waiting_, {}).resume();
    }

  private:
    coro::coroutine_handle<> waiting_;
    std::optional<Key> key_;
};

// Runs a task to its end with keys pulled from a source that may block: for tests and tools
// that script every key.
template <typename T>
T runWithKeys(Task<T> task, KeyWait& wait, KeySource& keys) {
    task.start();
    while (!task.done()) {
        wait.deliver(keys.nextKey());
    }
    return task.result();
}

}  // namespace numenhold
