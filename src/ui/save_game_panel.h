// The save panel of the sandbox's pause window: the world's name, Save and Cancel. Saving says
// so while it writes, then names the title it saved under (the name with the time of day); a
// name the list cannot hold or a store that refuses the write is told, and nothing is lost.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class InputField;
class Text;
class Transform;

class SaveGamePanel : public Component {
 public:
  static constexpr float CLOSE_AFTER = 1.6f;

  Ref<InputField> gameNameInput;
  Ref<Text> status;

  void OnSaveBtnClick();
  void Open();
  void Close();
  bool saving() const { return saving_; }

  // The panel (hidden) under the pause window's `layer`.
  static SaveGamePanel* Build(Transform* layer);

  void OnDisable() override { saving_ = false; }

 private:
  Sequence SaveCRT(std::string typed);
  bool saving_ = false;
};

}  // namespace bf
