/*
 * Keeps the list context menu's items in one static table built on first use. Command ids map back
 * to actions by their offset from kListMenuBase.
 */
#include "app/list_menu.h"

namespace runvane {

const std::vector<ListMenuItem>& ListMenuItems() {
  static const std::vector<ListMenuItem> items = {
      {"Copy", ListMenuAction::Copy},
      {"Copy All Lists", ListMenuAction::CopyAllLists},
      {"Search the Web", ListMenuAction::SearchTheWeb},
      {"Where Does This Come From?", ListMenuAction::ShowEvidence},
  };
  return items;
}

std::optional<ListMenuAction> ListMenuActionFor(int commandId) {
  const auto& items = ListMenuItems();
  const int index = commandId - kListMenuBase;
  // An id below the base, or the base plus 4 or more, yields nothing.
  if (index < 0 || index >= static_cast<int>(items.size())) return std::nullopt;
  return items[static_cast<std::size_t>(index)].action;
}

}  // namespace runvane
