#pragma once
// The networked layer over PieceCore, shared by Pieces and Reda: the piece listens, from its
// spawn until it goes, to the strike-end signals its template wires, and judges itself at once.
// Only the host judges: the strike ends there, and a piece destroyed on the host is despawned on
// every phone, while a phone destroying its own copy would only lose sight of a piece still on
// the board. Freezing and sounds belong to the body transforms, so a piece in play is left alone.
//
// Each turn the host hands every piece to the striking phone, whose physics plays the shot.
#include "platform/net/NetworkBehaviour.h"
#include "shot/PieceCore.h"

class NetworkConnection;
struct NetworkPieceEvents;

class NetworkPiece : public NetworkBehaviour, public PieceCore {
public:
    void OnEnable() override { Listen(); }
    void OnDisable() override { StopListening(); }

    // On the host: the striking phone's connection becomes the piece's owner. Elsewhere it does
    // nothing but warn.
    void GiveTo(NetworkConnection* striker);

protected:
    explicit NetworkPiece(TiltRule tilt) : PieceCore(tilt) {}
    // The class-wide events of the concrete class, in this piece's App.
    virtual NetworkPieceEvents& Events() = 0;

    GameObject& PieceObject() override { return gameObject(); }
    void OnStrikeSignal() override;
    void Report(PieceOutcome outcome) override;
};
