#include "services/statistics_manager.h"

#include "data/data_model.h"
#include "ui/hud_seams.h"

namespace bf {

// The event lives with the match screen's seams, where the level bar subscribes.
Event<>& StatisticsManager::ExpChanged() { return StatisticsEvents::Current().ExpChanged; }

void StatisticsManager::AddExp(int val) {
  DataModel::AddExp(val);
  ExpChanged().Invoke();
}

}  // namespace bf
