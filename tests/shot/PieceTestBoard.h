#pragma once
// A headless App with what the pieces and the computer striker need around them: their
// templates, the audio player (null backend, so plays are recorded) and, when asked, the
// real-size board. Also a recorder of the pieces' class-wide reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/AudioManeger.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/BoardBuilder.h"
#include "scenes/BoardLayout.h"
#include "scenes/OpponentTemplate.h"
#include "scenes/PieceTemplates.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"
#include "support/TestApp.h"

namespace piece_test {

struct Played {
    std::string name;
    float volume;
};

struct Report {
    std::string who;   // "white", "black" or "queen": which class raised it
    std::string what;  // "fall", "respawn" or "finish"
    int code;          // -1 for FinishTurn
    float time;        // game time
};

class PieceTestBoard {
public:
    explicit PieceTestBoard(bool withBoard = true) {
        App& app = t.app();
        PieceTemplates::Register(app);
        OpponentTemplate::Register(app);
        GameObject* audio = app.CreateObject("AudioManeger");
        app.BeginBuild();
        audio->AddComponent<AudioManeger>()->sounds = AudioManeger::DefaultSounds();
        app.EndBuild();
        if (withBoard) BoardBuilder::Build(app);
        Listen("white", SinWhitePiece::S(App::Current()));
        Listen("black", SinBlackPiece::S(App::Current()));
        Listen("queen", SinReda::S(App::Current()));
    }

    App& app() { return t.app(); }

    GameObject* Place(const char* templateName, Vec3 position, Vec3 euler = {}) {
        return app().TemplatesRegistry().Instantiate(templateName, position, Quat::Euler(euler));
    }
    // A piece lying flat on the board's surface at (x, z).
    GameObject* PlaceFlat(const char* templateName, float x, float z) {
        Vec3 euler = std::string(templateName) == PieceTemplates::kRedPiece ? Vec3{270, 0, 0} : Vec3{};
        return Place(templateName, {x, BoardLayout::kPieceHeight * 0.5f, z}, euler);
    }

    // The nineteen pieces of the opening layout: the queen at the centre, the rings round her.
    std::vector<GameObject*> LayOpening() {
        std::vector<GameObject*> out{PlaceFlat(PieceTemplates::kRedPiece, 0, 0)};
        for (const BoardLayout::Spot& s : BoardLayout::OpeningRings())
            out.push_back(PlaceFlat(s.white ? PieceTemplates::kWhitePiece : PieceTemplates::kBlackPiece, s.position.x,
                                    s.position.z));
        return out;
    }

    static NullAudioBackend& Audio() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }
    static std::vector<Played> Plays(const std::string& name = {}) {
        std::vector<Played> out;
        for (const AudioRecord& r : Audio().Records())
            if (r.kind == AudioRecordKind::Play && (name.empty() || r.clipName == name))
                out.push_back({r.clipName, r.volume});
        return out;
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Report& r : reports) n += r.what == what;
        return n;
    }

    TestApp t;
    std::vector<Report> reports;

private:
    void Listen(const char* who, SinPieceEvents& events) {
        subscriptions_ += events.EventFall.Subscribe([this, who](int code) { Add(who, "fall", code); });
        subscriptions_ += events.RespawnDisplacedPieces.Subscribe([this, who](int code) { Add(who, "respawn", code); });
        subscriptions_ += events.FinishTurn.Subscribe([this, who] { Add(who, "finish", -1); });
    }
    void Add(const char* who, const char* what, int code) { reports.push_back({who, what, code, app().time.time}); }

    SubscriptionSet subscriptions_;
};

}  // namespace piece_test
