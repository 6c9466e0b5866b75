// The few XML elements the reader looks for in application manifests and
// .exe.config files, found by a plain scan of the tags: no document model,
// no entities, no validation (a damaged file yields fewer elements, never
// an error). Namespace prefixes are dropped ("asmv1:assemblyIdentity").
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace runvane::pe {

struct XmlTag {
  std::string name;                               // local name, as written
  bool closing = false;                           // </name>
  bool selfClosing = false;                       // <name ... />
  std::map<std::string, std::string> attributes;  // local names, values as written
};

// visit(tag) for each start, end and empty-element tag in document order;
// comments, processing instructions and declarations are skipped.
void ForEachXmlTag(std::string_view xml, const std::function<void(const XmlTag&)>& visit);

// The text as UTF-8: a UTF-16LE document (with its byte-order mark) is
// converted, a UTF-8 byte-order mark dropped.
std::string XmlAsUtf8(std::string_view bytes);

}  // namespace runvane::pe
