#pragma once
// The caption container: one caption line of a list, as the screen, printer and rich-text renderers
// draw it. A list makes one object per caption line on the stack, hands it to a text renderer and
// drops it after the draw; the object keeps only pointers into the competition and answers its three
// questions from them.
//
// Texts are Windows-1252 bytes, as the records hold them; each renderer converts or escapes them.
#include <string>

// Placement of a caption, of a column's text or of a whole table.
enum : char { TDC_ALIGN_LEFT = 1, TDC_ALIGN_RIGHT = 2, TDC_ALIGN_CENTER = 3 };

class TTextDataContainer {
  public:
    virtual ~TTextDataContainer() = default;

    // TDC_ALIGN_LEFT, TDC_ALIGN_RIGHT or TDC_ALIGN_CENTER.
    virtual char getAlignment() const = 0;
    // The caption text; an empty text means that nothing is drawn or written for this caption.
    virtual void getText(std::string& text) const = 0;
    // Font size in tenths of a point (144 is 14.4 pt).
    virtual int getFontSize() const = 0;
};
