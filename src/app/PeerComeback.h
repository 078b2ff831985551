#pragma once
// A scripted joiner's dropped connection and its way back (--rejoin-after S): once in its own
// turn it closes its connection without a word, as a connection that drops does; S wall seconds
// later, back on the menu, it joins the same room again, which gives it its seat back. It logs how
// long the return took, from its new connection to the first frame of play.
#include <chrono>

#include "app/CommandLine.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

class PeerWatch;

class PeerComeback : public Component {
public:
    Handle<PeerWatch> watch;
    CommandLine cmd;

    // A frame of play: this peer's match screen is up, its board holds pieces, its turn marked.
    static bool Playing(App& app);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class Stage { Playing, Dropping, Away, Joining, Back };
    using Clock = std::chrono::steady_clock;

    Stage stage_ = Stage::Playing;
    Clock::time_point droppedAt_{};
    Clock::time_point connectedAt_{};
    bool connected_ = false;
    SubscriptionSet match_;
};
