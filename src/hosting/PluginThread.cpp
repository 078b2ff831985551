#include "hosting/PluginThread.h"

#include <asio/post.hpp>

#include <exception>
#include <future>

#include "platform/core/Log.h"

PluginThread::PluginThread() : keepRunning_(asio::make_work_guard(io_)), thread_([this] { Loop(); }) {}

PluginThread::~PluginThread() {
    keepRunning_.reset();
    if (thread_.joinable()) thread_.join();
}

void PluginThread::Loop() {
    // A failing handler must not take the thread (and every open tunnel) down with it.
    for (;;) {
        try {
            io_.run();
            return;
        } catch (const std::exception& e) {
            Log::Error("The host plugin's thread stopped an operation that failed: {}", e.what());
        }
    }
}

void PluginThread::Post(std::function<void()> work) { asio::post(io_, std::move(work)); }

void PluginThread::Run(const std::function<void()>& work) {
    if (OnThread()) {
        work();
        return;
    }
    std::promise<void> done;
    asio::post(io_, [&] {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error("The host plugin's thread stopped an operation that failed: {}", e.what());
        }
        done.set_value();
    });
    done.get_future().wait();
}
