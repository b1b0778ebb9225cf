/*
 * Writes workbooks for tests, both plain ones and ones made to mislead a reader. MinimalXlsx
 * builds the parts as name and content pairs, WriteZip packs such a list into a file, and the
 * special cases change either the parts before packing or the bytes afterwards. The encrypted
 * container takes another way, through CompoundFileBytes and NoiseBytes, and has no ZIP inside.
 */
#include "workbook_files.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "compound_file_bytes.h"
#include "temp_folder.h"

namespace kestrin::testing {

void WriteZip(const std::string& path, const Parts& parts) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, content] : parts) {
    // libzip reads the buffer at close, so it must outlive the loop: the
    // parts vector does.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    // Once added, the source belongs to the archive, so it is not freed here.
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      throw std::runtime_error("cannot add " + name);
    }
  }
  // The file is written only at this point, so problems such as a full disk show up here.
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path);
}

// The arguments are fragments that go inside each part's root element. An empty `sst_xml` or
// `styles_xml` leaves out both the part and its relationship.
Parts MinimalXlsx(const std::string& sheet_xml, const std::string& sst_xml,
                  const std::string& styles_xml, const std::string& sheets_xml) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
  // Stays without its closing tag until the end, so that the optional parts can add their
  // relationships. The sheet is rId1, which is the id `sheets_xml` has to use for it.
  std::string workbook_rels = "<Relationships xmlns=\"" + pkg + "\">" +
                              "<Relationship Id=\"rId1\" Type=\"" + rel +
                              "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  Parts parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                          rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" + sheets_xml + "</workbook>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main + "\">" + sheet_xml + "</worksheet>"},
  };
  if (!sst_xml.empty()) {
    parts.push_back({"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sst_xml + "</sst>"});
    workbook_rels += "<Relationship Id=\"rId2\" Type=\"" + rel +
                     "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  }
  // The id is fixed: without shared strings the list has rId1 and rId3, which is fine, as ids need
  // only be unique.
  if (!styles_xml.empty()) {
    parts.push_back(
        {"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + styles_xml + "</styleSheet>"});
    workbook_rels +=
        "<Relationship Id=\"rId3\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
  }
  parts.push_back({"xl/_rels/workbook.xml.rels", workbook_rels + "</Relationships>"});
  return parts;
}

// Overwrites the uncompressed size in both places where a ZIP keeps it and leaves the compressed
// data alone, so the archive claims `claimed` bytes for each part but holds far fewer when that
// number is large.
std::string ClaimHugeParts(std::string zip, std::uint32_t claimed) {
  unsigned char size[4];
  // ZIP numbers are little-endian: 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) size[i] = static_cast<unsigned char>(claimed >> (8 * i));
  // Central directory entries keep the uncompressed size at offset 24, local
  // headers at offset 22.
  for (std::size_t at = zip.find("PK\1\2"); at != std::string::npos;
       at = zip.find("PK\1\2", at + 4)) {
    std::memcpy(zip.data() + at + 24, size, 4);
  }
  for (std::size_t at = zip.find("PK\3\4"); at != std::string::npos;
       at = zip.find("PK\3\4", at + 4)) {
    std::memcpy(zip.data() + at + 22, size, 4);
  }
  return zip;
}

// At 4096 bytes each stream is just large enough to get sectors of its own instead of going to the
// mini stream. The names are those of an encrypted workbook, the contents only noise.
void WriteEncryptedXlsxContainer(const std::string& path) {
  WriteBytes(path, CompoundFileBytes({{"EncryptionInfo", NoiseBytes(4096)},
                                      {"EncryptedPackage", NoiseBytes(4096)}}));
}

// A xorshift generator with a fixed start: each run gives the same bytes, and a shorter result is
// the beginning of a longer one. The start must not be 0, from which xorshift never gets away.
std::string NoiseBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 2463534242u;
  for (char& b : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<char>(state & 0xFF);
  }
  return bytes;
}

// Packs a valid workbook into a helper file beside `path`, reads it back, and writes the changed
// bytes to `path`.
void WriteZipBombXlsx(const std::string& path, std::uint32_t claimed) {
  const std::string plain = path + ".plain.zip";
  WriteZip(plain, MinimalXlsx("<sheetData/>"));
  std::ifstream in(plain, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the removal, because Windows does not remove a file that is open this way.
  in.close();
  std::remove(plain.c_str());
  // The unnamed stream is closed at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << ClaimHugeParts(bytes, claimed);
}

void WriteEntityExpansionXlsx(const std::string& path) {
  // The shared string given here only makes MinimalXlsx add the part and its relationship; the
  // loop replaces the content.
  auto parts = MinimalXlsx("<sheetData/>", "<si><t>x</t></si>");
  for (auto& [name, content] : parts) {
    if (name != "xl/sharedStrings.xml") continue;
    // Each level repeats the one below ten times: `lol3` is 10 times `lol2`, so 100 times "lol",
    // or 300 characters. That is enough to show whether a reader expands entities, yet harmless if
    // it does.
    content =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<sst><si><t>&lol3;</t></si></sst>";
  }
  WriteZip(path, parts);
}

}  // namespace kestrin::testing
