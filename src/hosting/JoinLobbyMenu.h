#pragma once
// The join menu: reads the typed room ID (or HOST:PORT, as the host's dialog shows it to players
// on one network) back into the tunnel's host and port and joins the room as a client. Typed in
// the menu, an entry that is neither is refused at the field: the player stays there, with what
// they typed, and the line under it says what a room ID is. Otherwise a room ID that leads
// nowhere it can tell shows the wrong-room-ID dialog and joins nothing.
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class Animator;
class App;
class InputField;
class NetworkManager;
class Text;

class JoinLobbyMenu : public Component {
public:
    struct Statics {
        // For the lobby manager's bookkeeping of a wrong address; this menu itself never raises it.
        ClassEvent<JoinLobbyMenu> OnInvalidIp;
    };
    static Statics& S(App& app);

    // Game seconds between the join button and the attempt, while the menu closes.
    static constexpr float kJoinDelay = 1.0f;
    static constexpr int kAnimeJoin = 1;

    // The lobby manager; when unset (or gone with its scene), the App's live one.
    Handle<GameObject> networkManeger;
    Handle<InputField> ipAddressInputField;
    Handle<Animator> mainUiAnimator;
    // Under the field: why the entry was refused.
    Handle<Text> reasonText;

    static constexpr char kNotARoomId[] = "A room ID is 6 digits, or HOST:PORT on this network.";
    // What the room field keeps of what is typed: digits, and what a HOST:PORT may hold.
    static bool FieldTakes(char c);

    void JoinLobby();
    // The join button and return in the field: an entry that is no room ID is refused here, where
    // the player is looking, before the menu moves.
    void JoinFromField();
    void JoinAnimeEvent();
    void WrongIp();

    NetworkManager* Manager() const;

private:
    void SetAnimeInt(int value);
};
