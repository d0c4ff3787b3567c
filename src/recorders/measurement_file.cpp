#include "recorders/measurement_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <sstream>

#include "common/cp1252.h"
#include "recorders/bit_recorder.h"
#include "recorders/chart_tools.h"
#include "recorders/time_base.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

namespace kelvara {

namespace {

// What the samples carry: the milliseconds of the sweep's clock, and volts to the
// hundredth as the recorders show them.
constexpr int kSecondsDecimals = 3, kVoltsDecimals = 2;
const char* const kFirstLine = "# Turbo Kelvara 2000 Messung";
const char* const kChannelNames[] = {"A-Eingang", "B-Eingang", "A/B-Eingang"};
const char* const kSpeedNames[] = {"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"};

bool ShowsA(const MeasurementHeader& h) { return h.Channel != 1; }
bool ShowsB(const MeasurementHeader& h) { return h.Channel != 0; }

std::vector<std::string> ColumnNames(const MeasurementHeader& h) {
    switch (h.Recorder) {
    case RecorderKind::Yt: {
        std::vector<std::string> names{"t in s"};
        if (ShowsA(h)) names.push_back("U_A in V");
        if (ShowsB(h)) names.push_back("U_B in V");
        return names;
    }
    case RecorderKind::Xy:
        return {"U_A in V", "U_B in V"};
    case RecorderKind::Bit: {
        std::vector<std::string> names{"t in s", "Eingänge"};
        for (char bit = '0'; bit < '8'; ++bit) names.push_back(std::string{'E', bit});
        return names;
    }
    }
    return {};
}

std::string TimeBaseName(int entry) {
    const TimeBase* row = TimeBaseRow(entry);
    return row ? Cp1252ToUtf8(row->Text) : std::string();
}

std::string Number(double value, int decimals, char decimal) {
    char buf[400]; // room for the largest double in fixed point
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};
    std::string text(buf, r.ptr);
    for (char& c : text)
        if (c == '.') c = decimal;
    return text;
}

std::string_view Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A spreadsheet saving the file back pads every line to the widest with empty fields, and
// an empty line becomes a line of separators.
bool OnlySeparators(std::string_view line) { return line.find_first_not_of(" ;,") == std::string_view::npos; }

std::string_view WithoutTrailingSeparators(std::string_view line) {
    return line.substr(0, line.find_last_not_of(" ;,") + 1);
}

// The text of a field a spreadsheet quoted ("..." with "" for a quote) and what follows
// the closing quote; nullopt when the quote is not closed.
std::optional<std::string_view> Unquoted(std::string_view field, std::string& text, std::string_view& rest) {
    text.clear();
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '"') {
            text += field[i];
        } else if (i + 1 < field.size() && field[i + 1] == '"') {
            text += '"';
            ++i;
        } else {
            rest = field.substr(i + 1);
            return std::string_view(text);
        }
    }
    return std::nullopt;
}

// The fields of a line, quoted ones unquoted into storage; empty fields a spreadsheet
// appended beyond the count expected are dropped.
void Split(std::string_view line, char separator, size_t expected, std::vector<std::string_view>& fields,
           std::deque<std::string>& storage) {
    fields.clear();
    size_t quoted = 0;
    size_t from = 0;
    for (;;) {
        std::string_view rest = line.substr(from);
        if (!rest.empty() && rest.front() == '"') {
            if (storage.size() <= quoted) storage.resize(quoted + 1);
            std::string_view after;
            if (const auto text = Unquoted(rest, storage[quoted], after)) {
                fields.push_back(*text);
                ++quoted;
                const size_t at = after.find(separator);
                if (at == std::string_view::npos) break;
                from = line.size() - after.size() + at + 1;
                continue;
            }
        }
        const size_t at = line.find(separator, from);
        fields.push_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    while (fields.size() > expected && Trimmed(fields.back()).empty()) fields.pop_back();
}

// A header line as a spreadsheet keeps it in one cell: quoted when its text holds the
// field separator or a quote, or ends in what reading takes for appended empty fields.
std::string HeaderCell(const std::string& text, char field) {
    const bool plain = text.find(field) == std::string::npos && text.find('"') == std::string::npos &&
                       !text.empty() && WithoutTrailingSeparators(text).size() == text.size();
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Digits with at most one decimal mark, point or comma, and an optional minus: locale-free.
// Fraction digits beyond any the writer keeps are dropped, so a long tail cannot underflow
// the conversion; a value beyond a double's range is no number the writer could give back.
bool ParseNumber(std::string_view text, double& out) {
    const std::string_view t = Trimmed(text);
    std::string plain; // as from_chars takes it
    size_t i = 0;
    int fraction = 0;
    if (i < t.size() && t[i] == '-') plain += t[i++];
    bool digits = false, mark = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (mark && ++fraction > 20) continue;
            plain += c;
        } else if ((c == '.' || c == ',') && !mark) {
            mark = true;
            plain += '.';
        } else {
            return false;
        }
    }
    if (!digits) return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseByte(std::string_view text, int& out) {
    const std::string_view t = Trimmed(text);
    int v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty() || v < 0 || v > 255) return false;
    out = v;
    return true;
}

