#pragma once
// A white piece in a single-player match: reports piece code 1, 4 s after the strike. Its
// contacts with other pieces keep sounding after a clean check, until it leaves the board.
#include "platform/core/App.h"
#include "shot/SinPiece.h"
#include "model/SinPieceEvents.h"

class SinWhitePiece : public SinPiece {
public:
    struct Statics : SinPieceEvents {};
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    static constexpr PieceKindTraits kTraits{.code = PieceKind::White,
                                             .checkDelay = 4.0f,
                                             .tilt = TiltRule::Flat,
                                             .clearsHitWait = false,
                                             .releasedByHitReda = false};

    SinWhitePiece() : SinPiece(kTraits) {}

protected:
    SinPieceEvents& Events() override { return app().Statics<Statics>(); }
};
