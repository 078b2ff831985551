#pragma once
// The queen in a single-player match: reports piece code 0, 5 s after the strike, after every
// other piece. Released by the strikers' OnHitReda; upright at Euler x = 270.
#include "platform/core/App.h"
#include "shot/SinPiece.h"
#include "model/SinPieceEvents.h"

class SinReda : public SinPiece {
public:
    struct Statics : SinPieceEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static constexpr PieceKindTraits kTraits{.code = PieceKind::Queen,
                                             .checkDelay = 5.0f,
                                             .tilt = TiltRule::Queen,
                                             .clearsHitWait = false,
                                             .releasedByHitReda = true};

    SinReda() : SinPiece(kTraits) {}

protected:
    SinPieceEvents& Events() override { return app().Statics<Statics>(); }
};
