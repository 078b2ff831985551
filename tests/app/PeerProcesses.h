#pragma once
// The base of the tests that start `carrom` processes: each peer gets a data folder of its own
// holding the settings it is given; the peers are stopped, then their folders removed, when a
// test ends.
#include <gtest/gtest.h>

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
        peers_.clear();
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
    // log goes to `errorLog`.
    PeerProcess& Start(const nlohmann::json& settings, std::vector<std::string> args,
                       const std::string& errorLog = "/dev/null") {
        args.insert(args.begin(), {"--headless", "--data-dir", DataDir(settings)});
        peers_.push_back(std::make_unique<PeerProcess>(args, errorLog));
        EXPECT_TRUE(peers_.back()->started());
        return *peers_.back();
    }

    std::vector<std::unique_ptr<PrivateTempDir>> dirs_;
    std::vector<std::unique_ptr<PeerProcess>> peers_;
};
