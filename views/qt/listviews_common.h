#pragma once
// What the list views of the navigation tree share beyond the frame: drawing a page's items with the
// table units and caption spacing a list asks for, the championship, venue and date lines of a
// printed page, and the spreadsheet export with its failure on a message box.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "views/data/headlines.h"
#include "views/qt/listview.h"

class QPainter;

// The championship, venue and date lines of a printed page; none for the preview or without a
// competition.
class TPrintedHeadlines {
  public:
    TPrintedHeadlines(_Competition* pComp, bool printed);
    const std::vector<const TTextDataContainer*>& lines() const { return lines_; }

  private:
    std::optional<TTXDCHeadlineChamp> champ_;
    std::optional<TTXDCHeadlineVenue> venue_;
    std::optional<TTXDCHeadlineDate> date_;
    std::vector<const TTextDataContainer*> lines_;
};

// Runs a spreadsheet writer; a file that cannot be written is said on a message box, not thrown into
// the event loop.
void runListExport(const std::function<void()>& writer);

// The text a model title function writes into a buffer.
std::string titleText(const std::function<void(char*, size_t)>& title);
