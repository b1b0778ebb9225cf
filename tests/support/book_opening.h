#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <variant>

#include "common/input/input_file.h"
#include "common/system/path_parts.h"
#include "sheets/book.h"
#include "sheets/file_content.h"
#include "sheets/read_book.h"

namespace kestrin::testing {

// A file's extension in lower case, without its dot ("xlsx").
inline std::string LowerExtensionOf(const std::string& path) {
  std::string extension = GetFileExtension(NameOf(path));
  if (extension.starts_with('.')) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// What a file of this name holds when the name tells the truth: kText for
// any name but a workbook's.
inline sheets::ContentKind NamedContent(const std::string& path) {
  const std::string extension = LowerExtensionOf(path);
  if (extension == "xls") return sheets::ContentKind::kXls;
  if (extension == "xlsx") return sheets::ContentKind::kXlsx;
  if (extension == "ods") return sheets::ContentKind::kOds;
  return sheets::ContentKind::kText;
}

// The workbook at `path` opened once and read by what it holds, as a run
// reads a sheet list (its name deciding only where a run's name does); or
// why it cannot be, the reason alone.
inline std::variant<std::unique_ptr<sheets::Book>, Failure> OpenBook(
    const std::string& path, sheets::LoadOptions options = {}) {
  auto opened = InputFile::Open(path, RealFileSystem());
  if (auto* failure = std::get_if<Failure>(&opened)) return Failure{failure->reason};
  const InputFile& file = *std::get<std::unique_ptr<InputFile>>(opened);
  if (options.path.empty()) options.path = path;
  auto content = sheets::IdentifyContent(file, options);
  if (auto* failure = std::get_if<Failure>(&content)) return *failure;
  const sheets::FileContent& told = std::get<sheets::FileContent>(content);
  auto reader = sheets::ReaderFor(told, NamedContent(path), LowerExtensionOf(path));
  if (auto* failure = std::get_if<Failure>(&reader)) return *failure;
  return sheets::ReadBook(file, told, std::get<sheets::BookReader>(reader), options);
}

// What the file at `path` holds (IdentifyContent of its one opening), or why
// it cannot be read, the reason alone.
inline std::variant<sheets::FileContent, Failure> IdentifyFile(const std::string& path) {
  auto opened = InputFile::Open(path, RealFileSystem());
  if (auto* failure = std::get_if<Failure>(&opened)) return Failure{failure->reason};
  auto content = sheets::IdentifyContent(*std::get<std::unique_ptr<InputFile>>(opened));
  // What it read of a compound file goes with the file.
  if (auto* told = std::get_if<sheets::FileContent>(&content)) told->compound.reset();
  return content;
}

// The workbook at `path`, opened and loaded; a test failure and null when it
// cannot be.
inline std::unique_ptr<sheets::Book> OpenLoaded(const std::string& path,
                                                const sheets::LoadOptions& options = {}) {
  auto opened = OpenBook(path, options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) {
    ADD_FAILURE() << path << ": " << Sentence(*error);
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<sheets::Book>>(opened));
}

// Why the workbook at `path` is refused, or "(opened)".
inline std::string RefusalOf(const std::string& path, const sheets::LoadOptions& options = {}) {
  auto opened = OpenBook(path, options);
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) return Sentence(*error);
  return "(opened)";
}

}  // namespace kestrin::testing