template <size_t N> int EntryOf(const char* const (&names)[N], std::string_view value) {
    for (size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<int>(i);
    return -1;
}

struct Reader {
    Measurement value;
    KeptBlocks kept = KeptBlocks::All;
    std::string error; // "Zeile 5: keine Zahl"
    int lineNo = 0;
    bool haveRecorder = false, haveTimeBase = false, haveChannel = false, haveSpeed = false;
    bool columnsSeen = false;
    bool newBlockPending = true;
    bool referencePending = false;
    std::string hardwarePending; // of the next block
    char field = ';';
    size_t columns = 0;
    std::vector<std::string_view> cells;     // of the line being read
    std::deque<std::string> quotedCells; // their text where a spreadsheet quoted them; they stay put as more come
    std::string unquotedComment;

    bool Fail(const std::string& why) {
        error = "Zeile " + std::to_string(lineNo) + ": " + why;
        return false;
    }

    MeasurementHeader& Header() { return value.Header; }

    bool HeaderLine(std::string_view key, std::string_view value) {
        MeasurementHeader& h = Header();
        if (key == "Schreiber") {
            for (RecorderKind k : {RecorderKind::Yt, RecorderKind::Xy, RecorderKind::Bit})
                if (value == RecorderName(k)) {
                    h.Recorder = k;
                    haveRecorder = true;
                    return true;
                }
            return Fail("unbekannter Schreiber");
        }
        if (key == "Beginn") h.Start = value;
        else if (key == "Hardware") h.Hardware = value;
        else if (key == "Anpassung") h.Fits.emplace_back(value);
        else if (key == "Zeitbasis") {
            for (int e = 0; e < TimeBaseCount; ++e)
                if (Trimmed(TimeBaseName(e)) == value) {
                    h.TimeBaseEntry = e;
                    haveTimeBase = true;
                    return true;
                }
            return Fail("unbekannte Zeitbasis");
        } else if (key == "Kanal") {
            h.Channel = EntryOf(kChannelNames, value);
            if (h.Channel < 0) return Fail("unbekannter Kanal");
            haveChannel = true;
        } else if (key == "Geschwindigkeit") {
            h.SpeedEntry = EntryOf(kSpeedNames, value);
            if (h.SpeedEntry < 0) return Fail("unbekannte Geschwindigkeit");
            haveSpeed = true;
        }
        return true;
    }

    // The text of a comment line, '#' included, as the file or a spreadsheet wrote it;
    // nullopt for any other line.
    std::optional<std::string_view> CommentOf(std::string_view line) {
        if (line.front() == '"') {
            std::string_view rest;
            const auto text = Unquoted(line, unquotedComment, rest);
            if (!text || !OnlySeparators(rest) || text->empty() || text->front() != '#') return std::nullopt;
            return text;
        }
        if (line.front() != '#') return std::nullopt;
        return WithoutTrailingSeparators(line);
    }

    bool Comment(std::string_view line) {
        const std::string_view body = Trimmed(line.substr(1));
        if (columnsSeen) {
            if (body == "Vergleich") {
                if (newBlockPending || value.Blocks.empty()) referencePending = true;
                else value.Blocks.back().Reference = true;
            } else if (body.rfind("Durchlauf:", 0) == 0) {
                newBlockPending = true;
            } else if (body.rfind("Hardware:", 0) == 0) {
                newBlockPending = true;
                hardwarePending = Trimmed(body.substr(9));
            }
            return true;
        }
        const size_t colon = body.find(':');
        if (colon == std::string_view::npos) return true;
        return HeaderLine(body.substr(0, colon), Trimmed(body.substr(colon + 1)));
    }

    bool Columns(std::string_view line) {
        const MeasurementHeader& h = Header();
        if (!haveRecorder) return Fail("kein Schreiber angegeben");
        if (h.Recorder != RecorderKind::Xy && !haveTimeBase) return Fail("keine Zeitbasis angegeben");
        if (h.Recorder == RecorderKind::Yt && !haveChannel) return Fail("kein Kanal angegeben");
        if (h.Recorder == RecorderKind::Xy && !haveSpeed) return Fail("keine Geschwindigkeit angegeben");
        field = line.find(';') != std::string_view::npos ? ';' : ',';
        const std::vector<std::string> names = ColumnNames(h);
        Split(line, field, names.size(), cells, quotedCells);
        bool same = cells.size() == names.size();
        for (size_t i = 0; same && i < names.size(); ++i) same = Trimmed(cells[i]) == names[i];
        if (!same) return Fail("Spalten passen nicht zum Schreiber");
        columns = names.size();
        columnsSeen = true;
        return true;
    }

    // The row a data line holds, or why not; changes nothing but the cells.
    std::optional<std::string> Parse(std::string_view line, MeasurementRow& row) {
        const MeasurementHeader& h = Header();
        Split(line, field, columns, cells, quotedCells);
        if (cells.size() != columns) return "falsche Anzahl Spalten";
        size_t c = 0;
        const auto number = [&](double& out) { return ParseNumber(cells[c++], out); };
        switch (h.Recorder) {
        case RecorderKind::Yt:
            if (!number(row.Seconds) || (ShowsA(h) && !number(row.A)) || (ShowsB(h) && !number(row.B)))
                return "keine Zahl";
            break;
        case RecorderKind::Xy:
            if (!number(row.A) || !number(row.B)) return "keine Zahl";
            break;
        case RecorderKind::Bit:
            if (!number(row.Seconds)) return "keine Zahl";
            if (!ParseByte(cells[1], row.Inputs)) return "kein Byte von 0 bis 255";
            for (int bit = 0; bit < 8; ++bit)
                if (Trimmed(cells[2 + static_cast<size_t>(bit)]) != ((row.Inputs >> bit) & 1 ? "1" : "0"))
                    return std::string("Bit E").append(1, static_cast<char>('0' + bit)).append(" passt nicht zum Byte");
            break;
        }
        return std::nullopt;
    }

    // Of the blocks that are complete, only those a chart shows: the last that is not a
    // comparison, and the comparisons a recorder keeps.
    void DropUnshown() {
        auto& blocks = value.Blocks;
        bool shownSeen = false;
        size_t references = 0;
        for (size_t i = blocks.size(); i-- > 0;) {
            const bool keep = blocks[i].Reference ? references++ < static_cast<size_t>(References<YtSample>::Max)
                                                  : !std::exchange(shownSeen, true);
            if (!keep) blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    bool Data(std::string_view line, bool ended) {
        MeasurementRow row;
        if (const auto why = Parse(line, row)) {
            // A file cut off while written: its last line counts only when complete.
            return ended ? Fail(*why) : true;
        }
        auto& blocks = value.Blocks;
        if (newBlockPending || blocks.empty()) {
            if (kept == KeptBlocks::Shown) DropUnshown();
            blocks.push_back({referencePending, {}, hardwarePending});
            newBlockPending = referencePending = false;
            hardwarePending.clear();
        }
        if (static_cast<int>(blocks.back().Rows.size()) >= MaxRows(Header()))
            return ended ? Fail("mehr Messwerte, als der Schreiber fasst") : true;
        blocks.back().Rows.push_back(row);
        return true;
    }

    bool Take(std::string_view line, bool ended) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            const auto first = line.empty() ? std::nullopt : CommentOf(line);
            if (!first || Trimmed(*first) != kFirstLine) return Fail("keine Messung von Turbo Kelvara 2000");
            return true;
        }
        if (OnlySeparators(line)) {
            if (columnsSeen && !value.Blocks.empty()) newBlockPending = true;
            return true;
        }
        if (const auto comment = CommentOf(line)) return Comment(*comment);
        if (!columnsSeen) return Columns(line);
        return Data(line, ended);
    }
};

} // namespace

