#include "scenes/NetMatchLinks.h"

#include "netplay/NetRefereeCore.h"
#include "netplay/VolumeNetwork.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "shot/Reda.h"
#include "sync/DiskNetworkTransform.h"

namespace {

// Both kinds of piece report alike; the queen reports first because her strike-end signal does.
template <class Kind>
void LinkPieces(App& app, SubscriptionSet& subs, Handle<NetRefereeCore> referee) {
    auto& events = Kind::S(app);
    subs += events.EventFall.Subscribe([referee](GameObject* piece) {
        if (NetRefereeCore* r = referee.Get(); r && piece) r->PieceFall(*piece);
    });
    subs += events.RespawnDisplacedPieces.Subscribe([referee](GameObject* piece) {
        if (NetRefereeCore* r = referee.Get(); r && piece) r->ReplacePiece(*piece);
    });
    subs += events.FinishTurn.Subscribe([referee] {
        if (NetRefereeCore* r = referee.Get()) r->TurnEnds();
    });
}

}  // namespace

void NetMatchLinks::OnEnable() {
    subscriptions_.Clear();
    App& a = app();
    LinkPieces<Reda>(a, subscriptions_, referee);
    LinkPieces<Pieces>(a, subscriptions_, referee);
    Handle<NetRefereeCore> r = referee;
    auto& strike = DiskNetworkTransform::S(a);
    subscriptions_ += strike.DiskFall.Subscribe([r] {
        if (NetRefereeCore* ref = r.Get()) ref->OnDiskFall();
    });
    subscriptions_ += strike.EventHitEnd.Subscribe([r] {
        if (NetRefereeCore* ref = r.Get()) ref->HitEndTimeOut();
    });
    auto& striker = DiskMove::S(a);
    subscriptions_ += striker.OnTimeEnds.Subscribe([r] {
        if (NetRefereeCore* ref = r.Get()) ref->TimeOut();
    });
    subscriptions_ += striker.OnContactVolume.Subscribe([&a](float volume) {
        if (VolumeNetwork* relay = VolumeNetwork::volumeNetworkInstance(a)) relay->SetVolume(volume);
    });
    striker.relayedVolume = [&a] {
        VolumeNetwork* relay = VolumeNetwork::volumeNetworkInstance(a);
        return relay ? relay->GetVolume() : VolumeNetwork::kUnheardVolume;
    };
}

void NetMatchLinks::OnDisable() {
    subscriptions_.Clear();
    DiskMove::S(app()).relayedVolume = nullptr;
}
