// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The XML parts of a workbook read with expat, namespaces resolved: a reader
// is told of each element's start with its attributes, of its text and of its
// end. A part with a document type declaration (which no workbook has, and
// which would bring entities in) is refused like one that is no XML.

#include <optional>
#include <string_view>

namespace valdorinka {

// An element's or attribute's name: its namespace and its local name.
struct XmlName {
    std::string_view space;  // empty for a name without a namespace
    std::string_view local;
    bool Is(std::string_view inSpace, std::string_view name) const noexcept {
        return local == name && space == inSpace;
    }
};

// The attributes of an element as expat gives them: name, value, name, ...
class XmlAttributes {
  public:
    explicit XmlAttributes(const char* const* list) noexcept : list_(list) {}
    // The value of the attribute `local` of the namespace `space` ("" for an
    // attribute without a prefix).
    std::optional<std::string_view> Find(std::string_view space,
                                         std::string_view local) const noexcept;

  private:
    const char* const* list_;
};

class XmlReader {
  public:
    virtual ~XmlReader() = default;
    virtual void Start(XmlName name, const XmlAttributes& attributes) = 0;
    virtual void End(XmlName name) = 0;
    // A piece of an element's text; one text may come in several pieces.
    virtual void Text(std::string_view text) = 0;
    // Whether the reader has all it wants: the parse stops after this element.
    virtual bool Done() const noexcept { return false; }
};

// Parses the part `part` of the workbook (named in the messages) with
// `reader`. Throws SpreadsheetError for a part that is no well-formed XML or
// has a document type declaration; an exception of the reader passes through.
void ParseXml(std::string_view xml, std::string_view part, XmlReader& reader);

}  // namespace valdorinka
