#include "shot/SinRightClick.h"

#include "shot/SinTouchManeger.h"

void SinRightClick::rightPressed() {
    PressHandle();
    if (SinTouchManeger* router = touchManeger.Get()) router->rState = true;
}
