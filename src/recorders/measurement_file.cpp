/*
 * Turns a measurement into column text and reads such text back. MeasurementWriter puts out the
 * header and the column line when it is constructed, then block marks and rows as they come;
 * MeasurementText drives the same writer over a finished measurement, so both routes share one
 * format. ReadMeasurement cuts the bytes at line feeds and hands every line to a Reader, whose
 * flags carry the state from the title line through the header comments and the column line to the
 * data. ColumnNames ties the two sides together: a file is accepted when its column line equals
 * what the writer would produce for the same header. The first line that fails ends the reading.
 */
#include "recorders/measurement_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "common/cp1252.h"
#include "recorders/bit_recorder.h"
#include "recorders/time_base.h"
#include "recorders/xy_recorder.h"
#include "recorders/yt_recorder.h"

namespace kelvara {

namespace {

// What the samples carry: the milliseconds of the sweep's clock, and volts to the
// hundredth as the recorders show them.
constexpr int kSecondsDecimals = 3, kVoltsDecimals = 2;
// The reader compares the whole first line with this text, so changing a single character makes
// every file written before unreadable.
const char* const kFirstLine = "# Turbo Kelvara 2000 Messung";
// The index is the Channel number, which ShowsA and ShowsB test as well; the order must stay 0 =
// A, 1 = B, 2 = both.
const char* const kChannelNames[] = {"A-Eingang", "B-Eingang", "A/B-Eingang"};
const char* const kSpeedNames[] = {"Sehr Schnell", "Schnell", "Mittel", "Langsam", "Sehr Langsam"};

// A channel outside 0 to 2 counts as both here, which agrees with the writer's constructor, where
// such a value is named by entry 2.
bool ShowsA(const MeasurementHeader& h) { return h.Channel != 1; }
bool ShowsB(const MeasurementHeader& h) { return h.Channel != 0; }

// The order must match the cells that Row writes and Data reads, and the number of names is the
// cell count Data demands: two or three for Yt, two for Xy, ten for Bit.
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

// to_chars ignores the locale and writes a point, which is then exchanged for the wanted mark:
// 0.9164 with three decimals and ',' gives "0,916". A conversion that fails gives an empty text.
std::string Number(double value, int decimals, char decimal) {
    char buf[400]; // room for the largest double in fixed point
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return {};
    std::string text(buf, r.ptr);
    for (char& c : text)
        if (c == '.') c = decimal;
    return text;
}

// Strips spaces but no tabs; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Empty fields are kept, so "1;;2" gives three and a trailing separator adds an empty last one; an
// empty line still gives one field. Data relies on this to notice missing cells.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (;;) {
        const size_t at = line.find(separator, from);
        // Without a further separator at is npos, and substr cuts the oversized length down to the
        // rest of the line.
        fields.push_back(line.substr(from, at - from));
        if (at == std::string::npos) return fields;
        from = at + 1;
    }
}

// Digits with at most one decimal mark, point or comma, and an optional minus: locale-free.
// Fraction digits beyond any the writer keeps are dropped, so a long tail cannot underflow
// the conversion; a value beyond a double's range is no number the writer could give back.
bool ParseNumber(const std::string& text, double& out) {
    const std::string t = Trimmed(text);
    std::string plain; // as from_chars takes it
    size_t i = 0;
    int fraction = 0;
    // Only a minus is taken as a sign; a leading plus reaches the loop and is refused.
    if (i < t.size() && t[i] == '-') plain += t[i++];
    bool digits = false, mark = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Digits before the mark are not counted, because the count is raised only once mark
            // is set. From the 21st fraction digit on they are checked but not copied.
            if (mark && ++fraction > 20) continue;
            plain += c;
        } else if ((c == '.' || c == ',') && !mark) {
            // A second mark falls through to the refusal, so grouped thousands such as "1.234,5"
            // are no number.
            mark = true;
            plain += '.';
        } else {
            return false;
        }
    }
    if (!digits) return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // The conversion must use up the whole text; out is written only on success, so a failed call
    // leaves the caller's value as it was.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The whole text has to be a decimal integer: "12a", "256" and an empty cell are refused, and out
// then stays untouched.
bool ParseByte(const std::string& text, int& out) {
    const std::string t = Trimmed(text);
    int v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty() || v < 0 || v > 255) return false;
    out = v;
    return true;
}

