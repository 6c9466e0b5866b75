// One registry hive file (SOFTWARE, SYSTEM, NTUSER.DAT) opened read-only
// through hivex, read lazily: a key is found by walking its path from the
// hive's root, each key's children indexed by lower-cased name the first
// time a path passes through it, so the thousands of lookups under one
// Uninstall key cost one listing of it.
//
// Key and value names compare case-insensitively, as in Windows. Data
// comes back as the hive stores it: string types as UTF-16LE, the same
// bytes the registry's W forms return. A record hivex cannot read answers
// as missing, and the first such fault is kept for Fault().
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/machine.h"

struct hive_h;  // hivex's handle (hivex.h)

namespace runvane::platform {

class HiveFile {
 public:
  using Node = std::size_t;  // hivex's hive_node_h; 0 is no node

  // Opens the file, or says in `error` (one line, naming the file) why not.
  static std::unique_ptr<HiveFile> Open(const std::string& path, std::string& error);
  ~HiveFile();
  HiveFile(const HiveFile&) = delete;
  HiveFile& operator=(const HiveFile&) = delete;

  const std::string& Path() const { return path_; }
  Node Root() const { return root_; }
  // The key at `path` (backslash separated, relative to `from`), or 0.
  Node Find(std::string_view path, Node from) const;
  Node Find(std::string_view path) const { return Find(path, root_); }
  // Direct subkeys by name, case ignored: the order Windows lists them in.
  std::vector<std::string> SubKeyNames(Node key) const;
  // Value names in the order the key holds them; the default value is no name.
  std::vector<std::string> ValueNames(Node key) const;
  std::optional<RegValue> Value(Node key, std::string_view name) const;

  // The first record that could not be read ("FILE: damaged key at 0x2020"),
  // empty while every read succeeded.
  const std::string& Fault() const { return fault_; }

 private:
  struct Close {
    void operator()(hive_h* h) const;
  };
  HiveFile(std::string path, std::unique_ptr<hive_h, Close> handle, Node root);

  const std::unordered_map<std::string, Node>& Children(Node key) const;
  void NoteFault(const char* what, std::size_t offset) const;

  std::string path_;
  std::unique_ptr<hive_h, Close> handle_;
  Node root_;
  // Lower-cased child name -> child, per key listed so far.
  mutable std::unordered_map<Node, std::unordered_map<std::string, Node>> children_;
  mutable std::string fault_;
};

}  // namespace runvane::platform
