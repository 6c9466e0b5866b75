// Which operation a menu command id calls. The window implements the
// operations; this file only decides which one, with which index.
#pragma once

#include <string>

namespace runvane {

class MenuCommands {
 public:
  virtual ~MenuCommands() = default;
  virtual void Rescan() = 0;
  virtual void Exit() = 0;
  virtual void ExportAs(int index) = 0;  // File > Export As > item index
  virtual void HwInfo() = 0;
  virtual void OsInfo() = 0;
  virtual void Network(int index) = 0;
  virtual void ControlPanel(int index) = 0;
  virtual void Power(int index) = 0;
  virtual void Tools(int index) = 0;
  virtual void HelpLink(const std::string& section, int index) = 0;
  virtual void VisitOurWebsite() = 0;
  virtual void CheckForUpdates(bool reportUpToDate) = 0;
  virtual void About() = 0;
};

// Calls the operation behind the id; separators, submenu parents and
// unknown ids call nothing. Returns whether an operation was called.
bool DispatchMenuCommand(int commandId, MenuCommands& commands);

}  // namespace runvane
