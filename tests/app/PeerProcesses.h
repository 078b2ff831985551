#pragma once
// The base of the tests that start `carrom` processes: each peer gets a data folder of its own
// holding the settings it is given; the peers are stopped, then their folders removed, when a
// test ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PeerProcess.h"

class PeerProcesses : public ::testing::Test {
protected:
    void TearDown() override {
        peers_.clear();
        std::error_code ec;
        for (const std::string& d : dirs_) std::filesystem::remove_all(d, ec);
    }

    // A data folder holding `settings` as its build settings.
    std::string DataDir(const nlohmann::json& settings) {
        const std::string dir = (std::filesystem::temp_directory_path() /
                                 ("carrom-peer-" + std::to_string(::getpid()) + "-" + std::to_string(dirs_.size())))
                                    .string();
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/settings.json") << settings.dump();
        dirs_.push_back(dir);
        return dir;
    }
    // A headless peer on a data folder of its own holding `settings`, started with `args`; its
    // log goes to `logPath`.
    PeerProcess& Start(const nlohmann::json& settings, std::vector<std::string> args,
                       const std::string& logPath = "/dev/null") {
        args.insert(args.begin(), {"--headless", "--data-dir", DataDir(settings)});
        peers_.push_back(std::make_unique<PeerProcess>(args, logPath));
        EXPECT_TRUE(peers_.back()->started());
        return *peers_.back();
    }

    std::vector<std::string> dirs_;
    std::vector<std::unique_ptr<PeerProcess>> peers_;
};
