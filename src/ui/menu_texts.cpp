#include "ui/menu_texts.h"

#include <cstring>

#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/prefs/player_prefs.h"

namespace bf::menu_text {

namespace {

struct Entry {
  const char* key;
  const char* en;
  const char* ru;
};

constexpr Entry TEXTS[] = {
    // main menu
    {"your_name", "Your name", "Твоё имя"},
    {"play", "PLAY", "ИГРАТЬ"},
    {"play_hint", "Everyone for themselves", "Каждый сам за себя"},
    {"team_fight", "TEAM FIGHT", "КОМАНДЫ"},
    {"battle_royale", "BATTLE ROYALE", "КОРОЛЕВСКАЯ БИТВА"},
    {"play_online", "ROOMS", "КОМНАТЫ"},
    {"create_game", "CREATE GAME", "СОЗДАТЬ ИГРУ"},
    {"shop", "SHOP", "МАГАЗИН"},
    {"saved_games", "SAVED GAMES", "СОХРАНЕНИЯ"},
    {"settings", "SETTINGS", "НАСТРОЙКИ"},
    {"highscores", "RECORDS", "РЕКОРДЫ"},
    {"free_coins", "FREE COINS", "МОНЕТЫ"},
    {"coming_soon", "Coming soon", "Скоро"},
    {"open_saved_game", "OPEN", "ОТКРЫТЬ"},
    {"delete_saved_game", "DELETE", "УДАЛИТЬ"},
    {"no_saved_games", "No saved worlds yet: build one in the sandbox and save it from the pause window.",
     "Сохранённых миров пока нет: постройте мир в песочнице и сохраните его в окне паузы."},
    {"saved_game_unreadable", "This saved world cannot be opened; it stays on the list",
     "Этот сохранённый мир не открывается; он остаётся в списке"},
    {"too_many_zombies", "too many zombies", "слишком много зомби"},
    {"too_many_vehicles", "Too many vehicles in the scene!", "Слишком много машин на карте!"},
    {"empty_name", "Type a name to play under", "Введи имя для игры"},
    {"long_name", "A name has at most 13 letters", "В имени не больше 13 букв"},
    {"connecting", "Connecting…", "Подключение…"},
    {"no_answer", "No answer", "Нет ответа"},
    {"connection_lost", "Connection lost", "Связь потеряна"},
    {"connection_lost_reason", "The multiplayer service stopped answering during the match.",
     "Сервер игры перестал отвечать во время матча."},
    {"joining", "Joining…", "Вход в комнату…"},
    {"creating", "Creating the room…", "Создание комнаты…"},
    {"starting", "Starting the match…", "Матч начинается…"},
    {"no_service", "Cannot reach the multiplayer service", "Сервер игры недоступен"},
    {"no_join", "Could not join the room", "Не удалось войти в комнату"},
    {"no_create", "Could not create the room", "Не удалось создать комнату"},
    {"retry", "RETRY", "ЕЩЁ РАЗ"},
    {"back", "BACK", "НАЗАД"},
    {"cancel", "CANCEL", "ОТМЕНА"},
    {"ok", "OK", "OK"},
    {"version", "version", "версия"},
    // modes
    {"mode_PvP", "Free-for-all", "Все против всех"},
    {"mode_TeamFight", "Team fight", "Командный бой"},
    {"mode_Sandbox", "Sandbox", "Песочница"},
    {"mode_ZombieSurvival", "Zombies", "Зомби"},
    {"mode_CaptureFlag", "Capture the flag", "Захват флага"},
    {"mode_BattleRoyalePvP", "Battle royale", "Королевская битва"},
    {"mode_BattleRoyaleTeams", "Royale: teams", "Битва: команды"},
    // create game
    {"new_game", "NEW GAME", "НОВАЯ ИГРА"},
    {"mode", "Mode", "Режим"},
    {"map", "Map", "Карта"},
    {"players", "Players", "Игроки"},
    {"game_title", "Title", "Название"},
    {"title_hint", "Any name (optional)", "Любое (не обязательно)"},
    {"password", "Password", "Пароль"},
    {"password_hint", "None: open to all", "Нет: открыта для всех"},
    {"create", "CREATE", "СОЗДАТЬ"},
    // room browser
    {"rooms", "ROOMS", "КОМНАТЫ"},
    {"room", "Room", "Комната"},
    {"refresh", "REFRESH", "ОБНОВИТЬ"},
    {"quick_team_fight", "QUICK TEAM FIGHT", "БЫСТРЫЙ БОЙ"},
    {"page", "Page", "Стр."},
    {"no_rooms", "No open rooms yet: create one!", "Открытых комнат нет: создай свою!"},
    {"enter_password", "This room is locked", "Комната закрыта паролем"},
    {"join", "JOIN", "ВОЙТИ"},
    {"incorrect_password", "Wrong password", "Неверный пароль"},
    {"full", "full", "полная"},
    // settings
    {"vibration", "Vibration", "Вибрация"},
    {"language", "Language", "Язык"},
    {"look_sensitivity", "Look sensitivity", "Чувствительность обзора"},
    {"graphics", "Graphics quality", "Качество графики"},
    {"name_kept", "An empty name is not kept: still ", "Пустое имя не сохраняется: осталось "},
    // high scores
    {"level", "Level", "Уровень"},
    {"wins", "Wins", "Победы"},
    {"kills", "Kills", "Убийства"},
    {"survival", "Best zombie survival", "Рекорд выживания"},
    // leaderboard
    {"leaderboard", "LEADERBOARD", "ТАБЛИЦА ЛИДЕРОВ"},
    {"leaderboard_btn", "LEADERBOARD", "ЛИДЕРЫ"},
    {"leaderboard_heading", "Most experience among the players of this computer",
     "Больше всех опыта среди игроков этого компьютера"},
    {"sign_in", "SIGN IN", "ВОЙТИ"},
    {"not_signed_in", "Sign in to get on the board", "Войди, чтобы попасть в таблицу"},
    {"no_scores", "No scores yet: play a match to get on the board",
     "Пока пусто: сыграй матч, чтобы попасть в таблицу"},
    {"no_leaderboard", "The leaderboard could not be read", "Таблицу не удалось прочитать"},
    // overlays
    {"loading", "Loading…", "Загрузка…"},
    {"not_enough_coins", "Not enough coins", "Не хватает монет"},
    {"not_enough_coins_hint", "Play matches to earn more.", "Играй матчи, чтобы заработать."},
    {"boot_failed", "The game could not start", "Игра не смогла запуститься"},
    {"connection_lost", "Connection lost", "Связь потеряна"},
    {"menu", "MENU", "МЕНЮ"},
    // the banner
    {"new", "NEW", "НОВОЕ"},
    {"try", "TRY IT", "ИГРАТЬ"},
    {"hide", "HIDE", "СКРЫТЬ"},
    // free coins
    {"watch_clips_msg", "Watch a short clip to its end and get coins",
     "Досмотри короткий ролик и получи монеты"},
    {"get_free_money_btn", "WATCH A CLIP", "СМОТРЕТЬ РОЛИК"},
    {"failed_to_load_video", "The clip did not play to its end: no coins this time",
     "Ролик не досмотрен: монет не будет"},
    {"you_have_coins", "You have", "У тебя"},
    {"coins", "coins", "монет"},
};

}  // namespace

std::string Language() {
  std::string code = PlayerPrefs::GetString(PrefKeys::Language, "");
  if (code == "en" || code == "ru") return code;
  return StorageController::IsSystemLanguageRussian() ? "ru" : "en";
}

void SetLanguage(const std::string& code) {
  if (code != "en" && code != "ru") return;
  PlayerPrefs::SetString(PrefKeys::Language, code);
  // Random names and every later lookup follow the choice.
  StorageController::Statics().systemLanguage = code;
}

std::string Get(const char* key) {
  bool russian = Language() == "ru";
  for (const Entry& e : TEXTS)
    if (std::strcmp(e.key, key) == 0) return russian ? e.ru : e.en;
  return key;
}

}  // namespace bf::menu_text
