#pragma once
// The base of the tests that start `carrom` processes: each peer gets a data folder of its own
// holding the settings it is given; the peers are stopped, then their folders removed, when a
// test ends. A peer's log is kept in its folder and printed when the test has failed, so a
// failure that only a loaded machine shows can be read afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PeerProcess.h"
#include "hosting/os/PrivateTempDir.h"

class PeerProcesses : public ::testing::Test {
protected:
    void TearDown() override {
        const bool failed = HasFailure();
        peers_.clear();
        if (failed) PrintLogs();
        dirs_.clear();
    }

    // A fresh data folder holding `settings` as its build settings: never one an earlier run
    // left behind, whatever this process's id.
    std::string DataDir(const nlohmann::json& settings) {
        std::unique_ptr<PrivateTempDir> dir = PrivateTempDir::Make("carrom-peer-");
        EXPECT_TRUE(dir) << "no data folder for a peer";
        if (!dir) return "/nonexistent";
        std::ofstream(dir->Path() + "/settings.json") << settings.dump();
        dirs_.push_back(std::move(dir));
        return dirs_.back()->Path();
    }
    // A headless peer on a data folder of its own holding `settings`, started with `args`; its
    // log goes to `errorLog`, or to peer.log in its folder.
    PeerProcess& Start(const nlohmann::json& settings, std::vector<std::string> args, std::string errorLog = {}) {
        const std::string dir = DataDir(settings);
        if (errorLog.empty()) errorLog = dir + "/peer.log";
        logs_.push_back(errorLog);
        args.insert(args.begin(), {"--headless", "--data-dir", dir});
        peers_.push_back(std::make_unique<PeerProcess>(args, errorLog));
        EXPECT_TRUE(peers_.back()->started());
        return *peers_.back();
    }

    // The last lines of every peer's log, in the order the peers started.
    void PrintLogs() const {
        for (std::size_t i = 0; i < logs_.size(); ++i) {
            std::ifstream in(logs_[i]);
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            const std::size_t from = lines.size() > 60 ? lines.size() - 60 : 0;
            std::printf("--- peer %zu's log (%s), last %zu of %zu lines\n", i, logs_[i].c_str(), lines.size() - from,
                        lines.size());
            for (std::size_t l = from; l < lines.size(); ++l) std::printf("%s\n", lines[l].c_str());
        }
    }

    std::vector<std::string> logs_;
    std::vector<std::unique_ptr<PrivateTempDir>> dirs_;
    std::vector<std::unique_ptr<PeerProcess>> peers_;
};
