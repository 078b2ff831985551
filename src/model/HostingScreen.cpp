#include "model/HostingScreen.h"

#include "platform/core/App.h"

HostingScreen* HostingScreen::Of(App& app) { return app.Statics<Statics>().instance.Get(); }

void HostingScreen::Register(App& app, HostingScreen* screen) { app.Statics<Statics>().instance = screen; }
