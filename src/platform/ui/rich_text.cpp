/*
 * Splits marked-up text into runs of one style each. Parse walks the string with a stack of
 * styles: an opening tag pushes a changed copy of the top one and a closing tag pops it. Text
 * collects in `pending` and becomes a run when the style changes. Whatever ApplyTag refuses stays
 * in the output as ordinary text, so bad markup never fails the parse.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <map>

namespace bf {

namespace {
// Without a leading '#', `h` is empty and fails the length test. The digits are checked before
// conversion, so std::stoi cannot throw. "#FF8000" gives red 1, green about 0.5, blue 0 and alpha
// 1.
bool ParseHexColor(const std::string& v, Color& out) {
  std::string h = v.size() && v[0] == '#' ? v.substr(1) : "";
  if (h.size() != 6 && h.size() != 8) return false;
  for (char c : h)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  auto byte = [&](size_t i) { return static_cast<float>(std::stoi(h.substr(i, 2), nullptr, 16)) / 255.0f; };
  out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
  return true;
}

// One pair of matching quotes is removed first. Names must match exactly, in lower case.
bool ParseColor(std::string v, Color& out) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  if (ParseHexColor(v, out)) return true;
  static const std::map<std::string, Color> NAMES = {
      {"white", Color::white()},    {"black", Color::black()}, {"red", Color::red()},
      {"green", {0, 0.5f, 0, 1}},   {"blue", Color::blue()},   {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", Color::gray()},   {"gray", Color::gray()},
      {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}}};
  auto it = NAMES.find(v);
  if (it == NAMES.end()) return false;
  out = it->second;
  return true;
}

struct Style {
  Color color;
  bool bold;
  float size;
};

// Applies a tag to the style stacks; false when the tag is not one we understand.
bool ApplyTag(const std::string& tag, std::vector<Style>& stack, std::vector<char>& kinds) {
  Style top = stack.back();
  // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" is refused and shows as
  // text. `stack` stays one longer than `kinds`, so the base style is never popped.
  auto close = [&](char kind) {
    if (kinds.empty() || kinds.back() != kind) return false;
    kinds.pop_back();
    stack.pop_back();
    return true;
  };
  if (tag == "b")
    top.bold = true;
  else if (tag == "i") {
  } else if (tag == "/b")
    return close('b');
  else if (tag == "/i")
    return close('i');
  else if (tag == "/color")
    return close('c');
  else if (tag == "/size")
    return close('s');
  else if (tag.rfind("color=", 0) == 0) {
    if (!ParseColor(tag.substr(6), top.color)) return false;
  } else if (tag.rfind("size=", 0) == 0) {
    try {
      // std::stof throws on text that is not a number, but ignores what follows one, so "20px"
      // gives 20.
      top.size = std::stof(tag.substr(5));
    } catch (...) {
      return false;
    }
    if (top.size <= 0) return false;
  } else {
    return false;
  }
  // The first letter is enough to tell the opening tags apart. An "i" tag pushes an unchanged
  // style, so that its closing tag has something to pop.
  kinds.push_back(tag[0] == 'b' ? 'b' : tag[0] == 'i' ? 'i' : tag[0] == 'c' ? 'c' : 's');
  stack.push_back(top);
  return true;
}
}  // namespace

std::vector<TextRun> RichText::Parse(const std::string& text, Color baseColor, bool baseBold) {
  std::vector<TextRun> runs;
  // Size 0 means that no size tag applies; ApplyTag refuses sizes of 0 or less, so it cannot come
  // from the text.
  std::vector<Style> stack{{baseColor, baseBold, 0.0f}};
  std::vector<char> kinds;
  std::string pending;
  // Neighbouring pieces of equal style are joined: "a<i>b</i>c" comes out as the single run "abc".
  auto flush = [&] {
    if (pending.empty()) return;
    const Style& s = stack.back();
    if (!runs.empty() && runs.back().color == s.color && runs.back().bold == s.bold &&
        runs.back().size == s.size)
      runs.back().text += pending;
    else
      runs.push_back({pending, s.color, s.bold, s.size});
    pending.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t end = text.find('>', i + 1);
      if (end != std::string::npos) {
        std::string tag = text.substr(i + 1, end - i - 1);
        Style before = stack.back();
        size_t depth = stack.size();
        // The tag is tried on copies, because flush reads the top of `stack` and must still find
        // the style the pending text was written in.
        std::vector<Style> trial = stack;
        std::vector<char> trialKinds = kinds;
        if (ApplyTag(tag, trial, trialKinds)) {
          if (trial.size() != depth ||
              !(trial.back().color == before.color && trial.back().bold == before.bold &&
                trial.back().size == before.size))
            flush();
          stack = std::move(trial);
          kinds = std::move(trialKinds);
          i = end + 1;
          continue;
        }
      }
    }
    // A refused '<' is added alone and scanning resumes right after it, so a real tag further on
    // is still found: "a < <b>c</b>" gives "a < " plain and "c" bold.
    pending += text[i++];
  }
  // Emits the tail. Tags left open simply last until the end.
  flush();
  return runs;
}

// Removes just the tags that Parse accepts; others remain in the result.
std::string RichText::Strip(const std::string& text) {
  std::string out;
  for (const auto& r : Parse(text, Color::white(), false)) out += r.text;
  return out;
}

}  // namespace bf
