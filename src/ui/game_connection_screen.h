// The room browser: connects when shown, lists the lobby's open rooms 17 to a page (refreshed
// as the lobby changes, at most every 7.3 s, or at once with Refresh), joins the pressed room
// (asking for the password of a locked one), quick-joins a team fight or opens the create-game
// page.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/net/net_types.h"
#include "ui/base_screen.h"

namespace bf {

class AvaibleRoomRowItem;
class EnterPasswordPanel;
class GameObject;
class Text;
class RectTransform;
class Transform;

class GameConnectionScreen : public BaseScreen {
 public:
  static constexpr float REFRESH_SECONDS = 7.3f;

  // Which rooms of `count` a page shows, and how many pages there are.
  struct PageSpan {
    int pageIndex = 0;  // after turning back to the first page past the last
    int first = 0, count = 0;
    int pageCount = 0;
  };
  static PageSpan Span(int rooms, int pageIndex, int listLength);

  Ref<RectTransform> avaiableRoomsScrollContent;
  std::vector<Ref<AvaibleRoomRowItem>> avaiableRoomsRowItems;
  int listLength = 17;
  int pageIndex = 0;
  Ref<Text> roomsPageIndexLbl, maxRoomsCountLbl;
  Ref<Text> emptyLabel;
  bool roomListInitialized = false;
  float prevUpdTime = -1.0f;
  Ref<GameObject> LoadingPanel;
  Ref<EnterPasswordPanel> roomPasswordWindow;
  // Where the rooms come from (the lobby; tests give their own).
  std::function<std::vector<RoomInfo>()> roomSource;

  void ShowAvaiableRooms();
  void PagingNextBtn(int sign);
  void OnRoomListUpdate();
  void OnJoinedLobby();
  void OnAvaiableRoomRowClick(const RoomInfo& room);
  // Joins by name with `password` (empty for an open room).
  void JoinRoom(const RoomInfo& room, const std::string& password);
  void OnJoinRandomBtn();
  void OnCreateNewGameBtn();
  void OnCancelConnectingBtn();

  void Start() override;
  void OnShow() override;
  void OnHide() override;

 private:
  std::vector<RoomInfo> Rooms() const;
  float Now() const;
};

GameConnectionScreen* BuildGameConnectionScreen(Transform* canvas);

}  // namespace bf
