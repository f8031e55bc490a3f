// Query building for the remote database: names, quoting, joining and percent-encoded values.
#include "saves/firebase_param.h"

#include <gtest/gtest.h>

namespace bf {
namespace {

// Compares the text of built queries with literals. Each builder call returns a new FirebaseParam
// with one more parameter, so calls chain and one const base can serve every case.
TEST(FirebaseParam, EachOperationAppendsOneParameter) {
  const FirebaseParam p;
  // Strings are quoted and the quotes encoded as %22; numbers stay bare, and booleans come out
  // capitalised. A float is printed in its short form, 0.1 and not the longer value it has as a
  // double. A negative limit passes through unchecked, and the one-argument Add takes its text as
  // it is.
  const std::pair<FirebaseParam, std::string> cases[] = {
      {p.OrderBy("score"), "orderBy=%22score%22"},
      {p.OrderByKey(), "orderBy=%22%24key%22"},
      {p.OrderByValue(), "orderBy=%22%24value%22"},
      {p.OrderByPriority(), "orderBy=%22%24priority%22"},
      {p.LimitToFirst(10), "limitToFirst=10"},
      {p.LimitToLast(-3), "limitToLast=-3"},
      {p.StartAt("a"), "startAt=%22a%22"},
      {p.EndAt(std::string("z")), "endAt=%22z%22"},
      {p.EqualTo(5), "equalTo=5"},
      {p.StartAt(int64_t{12345678901}), "startAt=12345678901"},
      {p.EndAt(1.5f), "endAt=1.5"},
      {p.EqualTo(0.1f), "equalTo=0.1"},
      {p.EqualTo(true), "equalTo=True"},
      {p.StartAt(false), "startAt=False"},
      {p.Add("h", "v"), "h=%22v%22"},
      {p.Add("h", "v", false), "h=v"},
      {p.PrintPretty(), "print=pretty"},
      {p.PrintSilent(), "print=silent"},
      {p.Shallow(), "shallow=true"},
      {p.Auth("tok"), "auth=tok"},
      {p.Add("raw=1&x=2"), "raw=1&x=2"},
  };
  for (const auto& [param, text] : cases) EXPECT_EQ(param.ToString(), text);
  EXPECT_TRUE(FirebaseParam::Default().empty());
}

TEST(FirebaseParam, ParametersJoinWithAmpersandAndValuesCannotAddParameters) {
  EXPECT_EQ(FirebaseParam().OrderByKey().LimitToFirst(2).Shallow().ToString(),
            "orderBy=%22%24key%22&limitToFirst=2&shallow=true");
  // A value carrying query syntax stays one value.
  EXPECT_EQ(FirebaseParam().EqualTo("x\"&auth=stolen#f").ToString(),
            "equalTo=%22x%22%26auth%3Dstolen%23f%22");
  EXPECT_EQ(FirebaseParam().Auth("a b/c+d=").ToString(), "auth=a%20b%2Fc%2Bd%3D");
  EXPECT_EQ(FirebaseParam().EqualTo("Петя").ToString(), "equalTo=%22%D0%9F%D0%B5%D1%82%D1%8F%22");
  // Extending keeps the original value untouched.
  FirebaseParam base = FirebaseParam().LimitToLast(1);
  // The result is dropped on purpose: Shallow returns an extended value, and base must still hold
  // one parameter.
  base.Shallow();
  EXPECT_EQ(base.ToString(), "limitToLast=1");
}

}  // namespace
}  // namespace bf
