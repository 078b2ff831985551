// The engine (src/platform) holds no knowledge of this game: no tag, sound, scene, template or
// component of the game is named in its code or its comments. The names come from the game's own
// code, so a new sound, scene or component is covered without touching this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/GameSounds.h"
#include "model/MatchModel.h"
#include "scenes/GameScreenTemplate.h"
#include "scenes/OpponentTemplate.h"
#include "scenes/PieceTemplates.h"
#include "scenes/PlayerTemplate.h"
#include "scenes/SceneNames.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
// The game's folders, above the engine.
const char* const kGameFolders[] = {"model", "sync",    "shot",    "opponent", "match", "netplay",
                                    "frontend", "hosting", "scenes", "app"};

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    return files;
}

// What kind of game name each is, for the failure message.
std::map<std::string, std::string> GameNames() {
    std::map<std::string, std::string> names;
    for (const char* tag : {Tags::Pieces, Tags::Reda, Tags::Black, Tags::Disk, Tags::Holes, Tags::Walls})
        names[tag] = "tag";
    for (const SoundRecipe& sound : GameSounds::Recipes()) names[std::string(sound.name)] = "sound";
    for (const char* scene :
         {SceneNames::kLobby, SceneNames::kSinglePlayer, SceneNames::kTwoPlayers, SceneNames::kFourPlayers})
        names[scene] = "scene";
    for (const char* name : {PieceTemplates::kWhitePiece, PieceTemplates::kBlackPiece, PieceTemplates::kRedPiece,
                             OpponentTemplate::kOpponent, PlayerTemplate::kPlayer, GameScreenTemplate::kSingGamePlayer})
        names[name] = "template";
    // The tags the game gives its objects or looks them up by, as its sources spell them.
    const std::regex tagged(R"re((?:\btag\s*=\s*|WithTag\(|CompareTag\()"([^"]+)")re");
    for (const char* folder : kGameFolders) {
        for (const fs::path& file : SourcesUnder(kSource / folder)) {
            const std::string text = Read(file);
            for (std::sregex_iterator it(text.begin(), text.end(), tagged), end; it != end; ++it)
                names.emplace((*it)[1].str(), "tag");
            // One class per header, named after it.
            if (file.extension() == ".h") names.emplace(file.stem().string(), "component or class");
        }
    }
    names.erase("Untagged");  // the engine's own default tag
    return names;
}

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A name of identifier shape with an inner capital, digit, underscore or slash ("DiskWall",
// "Carrom_2Boad") names the game wherever it stands; a plain word ("Walls", "Black", "Timer") only
// when quoted, as the engine may well say "black" or call a colour Black().
bool Distinctive(const std::string& name) {
    for (std::size_t i = 1; i < name.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(name[i])) || std::isdigit(static_cast<unsigned char>(name[i])) ||
            name[i] == '_' || name[i] == '/')
            return true;
    return false;
}

bool Names(const std::string& text, const std::string& name) {
    if (text.find('"' + name + '"') != std::string::npos) return true;
    if (!Distinctive(name)) return false;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool startsWord = at == 0 || !IdentifierChar(text[at - 1]);
        const std::size_t after = at + name.size();
        const bool endsWord = after == text.size() || !IdentifierChar(text[after]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

TEST(EngineHoldsNoGame, NoEngineFileNamesATagSoundSceneTemplateOrClassOfTheGame) {
    const std::map<std::string, std::string> names = GameNames();
    ASSERT_GT(names.size(), 50u) << "the game's names were not found under " << kSource;
    const std::vector<fs::path> engine = SourcesUnder(kSource / "platform");
    ASSERT_FALSE(engine.empty()) << "no engine sources under " << kSource / "platform";
    for (const fs::path& file : engine) {
        const std::string text = Read(file);
        std::string found;
        for (const auto& [name, kind] : names)
            if (Names(text, name)) found += " " + kind + " \"" + name + "\";";
        if (!found.empty())
            ADD_FAILURE() << fs::relative(file, kSource.parent_path()).string() << " names the game's" << found;
    }
}

TEST(EngineHoldsNoGame, TheSearchFindsANameInEachForm) {
    // The search itself, on texts that must and must not count.
    EXPECT_TRUE(Names(R"(play("DiskWall");)", "DiskWall"));
    EXPECT_TRUE(Names("// when the DiskWall sound ends", "DiskWall"));
    EXPECT_FALSE(Names("DiskWallpaper", "DiskWall")) << "part of a longer word";
    EXPECT_TRUE(Names(R"(tag = "Walls")", "Walls"));
    EXPECT_FALSE(Names("// the walls of a room, Color::Black()", "Black"));
    EXPECT_TRUE(Names("// scenes such as Carrom_2Boad", "Carrom_2Boad"));
}

}  // namespace
