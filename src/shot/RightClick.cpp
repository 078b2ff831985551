#include "shot/RightClick.h"

#include "shot/TouchManeger.h"

void RightClick::rightPressed() {
    PressHandle();
    if (TouchManeger* router = touchManeger.Get()) router->rightPressed();
}
