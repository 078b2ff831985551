#pragma once
// The host plugin's own thread: every socket of the tunnel lives and is touched here, so the
// tunnel needs no locks; the game reaches it by posting work. Its callbacks to the game run here
// too, which is why they only hand values over (PluginReplies).
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <functional>
#include <thread>

class PluginThread {
public:
    PluginThread();
    // Waits for the work in hand to finish: its owner closes everything that could go on first.
    ~PluginThread();
    PluginThread(const PluginThread&) = delete;
    PluginThread& operator=(const PluginThread&) = delete;

    asio::io_context& Context() { return io_; }
    bool OnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    void Post(std::function<void()> work);
    // Runs `work` on the plugin thread and returns once it has run (at once when already there).
    void Run(const std::function<void()>& work);

private:
    void Loop();

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning_;
    std::thread thread_;
};
