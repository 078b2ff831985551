#include "shot/PowerControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "shot/PowerCharge.h"

void PowerControl::FindSlider(GameObject& own) {
    powerBar = own.GetComponent<Slider>();
    if (!powerBar) Log::Warn("The power control '{}' has no slider of its own", own.name);
}

void PowerControl::PowerBar(Vec3 point) {
    powerBarValue = PowerCharge::Measure(startPoint, point);
    ShowCharge();
}

void PowerControl::ShowCharge() {
    if (Slider* s = powerBar.Get()) s->SetValue(PowerCharge::BarValue(powerBarValue));
}

void PowerControl::PressHandle() {
    if (UiImage* h = handlerImage.Get()) h->color = pressedColor;
}

void PowerControl::DragEnd(Vec3 endPos) {
    PowerBar(endPos);
    Host().Invoke([this] { ResetControl(); }, kResetDelay);
}

void PowerControl::ResetControl() {
    if (UiImage* h = handlerImage.Get()) h->color = stillColor;
    powerBarValue = 0;
    ShowCharge();
}