const char* RecorderName(RecorderKind kind) {
    switch (kind) {
    case RecorderKind::Yt: return "TY-Schreiber";
    case RecorderKind::Xy: return "XY-Schreiber";
    case RecorderKind::Bit: return "Bit-Schreiber";
    }
    return "";
}

int MaxRows(const MeasurementHeader& header) {
    switch (header.Recorder) {
    case RecorderKind::Yt: return YtRecorder::YtBufferSamples;
    case RecorderKind::Xy: return XyRecorder::XyCountLimit - 1; // the last slot is never counted
    case RecorderKind::Bit: return BitRecorder::BitBufferSamples;
    }
    return 0;
}

MeasurementWriter::MeasurementWriter(std::ostream& o, const MeasurementHeader& h, char decimalSeparator)
    : out(o), header(h), decimal(decimalSeparator), field(decimalSeparator == ',' ? ';' : ',') {
    Line(kFirstLine);
    Line("# Schreiber: ", RecorderName(h.Recorder));
    if (!h.Start.empty()) Line(HeaderCell("# Beginn: " + h.Start, field));
    if (!h.Hardware.empty()) Line(HeaderCell("# Hardware: " + h.Hardware, field));
    if (h.Recorder == RecorderKind::Xy) {
        const int s = h.SpeedEntry >= 0 && h.SpeedEntry < 5 ? h.SpeedEntry : 1;
        Line("# Geschwindigkeit: ", kSpeedNames[s]);
    } else {
        Line("# Zeitbasis: ", TimeBaseName(h.TimeBaseEntry));
    }
    if (h.Recorder == RecorderKind::Yt) Line("# Kanal: ", kChannelNames[h.Channel >= 0 && h.Channel < 3 ? h.Channel : 2]);
    // A fit keeps its own "; " between its parts, which a spreadsheet splits and joins
    // again; it is quoted only when it ends in what reading takes for appended fields.
    for (const std::string& fit : h.Fits) {
        const std::string line = "# Anpassung: " + fit;
        Line(WithoutTrailingSeparators(line).size() == line.size() ? line : HeaderCell(line, field));
    }
    std::string names;
    for (const std::string& n : ColumnNames(h)) {
        if (!names.empty()) names += field;
        names += n;
    }
    Line(names);
    out.flush();
}

