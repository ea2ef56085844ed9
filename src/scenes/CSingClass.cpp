/*
 * Cuts picture sheets into endlessly or once playing sprites and turns the room card JSON into
 * structs, beside one lazily made object that carries session flags between screens. The sprite
 * and JSON functions are static and touch none of those flags, so they work before singleClass has
 * been called. Card parsing runs from the whole text down to single members: the small readers
 * decide what counts as missing, readCard decides whether a card is usable, and
 * lobbyGameRoomButtonsFromJson decides whether the list is.
 */
#include "scenes/CSingClass.h"

#include <memory>
#include <optional>

#include <rapidjson/document.h>

#include "engine/actions/ActionInterval.h"
#include "engine/base/ResetRegistry.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteFrame.h"
#include "engine/draw/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "ui/ext/SpriteSafe.h"

namespace {

// Returns a reference to the owning pointer, so singleClass can fill it and destroyInstance can
// empty it. As a function-local static it is constructed on the first call, whatever the order in
// which other files' statics are set up.
std::unique_ptr<CSingClass>& instance() {
    static std::unique_ptr<CSingClass> single;
    return single;
}

constexpr float kSheetFrameDelay = 0.15f;
constexpr float kHeadFrameDelay = 0.1f;

// A member that is a non-empty string, else nothing.
std::optional<std::string> textMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    // An empty string counts as missing, so "gameRoomName": "" rejects a card just as an absent
    // member does.
    if (found == object.MemberEnd() || !found->value.IsString() || found->value.GetStringLength() == 0)
        return std::nullopt;
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

int32_t intMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    // IsInt accepts only whole numbers that fit 32 bits: 4 reads as 4, while 4.5, "4" and
    // 3000000000 read as 0. fishGifSprite answers 0 rows or columns with null.
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
}

float numberMember(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    // IsNumber takes integers as well as fractions, so 2 gives 2.0 and 0.8 gives 0.8, but the
    // string "0.8" falls back to 1.
    return found != object.MemberEnd() && found->value.IsNumber()
               ? static_cast<float>(found->value.GetDouble())
               : 1.0f;
}

// A card with all six texts, else nothing.
std::optional<_LobbyGameRoomButton> readCard(const rapidjson::Value& card) {
    if (!card.IsObject()) return std::nullopt;
    auto actionMember = card.FindMember("imageAction");
    // Stays null when "imageAction" is absent or not an object; the sixth text below is then
    // nothing.
    const rapidjson::Value* action =
        actionMember != card.MemberEnd() && actionMember->value.IsObject() ? &actionMember->value : nullptr;
    std::optional<std::string> texts[6] = {
        textMember(card, "imageBackGroud1"), textMember(card, "imageBackGroud2"),
        textMember(card, "imageTitleBg"),    textMember(card, "imageTitle"),
        textMember(card, "gameRoomName"),    action ? textMember(*action, "imageActionName") : std::nullopt};
    // This loop also guards the reads of *action further down: a null action leaves texts[5]
    // empty, so the function returns before the pointer is used. Keep it ahead of them.
    for (const auto& text : texts)
        if (!text) return std::nullopt;
    _LobbyGameRoomButton button;
    button.imageBackGroud1 = *texts[0];
    button.imageBackGroud2 = *texts[1];
    button.imageTitleBg = *texts[2];
    button.imageTitle = *texts[3];
    button.gameRoomName = *texts[4];
    button.imageActionName = *texts[5];
    button.actionWidth = intMember(*action, "actionWidth");
    button.actionHeight = intMember(*action, "actionHeight");
    button.imageScale = numberMember(*action, "imageScale");
    return button;
}

}  // namespace

CSingClass* CSingClass::singleClass() {
    if (!instance()) {
        instance().reset(new CSingClass());
        // Registered each time an object is made, so one made after a reset is destroyed by the
        // next reset too.
        eng::ResetRegistry::add(&CSingClass::destroyInstance);
    }
    return instance().get();
}

void CSingClass::destroyInstance() {
    // Pointers handed out earlier dangle after this. The next singleClass call makes a new object
    // with every flag back at its default, so callers should fetch the pointer anew rather than
    // keep it.
    instance().reset();
}

eng::Sprite* CSingClass::fishGifSprite(const std::string& sheet, int rows, int columns, bool loop) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(sheet);
    // Must come before the divisions below; it also ensures at least one frame, without which
    // front() further down would be undefined.
    if (!texture || rows <= 0 || columns <= 0) return nullptr;
    const eng::Size size = texture->getContentSize();
    // The sheet is divided evenly: 400 x 200 with 2 rows and 4 columns gives frames of 100 x 100,
    // and row 1, column 2 starts at (200, 100). Those 8 frames at 0.15 s make a run of 1.2 s.
    const float width = size.width / static_cast<float>(columns);
    const float height = size.height / static_cast<float>(rows);
    // More columns than pixels leaves no whole frame: a width of 10 cut into 16 columns is 0.625,
    // hence null.
    if (width < 1 || height < 1) return nullptr;
    eng::Animation* animation = eng::Animation::create();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            animation->addSpriteFrameWithTexture(
                texture, eng::Rect(width * static_cast<float>(column), height * static_cast<float>(row),
                                   width, height));
    animation->setDelayPerUnit(kSheetFrameDelay);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(animation->getFrames().front().get());
    eng::Animate* play = eng::Animate::create(animation);
    if (loop) {
        sprite->runAction(eng::RepeatForever::create(play));
    } else {
        sprite->runAction(play);
    }
    return sprite;
}

eng::Sprite* CSingClass::headSpSprite(const std::string& pattern, int count) {
    eng::Animate* play = CreateAnimHelper(kHeadFrameDelay, 1, pattern, 1, count);
    if (!play) return nullptr;
    // The first picture is shown at once, before the action has run its first step.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(play->getAnimation()->getFrames().front().get());
    sprite->runAction(eng::RepeatForever::create(play));
    return sprite;
}

std::vector<_LobbyGameRoomButton> CSingClass::lobbyGameRoomButtonJsonAnalytic(const std::string& file) {
    return lobbyGameRoomButtonsFromJson(eng::FileUtils::getInstance().getStringFromFile(file));
}

std::vector<_LobbyGameRoomButton> CSingClass::lobbyGameRoomButtonsFromJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // Empty text is a parse error as well, so it ends here with an empty list.
    if (document.HasParseError() || !document.IsObject()) return {};
    const rapidjson::Value& root = document;
    auto list = root.FindMember("lobbyName");
    if (list == root.MemberEnd() || !list->value.IsArray()) return {};
    std::vector<_LobbyGameRoomButton> cards;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        std::optional<_LobbyGameRoomButton> card = readCard(element);
        // One unusable card discards the whole list: if the third of five lacks its title, the
        // caller gets no cards at all rather than four.
        if (!card) return {};
        cards.push_back(std::move(*card));
    }
    return cards;
}
