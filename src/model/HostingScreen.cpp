#include "model/HostingScreen.h"

#include "platform/core/App.h"

HostingScreen::Statics& HostingScreen::S(App& app) { return app.Statics<Statics>(); }

HostingScreen* HostingScreen::Of(App& app) { return S(app).instance.Get(); }

void HostingScreen::Register(App& app, HostingScreen* screen) { S(app).instance = screen; }
