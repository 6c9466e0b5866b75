/*
 * WriteHive writes the empty hive to `path`, opens it with hivex for writing, has a Writer copy
 * the store's key at `prefix` into the hive's root key, and commits. The unique_ptr closes the
 * hivex handle on every return, whether or not the commit succeeds. Writer::Copy sets all of a
 * key's values in one call, then adds each subkey and recurses into it. Only the first call gets
 * the rename map, so only direct subkeys of the prefix can be renamed.
 */
#include "hive_builder.h"

#include <hivex.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "common/text.h"
#include "empty_hive.h"

namespace runvane::hivetest {
namespace {

// Deleter that lets unique_ptr close the hivex handle when WriteHive returns by any path.
struct CloseHive {
  void operator()(hive_h* h) const { hivex_close(h); }
};

// An empty path stands for the prefix key itself, so the name stands alone: Join("", "Microsoft")
// gives "Microsoft", while Join("Microsoft", "Windows") gives "Microsoft\\Windows".
std::string Join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "\\" + name; }

class Writer {
 public:
  Writer(const platform::RegistryStore& store, platform::RegRoot root, hive_h* h) : store_(store), root_(root), h_(h) {}

  // Copies the key at `path` into `node`, then its subkeys below it.
  bool Copy(const std::string& path, hive_node_h node, const std::map<std::string, std::string>& rename) {
    std::vector<std::string> names;
    // The default value, whose name is the empty string, goes first and only when the store holds
    // one.
    if (store_.Value(root_, path, "")) names.emplace_back();
    for (auto& name : store_.ValueNames(root_, path)) names.push_back(std::move(name));
    std::vector<platform::RegValue> data;
    // Reserved so the buffers that `values` points into stay where they are until
    // hivex_node_set_values has read them.
    data.reserve(names.size());
    std::vector<hive_set_value> values;
    values.reserve(names.size());
    for (const auto& name : names) {
      // Relies on every listed name having a value in the store.
      data.push_back(*store_.Value(root_, path, name));
      hive_set_value value{const_cast<char*>(name.c_str()), hive_t_REG_NONE, data.back().data.size(),
                           reinterpret_cast<char*>(data.back().data.data())};
      // Any 32-bit type, also one outside hivex's enum: set as bits, not cast.
      std::memcpy(&value.t, &data.back().type, sizeof value.t);
      values.push_back(value);
    }
    // The values are set in one call; it is skipped for a key with none.
    if (!values.empty() && hivex_node_set_values(h_, node, values.size(), values.data(), 0) != 0) {
      return Fail("cannot set the values of " + path);
    }
    for (const auto& sub : store_.SubKeyNames(root_, path)) {
      std::string name = sub;
      // Every entry is compared, so if two match, the later one in map order wins. The error
      // message and the recursion still use the store's name `sub`.
      for (const auto& [from, to] : rename) {
        if (EqualsNoCase(sub, from)) name = to;
      }
      const hive_node_h child = hivex_node_add_child(h_, node, name.c_str());
      if (child == 0) return Fail("cannot add the key " + Join(path, sub));
      if (!Copy(Join(path, sub), child, {})) return false;
    }
    return true;
  }

  // Reads errno, so it must be called right after the hivex call that failed.
  bool Fail(const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
  }

  std::string error;

 private:
  const platform::RegistryStore& store_;
  platform::RegRoot root_;
  hive_h* h_;
};

}  // namespace

bool WriteHive(const platform::RegistryStore& store, platform::RegRoot root, const std::string& prefix,
               const std::string& path, std::string& error, const std::map<std::string, std::string>& rename) {
  if (!WriteEmptyHive(path)) {
    error = path + ": cannot write";
    return false;
  }
  std::unique_ptr<hive_h, CloseHive> h(hivex_open(path.c_str(), HIVEX_OPEN_WRITE));
  if (!h) {
    error = path + ": hivex cannot open the empty hive: " + std::strerror(errno);
    return false;
  }
  Writer writer(store, root, h.get());
  // The prefix key's values and subkeys land on the empty hive's root. The prefix key's own name
  // is not copied.
  if (!writer.Copy(prefix, hivex_root(h.get()), rename)) {
    error = path + ": " + writer.error;
    return false;
  }
  if (hivex_commit(h.get(), nullptr, 0) != 0) {
    error = path + ": cannot commit: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace runvane::hivetest
