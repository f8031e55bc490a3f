/*
 * Passes experience on to the data model and announces the change through an event kept per
 * device.
 */
#include "services/statistics_manager.h"

#include "data/data_model.h"
#include "platform/core/device.h"

namespace bf {

namespace {
// One per device.
struct StatisticsEvents {
  Event<> ExpChanged;
};
}  // namespace

Event<>& StatisticsManager::ExpChanged() { return Device::Current().Get<StatisticsEvents>().ExpChanged; }

void StatisticsManager::AddExp(int val) {
  // Stored before the event, so that a listener reading the total finds the new one.
  DataModel::AddExp(val);
  ExpChanged().Invoke();
}

}  // namespace bf
