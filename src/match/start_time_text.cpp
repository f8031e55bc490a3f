/*
 * Converts the start time with to_chars and from_chars, which ignore the locale, so devices with
 * different decimal signs understand each other: 12.5 is written as "12.5" everywhere.
 */
#include "match/start_time_text.h"

#include <charconv>
#include <cmath>

namespace bf {

std::string FormatStartTime(double serverSeconds) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), serverSeconds);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<double> ParseStartTime(std::string_view text) {
  double value = 0.0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // "12.5s" is refused because parsing stops before the end; "inf" and "nan" do parse, and fail
  // the finite test.
  if (ec != std::errc() || end != last || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ReadStartTime(const NetValue& value) {
  if (const std::string* text = value.get<std::string>()) return ParseStartTime(*text);
  if (value.IsNumber() && std::isfinite(value.AsDouble())) return value.AsDouble();
  return std::nullopt;
}

}  // namespace bf
