/*
 * Loads an .ods workbook as a chain of steps, each of which can end the load with a Failure: open
 * the package, check its media type, read the manifest, parse the content. The manifest is read
 * before the content because it decides whether the content comes from the package itself or from
 * a decrypted one. The sheet is taken from the handler only once the whole part has parsed.
 */
#include "sheets/ods/ods_book.h"

#include <vector>

#include "sheets/container/zip_package.h"
#include "sheets/crypto/odf_encryption.h"
#include "sheets/ods/ods_content_handler.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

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
        // Tested after each piece, so a part that runs on is given up at the first piece that
        // takes it past 256 bytes.
        if (media_type.size() > 256) return Failure{"not an .ods workbook"};
        return std::nullopt;
      });
  if (failure) return *failure;
  return media_type;
}

std::optional<Failure> OdsBook::Load(const ByteSource& source) {
  SourcePackage source_package(source);
  auto opened = source_package.Open(options_);
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  ZipPackage& package = *std::get<ZipPackage*>(opened);

  if (package.Has("mimetype")) {
    auto media_type = ReadMediaType(package);
    if (auto* error = std::get_if<Failure>(&media_type)) return *error;
    const std::string& type = std::get<std::string>(media_type);
    // A prefix match at position 0, so a longer type such as the one for spreadsheet templates
    // passes too.
    if (type.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) != 0) {
      return Failure{"not an .ods workbook (it is another kind of document)"};
    }
  }
  // A password-protected document's manifest says how its parts are
  // encrypted; the content is read through its decryption.
  OdfManifestHandler manifest;
  if (package.Has("META-INF/manifest.xml")) {
    if (auto failure = ParseXmlPart(package, "META-INF/manifest.xml", manifest)) return failure;
  }
  if (!package.Has("content.xml")) {
    // Without a content part, what the manifest holds in other() explains the failure better than
    // the missing part does.
    if (manifest.other() != nullptr) return UnreadOdfEncryption(*manifest.other());
    return Failure{"not an .ods workbook (no content part)"};
  }
  // Declared outside the branch so that the unlocked package outlives the parse that reads from
  // it.
  std::unique_ptr<ZipPackage> decrypted;
  if (manifest.content() != nullptr) {
    auto unlocked = UnlockOdfContent(package, manifest, options_.path, options_);
    if (auto* error = std::get_if<Failure>(&unlocked)) return *error;
    decrypted = std::move(std::get<std::unique_ptr<ZipPackage>>(unlocked));
  }

  OdsContentHandler content(options_.columns, options_.max_text_bytes);
  if (auto failure = ParseXmlPart(decrypted ? *decrypted : package, "content.xml", content,
                                  XmlReader::kFast)) {
    return failure;
  }
  if (!content.has_table()) return Failure{"the workbook has no sheet"};
  first_sheet_ = content.TakeSheet(options_.column_choice);
  return std::nullopt;
}

}  // namespace kestrin::sheets
