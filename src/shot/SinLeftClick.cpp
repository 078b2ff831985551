#include "shot/SinLeftClick.h"

#include "shot/SinTouchManeger.h"

void SinLeftClick::LeftPressed() {
    if (SinTouchManeger* router = touchManeger.Get()) router->leftPressed();
}
