// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How an input of the readers target becomes a workbook. Every input is read
// as a workbook file as it stands; one that begins with "xlsx:" or "ods:" is
// also packed into an archive first, so that its mutations reach the XML of
// the parts behind the container's checksums:
//
//   "xlsx:" SHEET [NUL SHARED-STRINGS [NUL STYLES [NUL WORKBOOK]]]
//           the parts of xl/worksheets/sheet1.xml, xl/sharedStrings.xml,
//           xl/styles.xml and xl/workbook.xml; a workbook part that names
//           the sheet "Munka1" where none is given; the relationships fixed
//   "ods:"  CONTENT
//           content.xml, after the mimetype of a spreadsheet

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PackedZip.h"

namespace valdorinka::fuzz {

inline constexpr std::string_view kXlsxInput = "xlsx:";
inline constexpr std::string_view kOdsInput = "ods:";

inline constexpr std::string_view kDefaultWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Munka1\" r:id=\"rId1\"/></sheets></workbook>";

// The parts that the input stands for; nullopt for an input of neither form.
inline std::optional<std::vector<testing::ZipPart>> WorkbookParts(std::string_view input) {
    if (input.starts_with(kOdsInput)) {
        return std::vector<testing::ZipPart>{
            {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", std::string(input.substr(kOdsInput.size()))},
        };
    }
    if (!input.starts_with(kXlsxInput)) {
        return std::nullopt;
    }
    input.remove_prefix(kXlsxInput.size());
    std::vector<std::string> given;
    for (std::size_t end = 0; given.size() < 4; input.remove_prefix(end + 1)) {
        end = std::min(input.find('\0'), input.size());
        given.emplace_back(input.substr(0, end));
        if (end == input.size()) {
            break;
        }
    }
    given.resize(4);
    const std::string relationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string open =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const auto link = [&](const char* id, const char* type, const char* target) {
        return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + relationships + type +
               "\" Target=\"" + target + "\"/>";
    };
    std::vector<testing::ZipPart> parts = {
        {"_rels/.rels",
         open + link("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/_rels/workbook.xml.rels", open + link("rId1", "worksheet", "worksheets/sheet1.xml") +
                                           link("rId2", "sharedStrings", "sharedStrings.xml") +
                                           link("rId3", "styles", "styles.xml") +
                                           "</Relationships>"},
        {"xl/worksheets/sheet1.xml", given[0]},
        {"xl/workbook.xml", given[3].empty() ? std::string(kDefaultWorkbook) : given[3]},
    };
    if (!given[1].empty()) {
        parts.push_back({"xl/sharedStrings.xml", given[1]});
    }
    if (!given[2].empty()) {
        parts.push_back({"xl/styles.xml", given[2]});
    }
    return parts;
}

}  // namespace valdorinka::fuzz
