/*
 * Turns code page text into UTF-8, with one implementation on the Windows API and another on
 * iconv. Open maps the workbook's id to what the system calls that code page and yields a decoder
 * only if the system accepts it. Decode then walks the bytes, and after a failure it gives up one
 * byte and goes on from the next.
 */
#include "common/system/code_page.h"

#ifdef _WIN32
#include <windows.h>

#include "common/system/win32.h"
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace kestrin {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

#ifdef _WIN32

struct CodePageDecoder::System {
  UINT code_page;
};

std::optional<CodePageDecoder> CodePageDecoder::Open(std::uint16_t id) {
  UINT code_page = id;
  switch (id) {
    case 367:  // ASCII
      code_page = 20127;
      break;
    case 1200:  // UTF-16, only named by BIFF8, whose strings say their own width
    case 32769:
      code_page = 1252;
      break;
    case 32768:  // Mac Roman
      code_page = 10000;
      break;
    default:
      break;
  }
  // Checked here so that Decode can rely on a code page the system has.
  if (!::IsValidCodePage(code_page)) return std::nullopt;
  return CodePageDecoder(std::make_unique<System>(System{code_page}));
}

std::string CodePageDecoder::Decode(std::string_view bytes) const {
  const UINT code_page = system_->code_page;
  std::string out;
  wchar_t wide[2];
  for (std::size_t at = 0; at < bytes.size();) {
    // One character at a time: a lead byte and the byte after it, or one byte.
    const bool lead =
        ::IsDBCSLeadByteEx(code_page, static_cast<BYTE>(bytes[at])) && at + 1 < bytes.size();
    const int size = lead ? 2 : 1;
    // With MB_ERR_INVALID_CHARS a bad sequence returns 0 instead of a silent substitute character.
    const int length =
        ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data() + at, size, wide, 2);
    // Windows gives the bytes a code page leaves undefined private-use characters.
    const bool defined = length > 0 && !(wide[0] >= 0xE000 && wide[0] <= 0xF8FF);
    if (defined) {
      out += win32::Utf8FromWide(std::wstring_view(wide, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(size);
    } else {
      out += kReplacement;
      // Only the first byte of a failed pair is given up; the second is tried again on its own.
      ++at;
    }
  }
  return out;
}

#else

struct CodePageDecoder::System {
  explicit System(iconv_t opened) : handle(opened) {}
  // The destructor closes the handle, so a copy would close it twice.
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  ~System() { ::iconv_close(handle); }
  iconv_t handle;
};

std::optional<CodePageDecoder> CodePageDecoder::Open(std::uint16_t id) {
  std::string name = "CP" + std::to_string(id);
  switch (id) {
    case 367:
      name = "ASCII";
      break;
    case 1200:  // UTF-16, only named by BIFF8, whose strings say their own width
    case 32769:
      name = "CP1252";
      break;
    case 10000:
    case 32768:
      name = "MACINTOSH";
      break;
    default:
      break;
  }
  const iconv_t handle = ::iconv_open("UTF-8", name.c_str());
  // iconv says it failed with (iconv_t)-1.
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  if (handle == failed) return std::nullopt;
  return CodePageDecoder(std::make_unique<System>(handle));
}

std::string CodePageDecoder::Decode(std::string_view bytes) const {
  // The handle carries conversion state even though Decode is const, so two threads must not share
  // a decoder.
  const iconv_t handle = system_->handle;
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  ::iconv(handle, nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    char* to = buffer;
    std::size_t to_left = sizeof buffer;
    const std::size_t done = ::iconv(handle, &in, &in_left, &to, &to_left);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    // E2BIG only means the buffer is full: the next round goes on with it emptied. Otherwise `in`
    // stands at the bad or cut-off sequence: in 1252, 41 81 42 gives "A", U+FFFD, "B".
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += kReplacement;
      ++in;
      --in_left;
      ::iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

#endif

// These stand here because unique_ptr needs the complete System to destroy it. A moved-from
// decoder holds none and must not decode.
CodePageDecoder::CodePageDecoder(std::unique_ptr<System> system) : system_(std::move(system)) {}
CodePageDecoder::CodePageDecoder(CodePageDecoder&&) noexcept = default;
CodePageDecoder& CodePageDecoder::operator=(CodePageDecoder&&) noexcept = default;
CodePageDecoder::~CodePageDecoder() = default;

}  // namespace kestrin
