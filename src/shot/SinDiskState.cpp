#include "shot/SinDiskState.h"

#include "shot/SinDiskHandMove.h"

void SinDiskState::Dragging() {
    if (SinDiskHandMove* mover = diskHandMove.Get()) mover->DiskHand();
}
