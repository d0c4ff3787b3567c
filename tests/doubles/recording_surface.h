/*
 * Stands in for a real drawing surface and turns drawing into a list that tests can inspect. The
 * setters only change the current state; each drawing call goes through Record, which copies that
 * state together with the coordinates into calls. Later changes of pen or font therefore leave
 * earlier entries as they were. Of and Texts filter the list, and the fixed text metrics make
 * layouts predictable without a font.
 */
#pragma once
#include <string>
#include <vector>

#include "paint/surface.h"

namespace kelvara {

// Test double of the surface: keeps every drawing call with its pixel coordinates and
// the pen, brush and font state at that moment. Text metrics are fixed: each character
// is charWidth pixels wide and every text charHeight high.
class RecordingSurface final : public Surface {
public:
    enum class Op { FillRect, Rectangle, Line, Text, VerticalText };
    // The order of the members matters: Record fills them by position. For the two text operations
    // x2 and y2 repeat the anchor point, so they give no text extent.
    struct Call {
        Op op;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string text;
        TColor pen = 0, brush = 0, font = 0;
        PenMode mode = PenMode::Copy;
        int penWidth = 1;
        HAlign halign = HAlign::Left;
        VAlign valign = VAlign::Top;
        bool opaque = true;
        std::string fontFace;
        int fontSize = 8;
        bool clipped = false;
        int opacity = 100;
        int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    };

    RecordingSurface(int width = 300, int height = 200, int charWidth = 6, int charHeight = 13)
        : w(width), h(height), cw(charWidth), ch(charHeight) {}

    int Width() const override { return w; }
    int Height() const override { return h; }
    void Resize(int width, int height) { w = width; h = height; }

    void SetPenColor(TColor c) override { pen = c; }
    void SetPenWidth(int pw) override { penWidth = pw; }
    void SetPenMode(PenMode m) override { mode = m; }
    PenMode GetPenMode() const override { return mode; }
    void SetBrushColor(TColor c) override { brush = c; }
    void SetFontColor(TColor c) override { font = c; }
    void SetFont(const std::string& face, int pointSize) override { fontFace = face; fontSize = pointSize; }
    void SetTextAlign(HAlign hh, VAlign vv) override { halign = hh; valign = vv; }
    void SetTextOpaque(bool o) override { opaque = o; }

    void FillRect(int x1, int y1, int x2, int y2) override { Record(Op::FillRect, x1, y1, x2, y2); }
    // Recorded as a fill whose opacity is below 100.
    void FillRectTranslucent(int x1, int y1, int x2, int y2, int o) override {
        // Record enters an opacity of 100, which is then replaced in the entry it has just
        // appended.
        Record(Op::FillRect, x1, y1, x2, y2);
        calls.back().opacity = o;
    }
    void Rectangle(int x1, int y1, int x2, int y2) override { Record(Op::Rectangle, x1, y1, x2, y2); }
    void Line(int x1, int y1, int x2, int y2) override { Record(Op::Line, x1, y1, x2, y2); }
    void Text(int x, int y, const std::string& t) override { Record(Op::Text, x, y, x, y, t); }
    void VerticalText(int x, int y, const std::string& t) override { Record(Op::VerticalText, x, y, x, y, t); }

    // Nothing is cut off: a call outside the rectangle is still recorded, and a test has to
    // compare the coordinates itself.
    void SetClip(int l, int t, int r, int b) override {
        clipped = true;
        clip[0] = l;
        clip[1] = t;
        clip[2] = r;
        clip[3] = b;
    }
    // The rectangle keeps its last values, so clipLeft to clipBottom mean something only where
    // clipped is true.
    void ClearClip() override { clipped = false; }

    // Counts bytes, which suits text with one byte per character.
    int TextWidth(const std::string& t) override { return cw * static_cast<int>(t.size()); }
    // UTF-8 text is logged as it is given, one character width per code point.
    void TextUtf8(int x, int y, const std::string& t) override { Record(Op::Text, x, y, x, y, t); }
    int TextWidthUtf8(const std::string& t) override {
        int n = 0;
        // Bytes of the form 10xxxxxx continue a code point and are not counted. "ä" is C3 A4 in
        // UTF-8, so it counts once and is 6 pixels wide by default.
        for (unsigned char c : t) n += (c & 0xC0) != 0x80;
        return cw * n;
    }
    int TextHeight(const std::string&) override { return ch; }

    std::vector<Call> calls;
    // Forgets the calls but keeps pen, font, clip and the other state.
    void Clear() { calls.clear(); }

    std::vector<Call> Of(Op op) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    // Includes text drawn through TextUtf8, which is logged as Op::Text, but leaves out vertical
    // text.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == Op::Text) out.push_back(c.text);
        return out;
    }

private:
    void Record(Op op, int x1, int y1, int x2, int y2, const std::string& t = {}) {
        // Filled by position, so a member added to Call in the middle needs its value at the same
        // place here.
        Call c{op,     x1,     y1,     x2,       y2,       t,       pen, brush,   font,    mode,    penWidth,
               halign, valign, opaque, fontFace, fontSize, clipped, 100, clip[0], clip[1], clip[2], clip[3]};
        calls.push_back(std::move(c));
    }

    int w, h, cw, ch;
    TColor pen = clBlack, brush = clWhite, font = clBlack;
    PenMode mode = PenMode::Copy;
    int penWidth = 1;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool opaque = true;
    std::string fontFace;
    int fontSize = 8;
    bool clipped = false;
    int clip[4] = {0, 0, 0, 0};
};

} // namespace kelvara
