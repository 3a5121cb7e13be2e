#include "app/WindowGrid.h"

#include "app/RegisterModel.h"
#include "app/StringGrid.h"

namespace valdorinka {

WindowGrid::WindowGrid(RegisterModel& model, TStringGrid& view, Prompts& prompts)
    : model_(model), view_(view), prompts_(prompts) {}

const std::string& WindowGrid::Cell(int column, int row) const {
    return model_.CellText(column, row);
}

void WindowGrid::SetCell(int column, int row, std::string text) {
    model_.SetCellText(column, row, std::move(text));
}

CellPos WindowGrid::Cursor() const {
    return view_.Current();
}

void WindowGrid::SetCursor(CellPos cell) {
    view_.SetCurrent(cell);
}

void WindowGrid::SetTopRow(int row) {
    view_.SetTopRow(row);
}

void WindowGrid::ShowMessage(const std::string& text) {
    prompts_.ShowMessage(QString::fromStdString(text));
}

std::optional<std::string> WindowGrid::AskPassword() {
    return prompts_.AskPassword();
}

void WindowGrid::SwapRows(int first, int second) {
    model_.SwapRows(first, second);
}

void WindowGrid::BeginRowsChange() {
    model_.BeginRowsChange();
}

void WindowGrid::EndRowsChange() {
    model_.EndRowsChange();
}

}  // namespace valdorinka
