/*
 * Holds program lines by index together with two independent marks, a current line and a set of
 * selected lines. Loading and running a program both go through the abstract interface, so neither
 * depends on how the lines are kept. The vector-backed list stores both marks as plain indexes, so
 * an insertion or deletion has to move them along with their lines.
 */
#pragma once
#include <set>
#include <string>
#include <vector>

namespace kelvara {

// The program list as the language and the editor see it: lines of Windows-1252 text,
// a current line (the one with the focus) and a separate set of selected lines.
class LineList {
public:
    virtual ~LineList() = default;
    virtual int Count() const = 0;
    virtual std::string Line(int index) const = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void Add(const std::string& text) { Insert(Count(), text); }
    // -1 when the list has no current line.
    virtual int CurrentLine() const = 0;
    virtual void SetCurrentLine(int index) = 0;
    virtual bool IsSelected(int index) const = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    virtual void ClearSelection() = 0;
};

// Vector-backed list, for the command line and for tests.
class VectorLineList final : public LineList {
public:
    VectorLineList() = default;
    explicit VectorLineList(std::vector<std::string> initial) : lines(std::move(initial)) {}

    int Count() const override { return static_cast<int>(lines.size()); }
    // An index outside the list gives an empty string, which only a comparison with Count tells
    // from an empty line.
    std::string Line(int i) const override {
        return i >= 0 && i < Count() ? lines[static_cast<size_t>(i)] : std::string();
    }
    void Insert(int i, const std::string& text) override {
        if (i < 0) i = 0;
        if (i > Count()) i = Count();
        lines.insert(lines.begin() + i, text);
        ShiftSelection(i, +1);
        // The line that was current keeps that role one place further down; -1 stays -1.
        if (current >= i) ++current;
    }
    void Delete(int i) override {
        if (i < 0 || i >= Count()) return;
        lines.erase(lines.begin() + i);
        // Goes before the shift: a mark left at i would pass to the line that moves up into its
        // place.
        selected.erase(i);
        ShiftSelection(i + 1, -1);
        // Deleting the current line makes its successor current, or the new last line: with three
        // lines and current 2, deleting 2 gives 1.
        if (current > i || current >= Count()) --current;
        if (Count() == 0) current = -1;
    }
    void Clear() override { lines.clear(); selected.clear(); current = -1; }
    int CurrentLine() const override { return current; }
    void SetCurrentLine(int i) override { current = (i >= 0 && i < Count()) ? i : -1; }
    bool IsSelected(int i) const override { return selected.count(i) != 0; }
    void SetSelected(int i, bool on) override {
        if (i < 0 || i >= Count()) return;
        if (on) selected.insert(i); else selected.erase(i);
    }
    void ClearSelection() override { selected.clear(); }

    const std::vector<std::string>& Lines() const { return lines; }

private:
    void ShiftSelection(int from, int by) {
        std::set<int> moved;
        for (int s : selected) moved.insert(s >= from ? s + by : s);
        selected = std::move(moved);
    }
    std::vector<std::string> lines;
    std::set<int> selected;
    int current = -1;
};

} // namespace kelvara
