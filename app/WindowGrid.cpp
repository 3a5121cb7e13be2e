// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowGrid.h"

#include "app/RegisterModel.h"
#include "app/StringGrid.h"

namespace valdorinka {

WindowGrid::WindowGrid(RegisterModel& model, TStringGrid& view) : m_model(model), m_view(view) {}

const std::string& WindowGrid::Cell(int column, int row) const {
    return m_model.CellText(column, row);
}

void WindowGrid::SetCell(int column, int row, std::string text) {
    m_model.SetCellText(column, row, std::move(text));
}

CellPos WindowGrid::Cursor() const {
    return m_view.Current();
}

void WindowGrid::SetCursor(CellPos cell) {
    m_view.SetCurrent(cell);
}

void WindowGrid::SetTopRow(int row) {
    m_view.SetTopRow(row);
}

void WindowGrid::SwapRows(int first, int second) {
    m_model.SwapRows(first, second);
}

void WindowGrid::BeginRowsChange() {
    m_model.BeginRowsChange();
}

void WindowGrid::EndRowsChange() {
    m_model.EndRowsChange();
}

}  // namespace valdorinka
