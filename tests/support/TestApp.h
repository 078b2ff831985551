#pragma once
// A fresh headless App for one test, with its own temporary data folder and a quiet log.
#include <filesystem>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/core/App.h"

class TestApp {
public:
    explicit TestApp(std::uint64_t seed = 1, std::string dataDir = {}) {
        if (dataDir.empty()) {
            dataDir = FreshTempDir("carrom-test-");
            ownsDir_ = !dataDir.empty();
        }
        dir_ = dataDir;
        AppOptions o;
        o.seed = seed;
        o.dataDir = dataDir;
        o.logToStderr = false;
        app_ = std::make_unique<App>(o);
        scope_ = std::make_unique<App::Scope>(*app_);
    }
    ~TestApp() {
        scope_.reset();
        app_.reset();
        if (ownsDir_) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    App& app() { return *app_; }
    App* operator->() { return app_.get(); }
    const std::string& dataDir() const { return dir_; }
    // Runs frames of one fixed step each, as the headless game does.
    void Step(int frames = 1) { app_->RunFrames(frames, kFixedStep); }
    void Seconds(float s) { Step(static_cast<int>(s / kFixedStep + 0.5f)); }

private:
    std::string dir_;
    bool ownsDir_ = false;
    std::unique_ptr<App> app_;
    std::unique_ptr<App::Scope> scope_;
};
