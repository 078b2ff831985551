#pragma once
// What the game's parts ask of the audio player: play an effect by name, and start or stop the
// ticking of the turn timer. The front end's player implements it; the folders that do not see the
// front end reach it through their own App, so two Apps in one process never play each other's sounds.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class App;

class SoundPlayer : public Component {
public:
    virtual void Play(const std::string& name, float volume) = 0;
    virtual void PlayTimer() = 0;
    virtual void StopTimer() = 0;

    // The App's surviving player, or nullptr (callers then play nothing).
    static SoundPlayer* Of(App& app);

protected:
    // The player that survives scene loads makes itself the App's one player.
    static void Register(App& app, SoundPlayer* player);

private:
    struct Statics {
        Handle<SoundPlayer> instance;
    };
};

// Plays through the App's player when there is one.
void PlaySound(App& app, const std::string& name, float volume);
