#include "sheets/container/libzip_package.h"

#include <zip.h>

#include "common/input/input_limits.h"
#include "common/text/text.h"
#include "sheets/container/zip_headers.h"

namespace kestrin::sheets {
namespace {

std::string MiB(std::uint64_t bytes) { return ByteSize(bytes); }

Failure OpenFailure(int error) {
  switch (error) {
    case ZIP_ER_NOZIP:  // the file starts as a zip package does, so its end is missing
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_SEEK:
      return Failure{"the workbook is damaged or truncated"};
    default: {
      zip_error_t detail;
      zip_error_init_with_code(&detail, error);
      Failure failure{zip_error_strerror(&detail)};
      zip_error_fini(&detail);
      return failure;
    }
  }
}

}  // namespace

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::Open(std::string_view bytes,
                                                                    const LoadOptions& options) {
  return LibzipPackage::Open(bytes, options);
}

std::variant<ZipPackage*, Failure> SourcePackage::Open(const LoadOptions& options) {
  auto bytes = source_.Whole(kMaxInputBytes);
  if (auto* error = std::get_if<Failure>(&bytes)) return *error;
  auto opened = ZipPackage::Open(std::get<std::string_view>(bytes), options);
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  package_ = std::move(std::get<std::unique_ptr<ZipPackage>>(opened));
  return package_.get();
}

LibzipPackage::~LibzipPackage() { zip_discard(archive_); }

std::variant<std::unique_ptr<ZipPackage>, Failure> LibzipPackage::Open(std::string_view bytes,
                                                                       const LoadOptions& options) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    Failure failure{zip_error_strerror(&error)};
    zip_error_fini(&error);
    return failure;
  }
  // Kept for a second open: an open that fails leaves the source to its
  // caller, one that succeeds hands it to the archive.
  zip_source_keep(source);
  zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  std::optional<Failure> failure;
  if (archive == nullptr && zip_error_code_zip(&error) == ZIP_ER_INCONS) {
    // Writers leave harmless disagreements between the local headers and the
    // central directory, which spreadsheet programs read past; only those
    // that change the data are refused.
    if (auto reason = CheckLocalHeaders(bytes)) {
      failure = Failure{"the workbook is damaged (" + *reason + ")"};
    } else {
      zip_error_fini(&error);
      zip_error_init(&error);
      archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    }
  }
  if (archive == nullptr && !failure) failure = OpenFailure(zip_error_code_zip(&error));
  zip_error_fini(&error);
  zip_source_free(source);  // the keep above
  if (failure) {
    zip_source_free(source);  // no archive took it
    return *failure;
  }
  return std::unique_ptr<ZipPackage>(new LibzipPackage(archive, options));
}

std::int64_t LibzipPackage::Locate(const std::string& part) const {
  zip_int64_t index = zip_name_locate(archive_, part.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0) index = zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
  return index;
}

bool LibzipPackage::Has(const std::string& part) const { return Locate(part) >= 0; }

std::optional<Failure> LibzipPackage::Stream(const std::string& part, const BufferFor& buffer_for,
                                             const Consumer& consume) {
  const zip_int64_t index = Locate(part);
  if (index < 0) return Failure{"the workbook has no part \"" + part + "\""};

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    return Failure{"the workbook is damaged (part \"" + part + "\" cannot be read)"};
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return Failure{"the workbook is encrypted"};
  }
  // The declared size is refused early; the bytes are counted anyway, since
  // the declaration may lie.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > options_.max_part_bytes) {
    return Failure{"part \"" + part + "\" expands to over " + MiB(options_.max_part_bytes) +
                   " (a zip bomb?)"};
  }

  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    const int code = zip_error_code_zip(zip_get_error(archive_));
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP) {
      return Failure{"the workbook is encrypted"};
    }
    return Failure{"part \"" + part + "\" cannot be read: " + zip_strerror(archive_)};
  }

  constexpr std::size_t kPiece = std::size_t{256} * 1024;
  std::uint64_t part_read = 0;
  std::optional<Failure> failure;
  for (;;) {
    char* buffer = buffer_for(kPiece);
    if (buffer == nullptr) {
      failure = Failure{"out of memory"};
      break;
    }
    const zip_int64_t got = zip_fread(file, buffer, kPiece);
    if (got < 0) {
      failure = Failure{"the workbook is damaged or truncated (part \"" + part +
                        "\": " + zip_file_strerror(file) + ")"};
      break;
    }
    part_read += static_cast<std::uint64_t>(got);
    total_read_ += static_cast<std::uint64_t>(got);
    if (part_read > options_.max_part_bytes) {
      failure = Failure{"part \"" + part + "\" expands to over " + MiB(options_.max_part_bytes) +
                        " (a zip bomb?)"};
      break;
    }
    if (total_read_ > options_.max_total_bytes) {
      failure = Failure{"the workbook expands to over " + MiB(options_.max_total_bytes) +
                        " (a zip bomb?)"};
      break;
    }
    failure = consume(static_cast<std::size_t>(got));
    if (!failure && options_.progress != nullptr) failure = TellPacked(stat, part_read);
    if (failure || got == 0) break;
  }
  zip_fclose(file);
  if (!failure && (stat.valid & ZIP_STAT_COMP_SIZE)) packed_read_ += stat.comp_size;
  return failure;
}

// The parts are read in whatever order a reader needs them, and the first
// sheet holds most of a workbook's bytes: the share is the compressed bytes
// of the parts read so far, and of the one being read as far as it is
// inflated, of all the package's.
std::optional<Failure> LibzipPackage::TellPacked(const struct zip_stat& stat,
                                                 std::uint64_t part_read) {
  if (packed_size_ == 0) {
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
      zip_stat_t entry;
      zip_stat_init(&entry);
      if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &entry) == 0 &&
          (entry.valid & ZIP_STAT_COMP_SIZE))
        packed_size_ += entry.comp_size;
    }
  }
  if (packed_size_ == 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)) return std::nullopt;
  std::uint64_t done = packed_read_ + stat.comp_size;
  // Both sizes are at most max_part_bytes (a gibibyte): the product fits.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > 0 && part_read < stat.size)
    done = packed_read_ + stat.comp_size * part_read / stat.size;
  return TellRead(options_, std::min(done, packed_size_), packed_size_);
}

}  // namespace kestrin::sheets
