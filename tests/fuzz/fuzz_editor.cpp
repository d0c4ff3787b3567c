// The program editor driven by arbitrary operations: inserting lines and blocks,
// deleting selections, moving the current line, composing statements and recalling
// lines. The program always keeps "PROGRAMM" first and "ENDE." last.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/editor.h"
#include "program/line_list.h"

namespace {

// Hands out the fuzzer's bytes one after another. Past the end Byte() gives 0 instead of reading
// on, so an operation cut short still gets its operands.
class Input {
public:
    Input(const uint8_t* d, size_t s) : data(d), size(s) {}
    bool Empty() const { return pos >= size; }
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    std::string Text() {
        // At most 11 characters, and fewer when the input ends first.
        const size_t n = Byte() % 12;
        std::string t;
        for (size_t i = 0; i < n && !Empty(); ++i) t.push_back(static_cast<char>(Byte()));
        return t;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvara;
    Input in(data, size);
    VectorLineList list;
    NewProgram(list);
    const std::vector<CommandTabFields> tabs = {{"Ausgang", 2}, {"Schreibe", 1}, {"Warte", 1}, {"Uhr", 0}};
    // The limit of 64 operations keeps a single run short however long the input is.
    for (int op = 0; op < 64 && !in.Empty(); ++op) {
        switch (in.Byte() % 8) {
        case 0: InsertLine(list, in.Text()); break;
        case 1: {
            const int kind = in.Byte() & 1 ? 9 : 10;
            const int j = in.Byte() % 8;
            // Read into a variable first: the order in which arguments are evaluated is
            // unspecified, and the same input must always give the same texts.
            const std::string t1 = in.Text();
            InsertBlock(list, kind, ComposeCondition(j, t1, in.Text()));
            break;
        }
        case 2: DeleteLines(list); break;
        // Reaches from 0 to Count(), one past the last line, so that an index outside the list is
        // tried too.
        case 3: list.SetCurrentLine(in.Byte() % (list.Count() + 1)); break;
        case 4: list.SetSelected(in.Byte() % (list.Count() + 1), in.Byte() & 1); break;
        case 5: {
            const int k = in.Byte() % 10;
            const std::string t1 = in.Text();
            const std::string line = ComposeLine(k, t1, in.Text());
            if (!line.empty()) InsertLine(list, line);
            break;
        }
        case 6: {
            // The check after each operation guarantees at least two lines, so the remainder is
            // never taken by zero.
            const LineRecall r = RecallLine(list.Line(in.Byte() % list.Count()), tabs);
            if (r.tab >= static_cast<int>(tabs.size())) std::abort();
            break;
        }
        default: IsValidValue(in.Text()); break;
        }
        // The count is tested first, so that Line() is not asked for lines of a list too short to
        // have them.
        if (list.Count() < 2 || list.Line(0) != "PROGRAMM" || list.Line(list.Count() - 1) != "ENDE.") std::abort();
    }
    return 0;
}