void MeasurementWriter::Line(const std::string& text, const std::string& more) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.write(more.data(), static_cast<std::streamsize>(more.size()));
    out.write("\r\n", 2);
}

void MeasurementWriter::BeginBlock(bool reference) {
    ++blocks;
    if (blocks > 1) {
        Line("");
        Line("# Durchlauf: ", std::to_string(blocks));
    }
    if (reference) Line("# Vergleich");
    out.flush();
}

void MeasurementWriter::HardwareChanged(const std::string& hardware) {
    Line("");
    Line("# Hardware: ", hardware);
    out.flush();
}

void MeasurementWriter::Comment(const std::string& text) {
    Line("# ", text);
    out.flush();
}

void MeasurementWriter::Row(const MeasurementRow& r) {
    if (blocks == 0) BeginBlock();
    std::string line;
    const auto cell = [&](const std::string& text) {
        if (!line.empty()) line += field;
        line += text;
    };
    switch (header.Recorder) {
    case RecorderKind::Yt:
        cell(Number(r.Seconds, kSecondsDecimals, decimal));
        if (ShowsA(header)) cell(Number(r.A, kVoltsDecimals, decimal));
        if (ShowsB(header)) cell(Number(r.B, kVoltsDecimals, decimal));
        break;
    case RecorderKind::Xy:
        cell(Number(r.A, kVoltsDecimals, decimal));
        cell(Number(r.B, kVoltsDecimals, decimal));
        break;
    case RecorderKind::Bit:
        cell(Number(r.Seconds, kSecondsDecimals, decimal));
        cell(std::to_string(r.Inputs));
        for (int bit = 0; bit < 8; ++bit) cell((r.Inputs >> bit) & 1 ? "1" : "0");
        break;
    }
    Line(line);
    out.flush();
}

std::string MeasurementText(const Measurement& m, char decimalSeparator) {
    std::ostringstream out;
    MeasurementWriter writer(out, m.Header, decimalSeparator);
    for (const MeasurementBlock& b : m.Blocks) {
        // A block of other hardware is set off by its hardware line, as while recording.
        if (b.Hardware.empty() || b.Reference) writer.BeginBlock(b.Reference);
        if (!b.Hardware.empty()) writer.HardwareChanged(b.Hardware);
        for (const MeasurementRow& r : b.Rows) writer.Row(r);
    }
    return out.str();
}

Result<Measurement> ReadMeasurement(std::string_view bytes, KeptBlocks kept) {
    Reader reader;
    reader.kept = kept;
    size_t from = 0;
    while (from < bytes.size()) {
        const size_t end = bytes.find('\n', from);
        const bool ended = end != std::string_view::npos;
        if (!reader.Take(bytes.substr(from, ended ? end - from : std::string_view::npos), ended))
            return Status::Failed(reader.error);
        from = ended ? end + 1 : bytes.size();
    }
    if (kept == KeptBlocks::Shown) reader.DropUnshown();
    if (reader.lineNo == 0) {
        reader.lineNo = 1;
        reader.Fail("keine Messung von Turbo Kelvara 2000");
        return Status::Failed(reader.error);
    }
    if (!reader.columnsSeen) {
        // The line after the last; a file without a last line end has none, so it names its last.
        if (bytes.back() == '\n') ++reader.lineNo;
        reader.Fail("keine Spaltenzeile");
        return Status::Failed(reader.error);
    }
    return std::move(reader.value);
}

std::string LocalIsoTime(long long secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{}, utc{};
#ifdef _WIN32
    localtime_s(&local, &t);
    gmtime_s(&utc, &t);
#else
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
#endif
    // The offset from the two broken-down times, as Windows' strftime has no numeric %z.
    int days = local.tm_yday - utc.tm_yday;
    if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
    const int minutes = days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    const int offset = minutes < 0 ? -minutes : minutes;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, minutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return buf;
}

} // namespace kelvara
