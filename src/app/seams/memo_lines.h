#pragma once
#include "program/output_lines.h"

class QPlainTextEdit;

namespace kelvara::gui {

// The output window Memo1 as the core's output lines.
class MemoLines final : public OutputLines {
public:
    explicit MemoLines(QPlainTextEdit* memo) : memo(memo) {}
    void Clear() override;
    void Append(const std::string& line) override;

private:
    QPlainTextEdit* memo;
};

} // namespace kelvara::gui
