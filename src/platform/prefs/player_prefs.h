// The key-value preference store of the current device (SQLite, one file per profile).
// Integers, floats and strings; booleans are stored as 0/1 integers. Every write is durable
// and atomic.
#pragma once

#include <memory>
#include <string>

namespace bf {

class PreferenceStore;

// Static accessors over Device::Current()'s store.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // The store itself, for writes that must land together (for example two coin balances).
  // Opened on first use from the device's profile (DeviceOptions::profile).
  static PreferenceStore& Store();
  // Replaces the device's store (tools and tests).
  static void UseStore(std::unique_ptr<PreferenceStore> store);
};

}  // namespace bf
