#include "sheets/xml/xml_part.h"

#include <expat.h>

#include <cstring>
#include <utility>
#include <vector>

#include "common/input/input_limits.h"
#include "common/text/text.h"
#include "sheets/xml/fast_xml.h"

namespace kestrin::sheets {
namespace {

// Names as written, prefix and all: resolving namespaces would cost a long
// URI per element, and the local names alone tell the parts' elements apart.
const char* PrefixEnd(const char* name) {
  for (const char* p = name; *p != 0; ++p) {
    if (*p == ':') return p;
  }
  return nullptr;
}

std::string_view LocalName(const char* name) {
  const char* colon = PrefixEnd(name);
  return colon != nullptr ? std::string_view(colon + 1) : std::string_view(name);
}

struct Context {
  XML_Parser parser;
  XmlHandler* handler;
  bool had_entity = false;
};

void StopWith(Context& context) { XML_StopParser(context.parser, XML_FALSE); }

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& context = *static_cast<Context*>(data);
  context.handler->Start(LocalName(name), attributes);
  if (context.handler->failure || context.handler->done) StopWith(context);
}

void OnEnd(void* data, const XML_Char* name) {
  auto& context = *static_cast<Context*>(data);
  context.handler->End(LocalName(name));
  if (context.handler->failure || context.handler->done) StopWith(context);
}

void OnText(void* data, const XML_Char* text, int length) {
  auto& context = *static_cast<Context*>(data);
  context.handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

// A document type is read, but an entity of its own, the only thing that
// could expand ("billion laughs"), is refused as it is declared. External
// entities and the external part of the document type are never loaded.
void OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char* value, int,
                         const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  if (value == nullptr) return;  // an external entity: never loaded, so never expanded
  auto& context = *static_cast<Context*>(data);
  context.had_entity = true;
  StopWith(context);
}

// Watches the bytes expat is given for a run without a "<" longer than a tag
// and a text may be together: expat holds a token whole, and looks at it
// again with every piece, until its end comes.
class TokenGuard {
 public:
  // False when `piece` makes the run too long.
  bool Pass(std::string_view piece) {
    for (std::size_t at = 0;;) {
      const auto* open =
          static_cast<const char*>(std::memchr(piece.data() + at, '<', piece.size() - at));
      const std::size_t end =
          open == nullptr ? piece.size() : static_cast<std::size_t>(open - piece.data());
      run_ += end - at;
      if (run_ > kMaxXmlTokenBytes) return false;
      if (open == nullptr) return true;
      run_ = 0;
      at = end + 1;
    }
  }

 private:
  std::size_t run_ = 0;
};

Failure EntityFailure(const std::string& part) {
  return Failure{"part \"" + part + "\" declares an entity, which workbooks never do"};
}

std::optional<Failure> ParseWithExpat(ZipPackage& package, const std::string& part,
                                      XmlHandler& handler) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) return Failure{"out of memory"};
  Context context{parser, &handler};
  XML_SetUserData(parser, &context);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetEntityDeclHandler(parser, OnEntityDeclaration);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // Pieces are gathered to a least size before expat is given them: expat
  // looks at a token that waits for its end again with every piece, so a long
  // token in pieces of a few bytes would cost its length squared.
  constexpr std::size_t kLeastParse = std::size_t{64} * 1024;
  std::vector<char> gathered;
  std::size_t held = 0;
  const auto buffer = [&](std::size_t size) {
    if (gathered.size() < held + size) gathered.resize(held + size);
    return gathered.data() + held;
  };
  const auto parse = [&](bool last) -> std::optional<Failure> {
    const int size = static_cast<int>(std::exchange(held, 0));
    if (XML_Parse(parser, gathered.data(), size, last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) {
      return std::nullopt;
    }
    if (handler.failure) return handler.failure;
    if (handler.done) return Failure{};  // stops the stream
    if (context.had_entity) return EntityFailure(part);
    return Failure{"the workbook is damaged (part \"" + part + "\", line " +
                   std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                   XML_ErrorString(XML_GetErrorCode(parser)) + ")"};
  };
  TokenGuard guard;
  auto failure = package.Stream(part, buffer, [&](std::size_t size) -> std::optional<Failure> {
    if (!guard.Pass(std::string_view(gathered.data() + held, size))) {
      // What came before this piece is read first, as it would have been.
      if (auto earlier = parse(false)) return earlier;
      return Failure{"the workbook is damaged (part \"" + part + "\": a tag or text of more than " +
                     ByteSize(kMaxXmlTokenBytes) + ", the most one tag or text may hold)"};
    }
    held += size;
    if (size != 0 && held < kLeastParse) return std::nullopt;
    return parse(size == 0);
  });
  XML_ParserFree(parser);
  if (handler.done && !handler.failure) return std::nullopt;
  return failure;
}

// Whether the part turned out to need expat after all.
struct FastOutcome {
  std::optional<Failure> failure;
  bool needs_expat = false;
};

FastOutcome ParseFast(ZipPackage& package, const std::string& part, XmlHandler& handler) {
  FastXmlScanner scanner(handler);
  // The zip reader inflates straight into the scanner's buffer.
  char* filled = nullptr;
  bool first = true;
  FastOutcome outcome;
  const auto damaged = [&](const std::string& reason) {
    return Failure{"the workbook is damaged (part \"" + part + "\": " + reason + ")"};
  };
  outcome.failure = package.Stream(
      part, [&](std::size_t size) { return filled = scanner.Buffer(size); },
      [&](std::size_t size) -> std::optional<Failure> {
        if (first) {
          first = false;
          if (!FastXmlScanner::ReadsEncodingOf(std::string_view(filled, size))) {
            outcome.needs_expat = true;
            return Failure{};  // stops the stream
          }
        }
        auto error = size == 0 ? scanner.Finish() : scanner.Scan(size);
        if (handler.failure) return handler.failure;
        if (handler.done) return Failure{};  // stops the stream
        if (error && *error == FastXmlScanner::kDocumentType && !scanner.started()) {
          // A document type before the first element: expat reads it.
          outcome.needs_expat = true;
          return Failure{};  // stops the stream
        }
        if (error) return damaged(*error);
        return std::nullopt;
      });
  if (handler.done && !handler.failure) outcome.failure.reset();
  return outcome;
}

}  // namespace

std::optional<Failure> ParseXmlPart(ZipPackage& package, const std::string& part,
                                    XmlHandler& handler, XmlReader reader) {
  if (reader == XmlReader::kFast) {
    FastOutcome outcome = ParseFast(package, part, handler);
    if (!outcome.needs_expat) return outcome.failure;
  }
  return ParseWithExpat(package, part, handler);
}

const char* FindAttribute(const char** attributes, std::string_view name, bool namespaced) {
  for (const char** a = attributes; *a != nullptr; a += 2) {
    if ((PrefixEnd(*a) != nullptr) != namespaced) continue;
    if (LocalName(*a) == name) return a[1];
  }
  return nullptr;
}

}  // namespace kestrin::sheets
