// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/WorkbookXml.h"

#include <expat.h>

#include <exception>
#include <limits>
#include <memory>
#include <string>

#include "spreadsheet/SpreadsheetError.h"

namespace valdorinka {
namespace {

// Between a name's namespace and its local name in what expat reports.
constexpr char kSpaceSeparator = '\x01';

// Cuts at the last separator, so "urn:x", the separator and "row" give the namespace "urn:x" and
// the local name "row"; a name without a separator is all local name. Both views point into the
// string passed in and copy nothing.
XmlName SplitName(const char* name) noexcept {
    const std::string_view whole(name);
    const std::size_t at = whole.rfind(kSpaceSeparator);
    if (at == std::string_view::npos) {
        return {.space = {}, .local = whole};
    }
    return {.space = whole.substr(0, at), .local = whole.substr(at + 1)};
}

struct ParserDeleter {
    void operator()(XML_Parser parser) const noexcept { XML_ParserFree(parser); }
};

// What the callbacks share: the reader, and what stopped the parse.
struct Parse {
    XML_Parser parser = nullptr;
    XmlReader* reader = nullptr;
    std::exception_ptr failure;  // the reader's exception
    bool doctype = false;
    bool done = false;

    // Runs a call of the reader; an exception stops the parse, to be thrown
    // again outside expat's C code.
    template <typename Call>
    void Guarded(Call call) noexcept {
        // Expat may still make a callback after it was told to stop, such as the end of an empty
        // element. The reader is then not called again, and the first exception is kept.
        if (failure) {
            return;
        }
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
            // XML_FALSE makes the stop final rather than a pause, so XML_Parse returns with an
            // error status.
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& parse = *static_cast<Parse*>(data);
    parse.Guarded([&] { parse.reader->Start(SplitName(name), XmlAttributes(attributes)); });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
    auto& parse = *static_cast<Parse*>(data);
    parse.Guarded([&] { parse.reader->End(SplitName(name)); });
    // Asked only after an end tag, and not of a reader that has thrown. Setting done lets ParseXml
    // tell this stop from a real error.
    if (!parse.failure && parse.reader->Done()) {
        parse.done = true;
        XML_StopParser(parse.parser, XML_FALSE);
    }
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    auto& parse = *static_cast<Parse*>(data);
    parse.Guarded(
        [&] { parse.reader->Text(std::string_view(text, static_cast<std::size_t>(length))); });
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& parse = *static_cast<Parse*>(data);
    // Expat reports the declaration before it reads the internal subset, so stopping here comes
    // before any entity is declared.
    parse.doctype = true;
    XML_StopParser(parse.parser, XML_FALSE);
}

std::string Damaged(std::string_view part, std::string_view what) {
    return "A munkafüzet sérült: a(z) „" + std::string(part) + "” része " + std::string(what);
}

}  // namespace

std::optional<std::string_view> XmlAttributes::Find(std::string_view space,
                                                    std::string_view local) const noexcept {
    // The list ends with a null pointer in the place of a name, so at[1] is the value belonging to
    // a name that is there.
    for (const char* const* at = list_; *at != nullptr; at += 2) {
        if (SplitName(*at).Is(space, local)) {
            return std::string_view(at[1]);
        }
    }
    return std::nullopt;
}

void ParseXml(std::string_view xml, std::string_view part, XmlReader& reader) {
    // XML_Parse takes the length as an int, and the cast below would not keep a larger one.
    if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw SpreadsheetError(Damaged(part, "túl nagy!"));
    }
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
        XML_ParserCreateNS(nullptr, kSpaceSeparator));
    if (!parser) {
        throw std::bad_alloc();
    }
    Parse parse;
    parse.parser = parser.get();
    parse.reader = &reader;
    XML_SetUserData(parser.get(), &parse);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
    const XML_Status status =
        XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    // The callbacks' own stops also make XML_Parse report an error. Their reasons are therefore
    // looked at before the status, or a reader's exception would come out as invalid XML.
    if (parse.failure) {
        std::rethrow_exception(parse.failure);
    }
    if (parse.doctype) {
        throw SpreadsheetError(Damaged(part,
                                       "dokumentumtípus-deklarációt tartalmaz, amilyen "
                                       "munkafüzetben nem áll!"));
    }
    // After a stop by Done the error status is expected, and whatever follows that element in the
    // part goes unparsed.
    if (status != XML_STATUS_OK && !parse.done) {
        const XML_Error error = XML_GetErrorCode(parser.get());
        if (error == XML_ERROR_NO_MEMORY) {
            throw std::bad_alloc();
        }
        throw SpreadsheetError(Damaged(
            part, "nem érvényes XML (a rész " +
                      std::to_string(XML_GetCurrentLineNumber(parser.get())) + ". sorában)!"));
    }
}

}  // namespace valdorinka
