#pragma once
#include <string>
#include <vector>

namespace kelvara {

// The output window of a program run: emptied, or given one more line (Windows-1252).
class OutputLines {
public:
    virtual ~OutputLines() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& line) = 0;
};

class VectorOutputLines final : public OutputLines {
public:
    void Clear() override { lines.clear(); }
    void Append(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

} // namespace kelvara
