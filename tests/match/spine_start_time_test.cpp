// The room's start time as text: every double of server seconds reads back exactly, and text
// that is not a plain number is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match/start_time_text.h"

namespace bf {
namespace {

TEST(StartTimeText, EveryServerTimeReadsBackToTheSameDouble) {
  const double values[] = {1000.0,
                           1000.0166666666667,
                           0.0001,
                           1.0 / 3.0,
                           86400.123456789,
                           1e9 + 0.1,
                           std::nextafter(12345.678, 0.0),
                           std::nextafter(12345.678, 1e6),
                           4503599627370495.5,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max()};
  for (double v : values) {
    std::string text = FormatStartTime(v);
    std::optional<double> back = ParseStartTime(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, v) << text;  // bit for bit
    EXPECT_EQ(ReadStartTime(NetValue(text)), v);
  }
  // Shortest form: no trailing digits beyond what the value needs.
  EXPECT_EQ(FormatStartTime(1000.5), "1000.5");
}

TEST(StartTimeText, TextThatIsNotAFiniteNumberIsRefused) {
  for (const char* text : {"", "abc", "12x", " 12", "12 ", "nan", "inf", "-inf", "1e999", "0x10"})
    EXPECT_FALSE(ParseStartTime(text).has_value()) << '"' << text << '"';
  EXPECT_FALSE(ReadStartTime(NetValue()).has_value());
  EXPECT_EQ(ReadStartTime(NetValue(1234.5)), 1234.5);  // a number written by an older client
}

}  // namespace
}  // namespace bf
