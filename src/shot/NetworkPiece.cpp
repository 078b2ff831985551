#include "shot/NetworkPiece.h"

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "shot/NetworkPieceEvents.h"

void NetworkPiece::OnStrikeSignal() {
    if (!isServer()) {
        Log::Warn("The piece '{}' is judged on the host only; the strike's end reached it elsewhere",
                  gameObject().name);
        return;
    }
    CheckForFallenPieces();
}

void NetworkPiece::Report(PieceOutcome outcome) {
    GameObject* piece = &gameObject();
    switch (outcome) {
        case PieceOutcome::Displaced: Events().RespawnDisplacedPieces.Raise(piece); return;
        case PieceOutcome::Pocketed: Events().EventFall.Raise(piece); return;
        case PieceOutcome::InPlay: Events().FinishTurn.Raise(); return;
    }
}

void NetworkPiece::GiveTo(NetworkConnection* striker) {
    NetworkServer& server = app().Service<NetworkServer>();
    NetworkIdentity* identity = netIdentity();
    if (!server.active() || !identity) {
        Log::Warn("The piece '{}' was not handed over: no server is active", gameObject().name);
        return;
    }
    server.SetOwner(*identity, striker);
}
