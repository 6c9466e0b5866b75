// The context menu of the four result lists as data, in menu order. The
// window builds its popup from this table; an item's command id is
// kListMenuBase plus its index (app/window_ids.h).
#pragma once

#include <optional>
#include <vector>

#include "app/window_ids.h"

namespace runvane {

enum class ListMenuAction {
  Copy,          // the line, as Ctrl+C copies it
  CopyAllLists,  // the four lists as runvane-scan prints them
  SearchTheWeb,  // what a left double-click on the line does
  ShowEvidence,  // the registry values, keys and files behind the line
};

struct ListMenuItem {
  const char* caption;
  ListMenuAction action;
};

const std::vector<ListMenuItem>& ListMenuItems();

inline int ListMenuCommandId(int index) { return kListMenuBase + index; }

// The action of a context menu command id; nothing for other ids.
std::optional<ListMenuAction> ListMenuActionFor(int commandId);

}  // namespace runvane
