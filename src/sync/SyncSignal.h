#pragma once
// A class-wide signal a sync component answers without naming its owner. The strike of the
// networked striker (shot) and the referees' turn hand-over (netplay) live in folders this one
// does not see (it stands on model and the engine only), so the template that builds a body wires
// the signals in; each entry subscribes `answer` in the component's App and returns the
// subscription that withdraws it.
#include <functional>

#include "platform/core/Event.h"

class App;

using SyncSignal = std::function<Subscription(App&, std::function<void()> answer)>;
