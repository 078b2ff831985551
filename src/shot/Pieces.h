#pragma once
// A white or black piece in a networked match (see NetworkPiece): judged on the host at the
// strike's end, upright within 10 degrees about x and z.
#include "platform/core/App.h"
#include "shot/NetworkPiece.h"
#include "shot/NetworkPieceEvents.h"

class Pieces : public NetworkPiece {
public:
    struct Statics : NetworkPieceEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Pieces() : NetworkPiece(TiltRule::Flat) {}

protected:
    NetworkPieceEvents& Events() override { return S(app()); }
};
