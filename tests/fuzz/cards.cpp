// Arbitrary texts as the lobby's room-card file, then every prompt conversion over them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lobby/PromptFormat.h"
#include "scenes/CSingClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<_LobbyGameRoomButton> cards = CSingClass::lobbyGameRoomButtonsFromJson(text);
    for (const _LobbyGameRoomButton& card : cards)
        if (card.gameRoomName.empty() || card.imageTitle.empty())
            __builtin_trap();  // never a card without its texts
    (void)fillPrompt(text, {"1", "万"});
    return 0;
}
