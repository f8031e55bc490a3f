/*
 * Builds one font atlas on the first request and hands out its fonts and text measurements from
 * then on. Every accessor goes through the same locked function, so whichever is called first
 * triggers the build. Missing font files lead to fallbacks, so the regular and bold pointers can
 * be used the same way in either case.
 */
#include "platform/render/ui_fonts.h"

#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/core/log.h"

namespace bf {

namespace {
struct FontSet {
  ImFontAtlas* atlas = nullptr;
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  bool dejaVu = false;
};

std::string FontDir() {
  if (const char* env = std::getenv("BF_FONT_DIR")) return env;
  return "/usr/share/fonts/truetype/dejavu";
}

// Latin, Latin-1, Cyrillic, general punctuation, arrows, geometric shapes and a few symbols.
const ImWchar* GlyphRanges() {
  // Inclusive first and last pairs, ended by a zero. The array is static because the atlas keeps
  // the pointer and reads it when it is built.
  static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2000, 0x206F, 0x2190, 0x21FF,
                                   0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};
  return ranges;
}

ImFont* Load(ImFontAtlas& atlas, const std::string& file) {
  std::error_code ec;
  // Checked first because the font loader treats a file it cannot open as a programming error; the
  // error code form reports trouble without throwing.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  return atlas.AddFontFromFileTTF(file.c_str(), UiFonts::BASE_SIZE, &cfg, GlyphRanges());
}

FontSet& Fonts() {
  static std::mutex mutex;
  static FontSet set;
  std::lock_guard lock(mutex);
  // The set no longer changes once built, so callers may read the returned reference after the
  // lock is released.
  if (set.atlas) return set;
  // Kept for the whole process: every device's interface context shares it.
  set.atlas = new ImFontAtlas();
  set.regular = Load(*set.atlas, FontDir() + "/DejaVuSans.ttf");
  set.bold = Load(*set.atlas, FontDir() + "/DejaVuSans-Bold.ttf");
  // Taken before the fallback fills the pointer, and it reflects the regular face alone.
  set.dejaVu = set.regular != nullptr;
  if (!set.regular) {
    Log::Warn("DejaVu Sans not found in " + FontDir() + "; using the built-in font (no Cyrillic)");
    ImFontConfig cfg;
    cfg.SizePixels = UiFonts::BASE_SIZE;
    set.regular = set.atlas->AddFontDefault(&cfg);
  }
  if (!set.bold) set.bold = set.regular;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Asking for the pixels forces the atlas to be built, which gives the fonts the glyph metrics
  // that text measuring needs. The pixels themselves are not used here.
  set.atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
  return set;
}
}  // namespace

ImFontAtlas& UiFonts::Atlas() { return *Fonts().atlas; }
ImFont* UiFonts::Regular() { return Fonts().regular; }
ImFont* UiFonts::Bold() { return Fonts().bold; }
bool UiFonts::HaveDejaVu() { return Fonts().dejaVu; }

float UiFonts::TextWidth(const std::string& text, float size, bool bold) {
  ImFont* f = bold ? Bold() : Regular();
  // The huge width limit and zero wrap width leave only line breaks in the text to split it; the
  // result is then the widest line.
  return f->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size()).x;
}

}  // namespace bf
