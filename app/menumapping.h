#pragma once
// The navigation mapping: for every node id the page window (by its name in the form registry) and
// the handler class with its part number. The table is in menumapping.cpp, one row per page class.
#include <memory>
#include <vector>

#include "ui/treeviewhandler.h"

class QWidget;
class TFormRegistry;
class TTreeViewModel;

// Makes one handler for a page window and a part number (0 for classes without one).
using THandlerFactory = std::unique_ptr<TTreeViewHandler> (*)(QWidget* form, int partNum);

struct TMappingRow {
    std::vector<int> ids;
    const char* form;         // name in the form registry; null: no page
    THandlerFactory handler;  // null: no handler
    std::vector<int> parts;   // one part number per id, or empty
};

const std::vector<TMappingRow>& MappingTable();

// Resets the model and enters the table: each id gets its own handler object. A row without a page
// (the group nodes, or a window the registry does not hold) leaves its ids {null, null}. The handlers
// made are kept in handlers and live as long as it does.
void FillMenuMapping(TTreeViewModel& model, const TFormRegistry& forms,
                     std::vector<std::unique_ptr<TTreeViewHandler>>& handlers);
