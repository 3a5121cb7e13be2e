// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the workbook reader makes of the file its argument names, for
// the checks in Python: one JSON object a line, {"line": 2, "fields": [...],
// "kinds": "TNN..", "places": [...]} for each record (T a text, N a number),
// or {"refusal": "..."} alone.

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/Workbook.h"

namespace {

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += (i > 0 ? ", " : "") + Json(texts[i]);
    }
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: workbook_records FILE\n";
        return 2;
    }
    std::vector<valdorinka::TableRecord> records;
    const std::optional<std::string> refusal = valdorinka::ReadWorkbookFile(argv[1], records);
    if (refusal) {
        std::cout << "{\"refusal\": " << Json(*refusal) << "}\n";
        return 0;
    }
    for (const valdorinka::TableRecord& record : records) {
        std::string kinds;
        for (const valdorinka::CellKind kind : record.kinds) {
            kinds += kind == valdorinka::CellKind::Number ? 'N' : 'T';
        }
        std::cout << "{\"line\": " << record.line << ", \"fields\": " << JsonList(record.fields)
                  << ", \"kinds\": " << Json(kinds) << ", \"places\": " << JsonList(record.places)
                  << "}\n";
    }
    return 0;
}
