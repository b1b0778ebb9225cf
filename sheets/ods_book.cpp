/*
 * Loads an .ods workbook from a path: the package is opened, its media type and manifest are
 * checked, and the content part is streamed through OdsContentHandler into the first sheet. A
 * failure at any step ends the load, and an encrypted document is refused before its content is
 * touched.
 */
#include "sheets/ods_book.h"

#include <vector>

#include "sheets/ods_content_handler.h"
#include "sheets/xml_part.h"
#include "sheets/zip_package.h"

namespace kestrin::sheets {
namespace {

// A password-protected document lists how each of its parts is encrypted.
class ManifestHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char**) override {
    // One encrypted part is enough to set the flag, and nothing clears it again.
    if (name == "encryption-data") encrypted = true;
  }
  void End(std::string_view) override {}

  bool encrypted = false;
};

}  // namespace

std::variant<std::string, Failure> ReadMediaType(ZipPackage& package) {
  std::vector<char> buffer;
  std::string media_type;
  auto failure = package.Stream(
      "mimetype",
      [&](std::size_t size) {
        buffer.resize(size);
        return buffer.data();
      },
      [&](std::size_t size) -> std::optional<Failure> {
        media_type.append(buffer.data(), size);
        // Bounds the text while it is still arriving, so an oversized part is not gathered whole.
        if (media_type.size() > 256) return Failure{"not an .ods workbook"};
        return std::nullopt;
      });
  if (failure) return *failure;
  return media_type;
}

std::optional<Failure> OdsBook::Load(const std::string& path) {
  auto opened = ZipPackage::Open(path, options_);
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  ZipPackage& package = *std::get<std::unique_ptr<ZipPackage>>(opened);

  // A package without this part is not refused here; the content part decides.
  if (package.Has("mimetype")) {
    auto media_type = ReadMediaType(package);
    if (auto* error = std::get_if<Failure>(&media_type)) return *error;
    const std::string& type = std::get<std::string>(media_type);
    // Compares the start only, so a type with a suffix, such as that of a spreadsheet template, is
    // accepted.
    if (type.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) != 0) {
      return Failure{"not an .ods workbook (it is another kind of document)"};
    }
  }
  if (package.Has("META-INF/manifest.xml")) {
    ManifestHandler manifest;
    if (auto failure = ParseXmlPart(package, "META-INF/manifest.xml", manifest)) return failure;
    // Comes before the search for content.xml, so an encrypted document is reported as encrypted
    // whether or not that part is there.
    if (manifest.encrypted) return Failure{"the workbook is encrypted (password protected)"};
  }
  if (!package.Has("content.xml")) return Failure{"not an .ods workbook (no content part)"};

  OdsContentHandler content(options_.columns, options_.max_part_bytes);
  if (auto failure = ParseXmlPart(package, "content.xml", content, XmlReader::kFast)) {
    return failure;
  }
  // Well-formed XML without any table parses without a failure, so this is asked separately.
  if (!content.has_table()) return Failure{"the workbook has no sheet"};
  first_sheet_ = content.TakeSheet();
  return std::nullopt;
}

}  // namespace kestrin::sheets
