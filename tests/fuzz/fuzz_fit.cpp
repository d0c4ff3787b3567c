// Arbitrary bytes as a plain table, fitted with a model and held parameters chosen by
// the first byte. A refused table names a line and says why; a table read fits or
// says why in German, and a fit has finite parameters and errors, R² at most 1 and
// every point of the table counted.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/fit.h"
#include "analysis/plain_table.h"

using namespace kelvara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto table = ReadPlainTable(text);
    if (!table.ok()) {
        if (table.message().rfind("Zeile ", 0) != 0) std::abort();
        return 0;
    }
    const auto& columns = table->Columns;
    if (columns.size() < 2 || columns[0].size() != columns[1].size() || columns[0].size() != table->Lines.size())
        std::abort();

    FitRequest r;
    r.Model = static_cast<FitModelKind>((choice & 7) % 6);
    r.X = columns[0];
    r.Y = columns[columns.size() - 1];
    const FitModel& model = ModelOf(r.Model);
    // The upper bits hold parameters at the table's first values.
    for (size_t j = 0; j < model.Parameters.size(); ++j)
        if (choice & (8u << j)) r.Fixed.push_back({model.Parameters[j].Key, columns[1][0] + static_cast<double>(j)});
    const auto o = Fit(r);
    if (!o.ok()) {
        if (o.message().empty()) std::abort();
        return 0;
    }
    if (o->Points != static_cast<int>(r.X.size()) || !(o->R2 <= 1.0) || o->From > o->To)
        std::abort();
    for (const FittedParameter& p : o->Parameters)
        if (!std::isfinite(p.Value) || !std::isfinite(p.Error) || p.Error < 0 || (p.Fixed && p.Error != 0))
            std::abort();
    return 0;
}
