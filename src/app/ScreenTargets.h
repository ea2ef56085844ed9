#pragma once

// The scene router's targets, the first text of every routing request: its rows,
// the screens registered for them and every post name a target through these, so
// a misspelt target does not compile.

namespace screen {

// Root scenes and root layers.
inline constexpr char kMainScene[] = "CMainScene";
inline constexpr char kNewLoginLayer[] = "NewLoginLayer";
inline constexpr char kGameLayer[] = "CGameLayer";
inline constexpr char kLobbyScene[] = "LobbyScene";
// The room's loading layer: the lobby's name for it, and the link rule's own.
inline constexpr char kLoadingResLayer[] = "CLoadingResLayer";
inline constexpr char kLoadingLayer[] = "CLoadingLayer";

// Overlays.
inline constexpr char kPropertyRecordLayer[] = "PropertyRecordLayer";
inline constexpr char kGameShopLayer[] = "GameShopLayer";
inline constexpr char kNewbieGuideLayer[] = "NewbieGuideLayer";
inline constexpr char kGameRoomGuideLayer[] = "GameRoomGuideLayer";
inline constexpr char kSetPersonInforLayer[] = "SetPersonInforLayer";
inline constexpr char kSpecialAwardLayer[] = "CSpecialAwardLayer";
inline constexpr char kReferSpecialAwardLayer[] = "CReferSpecialAwardLayer";
inline constexpr char kSettingLayer[] = "CSettingLayer";
inline constexpr char kMissionLayer[] = "CMissionLayer";
inline constexpr char kChangeHeadLayer[] = "ChangeHeadLayer";
inline constexpr char kPerfectGetAwardInfor[] = "PerfectGetAwardInfor";
inline constexpr char kActivityLayer[] = "CActivityLayer";
inline constexpr char kStockOperateLayer[] = "StockOperateLayer";
inline constexpr char kFishEncyclopediaLayer[] = "CFishEncyclopediaLayer";
inline constexpr char kAboutLayer[] = "AboutLayer";
inline constexpr char kChangeLayer[] = "ChangeLayer";
inline constexpr char kGameHelpLayer[] = "GameHelpLayer";
inline constexpr char kServerLayer[] = "ServerLayer";
inline constexpr char kPromptUserRechargeLayer[] = "PromptUserRechargeLayer";

// Messages the router shows as an alert.
inline constexpr char kUsePropertySuccess[] = "UsePropertySuccess";
inline constexpr char kSellPropertySuccess[] = "SellPropertySuccess";
inline constexpr char kGiveAwayPropertySuccess[] = "GiveAwayPropertySuccess";
inline constexpr char kExchangeCardSuccess[] = "ExchangeCardSuccess";
inline constexpr char kAmendBankPasswordSuccess[] = "AmendBankPasswordSuccess";
inline constexpr char kAmendRegisterPasswordSuccess[] = "AmendRegisterPasswordSuccess";
inline constexpr char kPerfectGetAwardInforSuccess[] = "PerfectGetAwardInforSuccess";

}  // namespace screen
