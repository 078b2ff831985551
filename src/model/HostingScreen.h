#pragma once
// What the menus ask of the hosting screen, the persistent object that starts every match and
// owns the loading curtains. The hosting screen sits above the menus (it reaches their panels,
// adverts and video), so the menus reach it through this face instead of including it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class App;

class HostingScreen : public Component {
public:
    virtual void EasyMode() = 0;
    virtual void HardMode() = 0;
    // Lifts the curtain that hides the lobby scene while it comes back.
    virtual void DisableUnloadingScreen() = 0;
    virtual void PlayeVideo() = 0;

    // The App's surviving hosting screen, or nullptr.
    static HostingScreen* Of(App& app);

protected:
    static void Register(App& app, HostingScreen* screen);

private:
    struct Statics {
        Handle<HostingScreen> instance;
    };
};
