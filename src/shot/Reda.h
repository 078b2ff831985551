#pragma once
// The queen in a networked match (see NetworkPiece): judged on the host at the strike's end,
// before the other pieces; upright at Euler x = 270.
#include "platform/core/App.h"
#include "shot/NetworkPiece.h"
#include "shot/NetworkPieceEvents.h"

class Reda : public NetworkPiece {
public:
    struct Statics : NetworkPieceEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Reda() : NetworkPiece(TiltRule::Queen) {}

protected:
    NetworkPieceEvents& Events() override { return S(app()); }
};
