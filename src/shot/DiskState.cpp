#include "shot/DiskState.h"

#include "shot/DiskHandMove.h"

void DiskState::Dragging() {
    if (DiskHandMove* mover = diskHandMove.Get()) mover->DiskHand();
}