template <size_t N> int EntryOf(const char* const (&names)[N], const std::string& value) {
    for (size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<int>(i);
    return -1;
}

// Holds everything that is known between two lines. It must stay copyable, since Take tries an
// unfinished last line on a copy.
struct Reader {
    Measurement value;
    std::string error; // "Zeile 5: keine Zahl"
    int lineNo = 0;
    // The header's fields have defaults, so their values cannot tell whether a setting was read;
    // these flags can, and Columns insists on the ones the recorder needs.
    bool haveRecorder = false, haveTimeBase = false, haveChannel = false, haveSpeed = false;
    bool columnsSeen = false;
    // Marks and empty lines only set this; the block itself is made by the next data row. Several
    // marks in a row therefore yield one block and not a series of empty ones.
    bool newBlockPending = true;
    bool referencePending = false;
    std::string hardwarePending; // of the next block
    char field = ';';

    // Returns false so that a caller can fail and leave in one statement. lineNo must already
    // count the line at fault.
    bool Fail(const std::string& why) {
        error = "Zeile " + std::to_string(lineNo) + ": " + why;
        return false;
    }

    MeasurementHeader& Header() { return value.Header; }

    // The parameter value hides the member of that name, which is why the header is reached
    // through Header(). Keys not listed here are passed over without an error, and a repeated key
    // overwrites the earlier value, except that each fit is appended.
    bool HeaderLine(const std::string& key, const std::string& value) {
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
        else if (key == "Anpassung") h.Fits.push_back(value);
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

    // The same '#' syntax has two meanings: before the column line it carries settings, after it
    // block marks. Any other comment is ignored.
    bool Comment(const std::string& line) {
        const std::string body = Trimmed(line.substr(1));
        if (columnsSeen) {
            if (body == "Vergleich") {
                // With a new block pending the mark waits for that block's first row; otherwise it
                // applies to the block already open, including the rows read before it.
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
        // The first colon separates key and value, so a start time such as "12:30:00" keeps its
        // own colons.
        const size_t colon = body.find(':');
        if (colon == std::string::npos) return true;
        return HeaderLine(body.substr(0, colon), Trimmed(body.substr(colon + 1)));
    }

    // The first line that is neither empty nor a comment. The settings are checked before the
    // names, because recorder and channel decide which names are expected.
    bool Columns(const std::string& line) {
        const MeasurementHeader& h = Header();
        if (!haveRecorder) return Fail("kein Schreiber angegeben");
        if (h.Recorder != RecorderKind::Xy && !haveTimeBase) return Fail("keine Zeitbasis angegeben");
        if (h.Recorder == RecorderKind::Yt && !haveChannel) return Fail("kein Kanal angegeben");
        if (h.Recorder == RecorderKind::Xy && !haveSpeed) return Fail("keine Geschwindigkeit angegeben");
        // A semicolon anywhere in the line wins. The column names contain neither character, so
        // the choice is clear for any file the writer made.
        field = line.find(';') != std::string::npos ? ';' : ',';
        std::vector<std::string> names = Split(line, field);
        for (auto& n : names) n = Trimmed(n);
        if (names != ColumnNames(h)) return Fail("Spalten passen nicht zum Schreiber");
        columnsSeen = true;
        return true;
    }

    bool Data(const std::string& line) {
        const MeasurementHeader& h = Header();
        const std::vector<std::string> cells = Split(line, field);
        if (cells.size() != ColumnNames(h).size()) return Fail("falsche Anzahl Spalten");
        MeasurementRow row;
        size_t c = 0;
        // Takes the next cell at each call. Since || and && stop early, a channel that is not
        // shown uses up no cell: with channel B alone, cells[0] is the time and cells[1] goes to
        // row.B.
        const auto number = [&](double& out) { return ParseNumber(cells[c++], out); };
        switch (h.Recorder) {
        case RecorderKind::Yt:
            if (!number(row.Seconds) || (ShowsA(h) && !number(row.A)) || (ShowsB(h) && !number(row.B)))
                return Fail("keine Zahl");
            break;
        case RecorderKind::Xy:
            if (!number(row.A) || !number(row.B)) return Fail("keine Zahl");
            break;
        case RecorderKind::Bit:
            if (!number(row.Seconds)) return Fail("keine Zahl");
            if (!ParseByte(cells[1], row.Inputs)) return Fail("kein Byte von 0 bis 255");
            // The eight bit cells repeat the byte and must agree with it, lowest bit first: for 5
            // the cells E0 and E2 must be "1" and the others "0".
            for (int bit = 0; bit < 8; ++bit)
                if (Trimmed(cells[2 + static_cast<size_t>(bit)]) != ((row.Inputs >> bit) & 1 ? "1" : "0"))
                    return Fail(std::string("Bit E").append(1, static_cast<char>('0' + bit)).append(" passt nicht zum Byte"));
            break;
        }
        auto& blocks = value.Blocks;
        // Reached only after the row has parsed, so a faulty row never opens a block. The pending
        // marks are used up here and do not carry over to the next block.
        if (newBlockPending || blocks.empty()) {
            blocks.push_back({referencePending, {}, hardwarePending});
            newBlockPending = referencePending = false;
            hardwarePending.clear();
        }
        // Tested before the row is added and for each block separately, so a block may be exactly
        // full.
        if (static_cast<int>(blocks.back().Rows.size()) >= MaxRows(h)) return Fail("mehr Messwerte, als der Schreiber fasst");
        blocks.back().Rows.push_back(row);
        return true;
    }

    // The order of the tests matters: the carriage return goes first so that a line holding
    // nothing else counts as empty, and line[0] is read only once the line is known to have a
    // character.
    bool Take(std::string line, bool ended) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            if (Trimmed(line) != kFirstLine) return Fail("keine Messung von Turbo Kelvara 2000");
            return true;
        }
        if (Trimmed(line).empty()) {
            // An empty line ends the current block, but one before the first row has nothing to
            // end.
            if (columnsSeen && !value.Blocks.empty()) newBlockPending = true;
            return true;
        }
        if (line[0] == '#') return Comment(line);
        if (!columnsSeen) return Columns(line);
        if (!ended) {
            // A file cut off while written: its last line counts only when complete.
            Reader probe = *this;
            // The copy takes the error, so a torn line is dropped and the reading still succeeds.
            // All rows read so far are copied, but at most once per file, as only the last line
            // can lack its line feed.
            if (!probe.Data(line)) return true;
        }
        return Data(line);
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

// The stream is held by reference and must outlive the writer; the header is copied. Text goes out
// during construction, so the stream has to be ready by then.
MeasurementWriter::MeasurementWriter(std::ostream& o, const MeasurementHeader& h, char decimalSeparator)
    : out(o), header(h), decimal(decimalSeparator), field(decimalSeparator == ',' ? ';' : ',') {
    Line(kFirstLine);
    Line("# Schreiber: ", RecorderName(h.Recorder));
    if (!h.Start.empty()) Line("# Beginn: ", h.Start);
    if (!h.Hardware.empty()) Line("# Hardware: ", h.Hardware);
    if (h.Recorder == RecorderKind::Xy) {
        // An entry outside the table falls back to 1, "Schnell", rather than reading past the
        // array.
        const int s = h.SpeedEntry >= 0 && h.SpeedEntry < 5 ? h.SpeedEntry : 1;
        Line("# Geschwindigkeit: ", kSpeedNames[s]);
    } else {
        Line("# Zeitbasis: ", TimeBaseName(h.TimeBaseEntry));
    }
    if (h.Recorder == RecorderKind::Yt) Line("# Kanal: ", kChannelNames[h.Channel >= 0 && h.Channel < 3 ? h.Channel : 2]);
    for (const std::string& fit : h.Fits) Line("# Anpassung: ", fit);
    std::string names;
    for (const std::string& n : ColumnNames(h)) {
        if (!names.empty()) names += field;
        names += n;
    }
    Line(names);
    out.flush();
}

// The line end is written by hand, so the stream should be in binary mode; in text mode Windows
// would expand the line feed again and give CR CR LF.
void MeasurementWriter::Line(const std::string& text, const std::string& more) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.write(more.data(), static_cast<std::streamsize>(more.size()));
    out.write("\r\n", 2);
}

// The first block needs no mark because it follows the column line directly; the second starts
// with an empty line and "# Durchlauf: 2".
void MeasurementWriter::BeginBlock(bool reference) {
    ++blocks;
    if (blocks > 1) {
        Line("");
        Line("# Durchlauf: ", std::to_string(blocks));
    }
    if (reference) Line("# Vergleich");
    out.flush();
}

// Leaves the block count alone, so the next "# Durchlauf:" does not number this part. If no block
// has begun, the next Row starts one, which writes nothing, and the hardware line still stands
// right before its rows.
void MeasurementWriter::HardwareChanged(const std::string& hardware) {
    Line("");
    Line("# Hardware: ", hardware);
    out.flush();
}

// The text must hold no line break and must not be worded like a block mark ("Vergleich",
// "Durchlauf:", "Hardware:"), since the reader acts on those.
void MeasurementWriter::Comment(const std::string& text) {
    Line("# ", text);
    out.flush();
}

// With a decimal comma and both channels, 0.25 s, 1.5 V and 2 V become "0,250;1,50;2,00". A bit
// row with Inputs 5 continues after its time with "5;1;0;1;0;0;0;0;0".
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
        // A reference block with hardware of its own gets both marks; the reader holds both until
        // the first row, so they end up on the same block.
        if (!b.Hardware.empty()) writer.HardwareChanged(b.Hardware);
        for (const MeasurementRow& r : b.Rows) writer.Row(r);
    }
    return out.str();
}

Result<Measurement> ReadMeasurement(const std::string& bytes) {
    Reader reader;
    size_t from = 0;
    while (from < bytes.size()) {
        const size_t end = bytes.find('\n', from);
        const bool ended = end != std::string::npos;
        if (!reader.Take(bytes.substr(from, ended ? end - from : std::string::npos), ended))
            return Status::Failed(reader.error);
        from = ended ? end + 1 : bytes.size();
    }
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
    // Windows takes the result first and the time second, the POSIX functions the other way round.
    localtime_s(&local, &t);
    gmtime_s(&utc, &t);
#else
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
#endif
    // The offset from the two broken-down times, as Windows' strftime has no numeric %z.
    int days = local.tm_yday - utc.tm_yday;
    // Across New Year the days of the year differ by hundreds, so the years decide. Local 00:30 on
    // 1 January against 23:30 UTC gives days = 1 and 1440 - 23 * 60 + 0 = 60 minutes, "+01:00".
    if (local.tm_year != utc.tm_year) days = local.tm_year > utc.tm_year ? 1 : -1;
    const int minutes = days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    // The sign is printed on its own, so hours and minutes come from the magnitude: -330 gives
    // "-05:30".
    const int offset = minutes < 0 ? -minutes : minutes;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, minutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return buf;
}

} // namespace kelvara
