/*
 * Walks UTF-8 strings by lead and continuation bytes, so that typed text is counted and cut
 * between code points rather than inside one.
 */
#include "platform/input/utf8.h"

namespace bf::utf8 {

namespace {
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t CodePointCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += Continuation(c) ? 0 : 1;
  return n;
}

void PopBack(std::string& s) {
  while (!s.empty() && Continuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

std::string Prefix(const std::string& s, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < s.size() && n < count; ++n) {
    ++i;
    while (i < s.size() && Continuation(static_cast<unsigned char>(s[i]))) ++i;
  }
  return s.substr(0, i);
}

// The lead byte's top bits tell how many bytes follow: 0xD0 0x96 gives 0x10 from the lead, then
// (0x10 << 6) | 0x16 = 0x416.
unsigned Next(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts on it.
    if (i >= s.size() || !Continuation(static_cast<unsigned char>(s[i]))) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace bf::utf8
