#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrin::testing {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip package with these parts (name, content), deflated.
void WriteZip(const std::string& path, const Parts& parts);

// The smallest .xlsx package with one sheet whose sheet part is `sheet_xml`
// (inside <worksheet>) and, when given, the shared strings `sst_xml` (inside
// <sst>); `workbook_xml` replaces the <sheets> element.
Parts MinimalXlsx(const std::string& sheet_xml, const std::string& sst_xml = "",
                  const std::string& styles_xml = "",
                  const std::string& sheets_xml =
                      "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>");

// The same zip with every part claiming to expand to `claimed` bytes in its
// central directory and local headers: a zip bomb's headers, without its size.
std::string ClaimHugeParts(std::string zip_bytes, std::uint32_t claimed);

// An .xlsx at `path` whose parts all claim to expand to `claimed` bytes.
void WriteZipBombXlsx(const std::string& path, std::uint32_t claimed);

// An .xlsx at `path` whose shared strings declare nested entities (the
// "billion laughs"), which no workbook ever does.
void WriteEntityExpansionXlsx(const std::string& path);

// A compound file holding EncryptionInfo and EncryptedPackage streams, the
// container Office writes a password-protected .xlsx into.
void WriteEncryptedXlsxContainer(const std::string& path);

// Bytes that are no file format at all, the same on every run.
std::string NoiseBytes(std::size_t size);

}  // namespace kestrin::testing
