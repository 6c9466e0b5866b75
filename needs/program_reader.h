// Reads a program as the loader would meet it: the program, the DLLs of
// its own folder that it loads (and that they load, in turn), the files
// beside it that name its .NET runtime. Every file is read once per run,
// however many programs load it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "needs/program_files.h"
#include "needs/program_needs.h"
#include "pe/pe_image.h"

namespace runvane::needs {

struct ProgramRecord {
  std::string path;
  pe::PeImage image;        // the program's own headers
  std::vector<Need> needs;  // of the program and the DLLs it loads from its folder
  // DLLs to find in the system folder: neither in the program's folder nor
  // in the table; or in the folder but not loadable (`problem` or
  // `otherMachine` says why); or the host a plug-in imports.
  struct Dll {
    std::string name;  // lower case
    std::vector<std::string> importedBy = {};
    std::string problem = {};       // "cannot be read: truncated import table"
    std::string otherMachine = {};  // built for that processor ("x64"), the program is not
    bool host = false;              // a program ("node.exe"): the one that loads the plug-in provides it
  };
  std::vector<Dll> dlls;
};

struct ProgramRead {
  std::optional<ProgramRecord> record;
  std::string error;  // "Example.exe: not a Windows program (no MZ header)"
};

class ProgramReader {
 public:
  explicit ProgramReader(const ProgramFiles& files) : files_(files) {}

  // The programs a command-line path names: a file is itself, a folder its
  // .exe files in name order; empty after setting `error`.
  std::vector<std::string> ProgramsAt(const std::string& path, std::string& error);

  ProgramRead Read(const std::string& path);

 private:
  struct File {
    std::optional<pe::PeImage> image;
    std::string error;
  };
  const File& ReadFile(const std::string& path);
  // A folder's file names by their lower-case form.
  const std::map<std::string, std::string>& Folder(const std::string& folder);
  std::string JoinPath(const std::string& folder, const std::string& name) const;
  std::optional<std::string> SideFileError(const std::string& folder, const std::string& name, SideFiles& side);

  const ProgramFiles& files_;
  std::map<std::string, File> read_;
  std::map<std::string, FileNeeds> dllNeeds_;  // by path
  std::map<std::string, std::map<std::string, std::string>> folders_;
};

}  // namespace runvane::needs
