#include "sheets/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <sys/stat.h>

#include <mutex>

namespace kestrin::sheets {
namespace {

// The open compound file and one of its streams, released together.
class OpenStream {
 public:
  OpenStream(const std::string& path, const char* name) {
    static std::once_flag once;
    std::call_once(once, [] {
      gsf_init();
      // A damaged file makes libgsf print warnings; the failure it leads to
      // is told to the user with its reason instead.
      for (const char* domain : {"libgsf", "libgsf:msole"}) {
        g_log_set_handler(
            domain,
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                        G_LOG_LEVEL_MESSAGE),
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
      }
    });
    GError* error = nullptr;
    input_ = gsf_input_stdio_new(path.c_str(), &error);
    if (input_ == nullptr) {
      Fail(error);
      return;
    }
    infile_ = gsf_infile_msole_new(input_, &error);
    if (infile_ == nullptr) {
      Fail(error);
      return;
    }
    stream_ = gsf_infile_child_by_name(infile_, name);
  }
  ~OpenStream() {
    if (stream_ != nullptr) g_object_unref(stream_);
    if (infile_ != nullptr) g_object_unref(infile_);
    if (input_ != nullptr) g_object_unref(input_);
  }
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;

  GsfInput* stream() const { return stream_; }
  const std::string& reason() const { return reason_; }

 private:
  void Fail(GError* error) {
    reason_ = error != nullptr && error->message != nullptr ? error->message : "unreadable file";
    if (error != nullptr) g_error_free(error);
  }

  GsfInput* input_ = nullptr;
  GsfInfile* infile_ = nullptr;
  GsfInput* stream_ = nullptr;
  std::string reason_;
};

}  // namespace

bool CompoundFileHasStream(const std::string& path, const char* name) {
  return OpenStream(path, name).stream() != nullptr;
}

std::variant<std::string, BookError> ReadCompoundStream(const std::string& path, const char* name,
                                                        std::uint64_t max_bytes) {
  OpenStream open(path, name);
  if (open.stream() == nullptr) {
    // The compound file's own directory cannot be read.
    if (!open.reason().empty()) return BookError{"the workbook is damaged or truncated"};
    return BookError{std::string("the workbook has no ") + name + " stream"};
  }
  const gsf_off_t size = gsf_input_size(open.stream());
  // A stream lives inside the file, so it cannot be larger than the file.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || size < 0 || size > info.st_size) {
    return BookError{"the workbook is damaged or truncated"};
  }
  if (static_cast<std::uint64_t>(size) > max_bytes) {
    return BookError{std::string("the workbook's ") + name + " stream is too large"};
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t piece = std::min<std::size_t>(bytes.size() - filled, 1 << 20);
    if (gsf_input_read(open.stream(), piece, reinterpret_cast<guint8*>(bytes.data() + filled)) ==
        nullptr) {
      return BookError{"the workbook is damaged or truncated"};
    }
    filled += piece;
  }
  return bytes;
}

}  // namespace kestrin::sheets
