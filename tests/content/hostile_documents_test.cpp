// Documents written to break their readers: numbers too large for a double, values of the
// wrong type. Every reader refuses them with the file and a reason, and none throws.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "content/item_models.h"
#include "content/map_loader.h"
#include "content/map_object_table.h"
#include "content_test_util.h"
#include "data/catalog_loader.h"
#include "platform/core/json.h"

namespace bf::content {
namespace {

using test::Assets;

// Whether the reader refused `text`; `why` gets its first problem as "file path: reason".
using Reader = std::function<bool(const std::string& text, std::string& why)>;

// Adapts a parse function that fills a ProblemList to the Reader shape. A refusal needs both a
// failed parse and at least one problem, so a reader that fails silently comes out as not
// refusing. The parse function is captured by value because the Reader outlives this call.
template <class Parse>
Reader ContentReader(Parse parse) {
  return [parse](const std::string& text, std::string& why) {
    ProblemList problems("hostile.json");
    bool refused = !parse(text, problems);
    if (!problems.empty()) why = problems.items()[0].ToString();
    return refused && !problems.empty();
  };
}

struct Case {
  const char* reader;
  const char* asset;
  const char* pattern;  // the first match becomes the hostile value
  Reader read;
};

// The item model reader and the catalog loader both take catalog.json and get the same damaged
// price, because each parses that document by its own path.
std::vector<Case> Cases() {
  return {
      {"map", "maps/Selo.json", R"("format": 1)", ContentReader([](const std::string& t, ProblemList& p) {
         return MapLoader::Parse(t, p).has_value();
       })},
      {"object table", "templates/map_objects.json", R"("format": 1)",
       ContentReader(
           [](const std::string& t, ProblemList& p) { return MapObjectTable::Parse(t, p).has_value(); })},
      {"item models", "catalog.json", R"("price": 15)",
       ContentReader(
           [](const std::string& t, ProblemList& p) { return ItemModels::Parse(t, p).has_value(); })},
      {"catalog", "catalog.json", R"("price": 15)",
       [](const std::string& text, std::string& why) {
         CatalogLoadResult r = CatalogLoader::LoadText(text, "hostile.json");
         if (!r.problems.empty()) why = r.problems[0].ToString();
         return !r.content && !r.problems.empty();
       }},
  };
}

TEST(HostileDocuments, NumbersBeyondADoubleAreRefusedByEveryReader) {
  for (const Case& c : Cases()) {
    std::string text = test::ReadText(Assets() + "/" + c.asset);
    std::string why;
    // The untouched asset has to be readable first, or a later refusal could have some other cause
    // than the huge number.
    ASSERT_FALSE(c.read(text, why)) << c.reader << " refuses the shipped document: " << why;
    // Keeps the pattern up to and including its colon, so "price": 15 gives "price": and the
    // replacement reads "price": 1e400.
    std::string key = std::string(c.pattern).substr(0, std::string(c.pattern).find(':') + 1);
    for (const char* huge : {"1e400", "-1e400"}) {
      std::string hostile = std::regex_replace(text, std::regex(c.pattern), key + " " + huge,
                                               std::regex_constants::format_first_only);
      // A pattern that no longer occurs in the asset would leave the text unchanged, and the
      // reader would then be tested on a valid document.
      ASSERT_NE(hostile, text) << c.reader;
      // Readers write the reason only when they have a problem, so the text from the previous
      // round must not be left to satisfy the checks below.
      why.clear();
      EXPECT_TRUE(c.read(hostile, why)) << c.reader << " took " << huge;
      EXPECT_NE(why.find("hostile.json"), std::string::npos) << c.reader << ": " << why;
      EXPECT_NE(why.find("number overflow"), std::string::npos) << c.reader << ": " << why;
    }
  }
}

TEST(HostileDocuments, ErrorsRaisedWhileReadingBecomeTheReason) {
  // A reader that trusts a value's type or a key's presence is stopped, not the game.
  struct Step {
    const char* text;
    std::function<void(const Json&)> read;
    const char* reason;
  };
  // The first three texts are valid JSON and fail inside the callback; the last two fail while
  // being parsed, so their callbacks have nothing to do.
  const Step steps[] = {
      {R"({"name": 7})", [](const Json& j) { (void)j.at("name").get<std::string>(); }, "type_error"},
      {R"({})", [](const Json& j) { (void)j.at("name"); }, "out_of_range"},
      {R"([1, 2])", [](const Json& j) { (void)j.at(5); }, "out_of_range"},
      {R"({"n": 1e400})", [](const Json&) {}, "number overflow"},
      {R"({"n": )", [](const Json&) {}, "parse_error"},
  };
  for (const Step& s : steps) {
    std::optional<std::string> why = ReadJsonDocument(s.text, s.read);
    ASSERT_TRUE(why) << s.text;
    EXPECT_NE(why->find(s.reason), std::string::npos) << *why;
  }
  // An empty optional is the success result, so a readable document must give no reason.
  EXPECT_FALSE(
      ReadJsonDocument(R"({"name": "ok"})", [](const Json& j) { (void)j.at("name").get<std::string>(); }));
}

}  // namespace
}  // namespace bf::content
