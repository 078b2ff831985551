#include "scenes/GameContent.h"

#include "platform/core/App.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/render/TextureLibrary.h"
#include "scenes/BoardArt.h"
#include "scenes/BoardVisuals.h"
#include "scenes/CameraSpawnTemplates.h"
#include "scenes/GameScreenTemplate.h"
#include "scenes/LobbyScene.h"
#include "scenes/NetplayContent.h"
#include "scenes/NetMatchScene.h"
#include "scenes/NetRefereeTemplates.h"
#include "scenes/OpponentTemplate.h"
#include "scenes/PieceTemplates.h"
#include "scenes/PlayerTemplate.h"
#include "scenes/SceneNames.h"
#include "scenes/SinglePlayerScene.h"
#include "sync/BatchDictionary.h"

void GameContent::RegisterAll(App& app) {
    App::Scope scope(app);
    app.Scenes().Register(SceneNames::kLobby, LobbyScene::Build);
    app.Scenes().Register(SceneNames::kSinglePlayer, SinglePlayerScene::Build);
    app.Scenes().Register(SceneNames::kTwoPlayers, NetMatchScene::BuildTwoPlayers);
    app.Scenes().Register(SceneNames::kFourPlayers, NetMatchScene::BuildFourPlayers);
    PlayerTemplate::Register(app.TemplatesRegistry());
    PieceTemplates::Register(app);
    OpponentTemplate::Register(app);
    GameScreenTemplate::Register(app.TemplatesRegistry());
    NetplayContent::RegisterTemplates(app);
    BatchDictionary::Install(app);
    CameraSpawnTemplates::Register(app);
    NetRefereeTemplates::Register(app);
    auto& textures = TextureLibrary::Of(app);
    textures.Register(BoardVisuals::kBoardTopTexture, TextureLibrary::SizedPainter([](int screenHeight) {
                          return BoardArt::PaintBoardTop(BoardVisuals::BoardTopTextureSize(screenHeight));
                      }));
    textures.Register(BoardVisuals::kFrameTexture, TextureLibrary::SizedPainter([](int screenHeight) {
                          return BoardArt::PaintFrame(BoardVisuals::FrameTextureSize(screenHeight));
                      }));
}
