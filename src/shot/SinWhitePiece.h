#pragma once
// A white piece in a single-player match; it reports piece code 1.
// Only its class-wide events are declared so far; the component's behaviour (release at the
// strike, the fall check, contact sounds) is added with it.
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "shot/SinPieceEvents.h"

class SinWhitePiece : public Component {
public:
    struct Statics : SinPieceEvents {};
    static Statics& S() { return AppStatics<Statics>(); }
};
