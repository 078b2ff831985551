#pragma once
// A black piece in a single-player match: reports piece code 2, 4 s after the strike. A clean
// check silences its contacts with other pieces until the next strike.
#include "platform/core/App.h"
#include "shot/SinPiece.h"
#include "model/SinPieceEvents.h"

class SinBlackPiece : public SinPiece {
public:
    struct Statics : SinPieceEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static constexpr PieceKindTraits kTraits{.code = PieceKind::Black,
                                             .checkDelay = 4.0f,
                                             .tilt = TiltRule::Flat,
                                             .clearsHitWait = true,
                                             .releasedByHitReda = false};

    SinBlackPiece() : SinPiece(kTraits) {}

protected:
    SinPieceEvents& Events() override { return app().Statics<Statics>(); }
};
