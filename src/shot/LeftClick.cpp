#include "shot/LeftClick.h"

#include "shot/TouchManeger.h"

void LeftClick::leftPressed() {
    if (TouchManeger* router = touchManeger.Get()) router->leftPressed();
}
