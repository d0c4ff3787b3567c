#pragma once
#include <string>

#include "common/cp1252.h"
#include "paint/color.h"

namespace kelvara {

enum class PenMode { Copy, Xor };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Baseline, Bottom };

// A drawing surface with the classic canvas semantics: integer pixel coordinates,
// lines whose last pixel is not set, rectangles that cover their left and top edge and
// stop one pixel short of the right and bottom, text placed by an alignment reference.
// Text is Windows-1252 bytes.
class Surface {
public:
    virtual ~Surface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPenColor(TColor c) = 0;
    virtual void SetPenWidth(int w) = 0;
    virtual void SetPenMode(PenMode m) = 0;
    virtual PenMode GetPenMode() const = 0;
    virtual void SetBrushColor(TColor c) = 0;
    virtual void SetFontColor(TColor c) = 0;
    // Face and size in points; an empty face is the default sans font.
    virtual void SetFont(const std::string& face, int pointSize) = 0;
    virtual void SetTextAlign(HAlign h, VAlign v) = 0;
    // Opaque text is drawn on a box in the brush colour; transparent text is not.
    virtual void SetTextOpaque(bool opaque) = 0;

    // Fills with the brush, no outline.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
    // The same, letting opacity percent of the brush over what lies below.
    virtual void FillRectTranslucent(int x1, int y1, int x2, int y2, int opacity) = 0;
    // Outline in the pen colour, inside filled with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    virtual void Text(int x, int y, const std::string& text) = 0;
    // Text running upwards, turned 90 degrees counter-clockwise, in normal weight.
    virtual void VerticalText(int x, int y, const std::string& text) = 0;

    // Drawing from now on stays inside left..right-1, top..bottom-1, until ClearClip.
    virtual void SetClip(int left, int top, int right, int bottom) = 0;
    virtual void ClearClip() = 0;

    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;

    // Text that Windows-1252 cannot hold (the τ and φ of a fit), as UTF-8. A surface
    // without it draws what Windows-1252 keeps of the text.
    virtual void TextUtf8(int x, int y, const std::string& utf8) { Text(x, y, Utf8ToCp1252(utf8)); }
    virtual int TextWidthUtf8(const std::string& utf8) { return TextWidth(Utf8ToCp1252(utf8)); }
};

} // namespace kelvara
