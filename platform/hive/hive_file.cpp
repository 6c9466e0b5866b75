#include "platform/hive/hive_file.h"

#include <hivex.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/text.h"
#include "platform/key_path.h"

namespace runvane::platform {
namespace {

// hivex hands out malloc'd names and arrays; the caller frees them.
struct Free {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

}  // namespace

void HiveFile::Close::operator()(hive_h* h) const { hivex_close(h); }

HiveFile::HiveFile(std::string path, std::unique_ptr<hive_h, Close> handle, Node root)
    : path_(std::move(path)), handle_(std::move(handle)), root_(root) {}

HiveFile::~HiveFile() = default;

std::unique_ptr<HiveFile> HiveFile::Open(const std::string& path, std::string& error) {
  errno = 0;
  std::unique_ptr<hive_h, Close> handle(hivex_open(path.c_str(), 0));
  if (!handle) {
    const int why = errno;
    // hivex says ENOTSUP for a file that is no hive, EINVAL or EFAULT for a
    // damaged header or block; a missing or unreadable file keeps its reason.
    error = path + ": " +
            (why == ENOENT || why == EACCES || why == EISDIR ? std::string(std::strerror(why))
                                                             : "not a registry hive, or a damaged or truncated one");
    return nullptr;
  }
  const Node root = hivex_root(handle.get());
  if (root == 0) {
    error = path + ": not a readable registry hive (damaged root key)";
    return nullptr;
  }
  return std::unique_ptr<HiveFile>(new HiveFile(path, std::move(handle), root));
}

void HiveFile::NoteFault(const char* what, std::size_t offset) const {
  if (!fault_.empty()) return;
  char at[32];
  std::snprintf(at, sizeof at, " at 0x%zx", offset);
  fault_ = path_ + ": damaged " + what + at;
}

const std::unordered_map<std::string, HiveFile::Node>& HiveFile::Children(Node key) const {
  const auto cached = children_.find(key);
  if (cached != children_.end()) return cached->second;
  auto& index = children_[key];
  const Owned<hive_node_h> children(hivex_node_children(handle_.get(), key));
  if (!children) {
    NoteFault("key", key);
    return index;
  }
  for (const hive_node_h* child = children.get(); *child != 0; ++child) {
    const Owned<char> name(hivex_node_name(handle_.get(), *child));
    if (!name) {
      NoteFault("key name", *child);
      continue;
    }
    index.emplace(ToLower(name.get()), *child);
  }
  return index;
}

HiveFile::Node HiveFile::Find(std::string_view path, Node from) const {
  Node key = from;
  const bool found = ForEachPart(path, [&](std::string_view part) {
    const auto& children = Children(key);
    const auto it = children.find(ToLower(part));
    if (it == children.end()) return false;
    key = it->second;
    return true;
  });
  return found ? key : 0;
}

std::vector<std::string> HiveFile::SubKeyNames(Node key) const {
  std::vector<std::pair<std::string, std::string>> order;  // {lower-cased, as stored}
  const Owned<hive_node_h> children(hivex_node_children(handle_.get(), key));
  if (!children) {
    NoteFault("key", key);
    return {};
  }
  for (const hive_node_h* child = children.get(); *child != 0; ++child) {
    const Owned<char> name(hivex_node_name(handle_.get(), *child));
    if (!name) {
      NoteFault("key name", *child);
      continue;
    }
    if (*name.get() != '\0') order.emplace_back(ToLower(name.get()), name.get());
  }
  // Name order is the byte order of the lower-cased names, as the snapshot
  // machine lists them: the order of the case-insensitive comparison.
  std::sort(order.begin(), order.end());
  std::vector<std::string> names;
  names.reserve(order.size());
  for (auto& [lowered, name] : order) names.push_back(std::move(name));
  return names;
}

std::vector<std::string> HiveFile::ValueNames(Node key) const {
  std::vector<std::string> names;
  const Owned<hive_value_h> values(hivex_node_values(handle_.get(), key));
  if (!values) {
    NoteFault("value list", key);
    return names;
  }
  for (const hive_value_h* value = values.get(); *value != 0; ++value) {
    const Owned<char> name(hivex_value_key(handle_.get(), *value));
    if (!name) {
      NoteFault("value name", *value);
      continue;
    }
    if (*name.get() != '\0') names.emplace_back(name.get());
  }
  return names;
}

std::optional<RegValue> HiveFile::Value(Node key, std::string_view name) const {
  const Owned<hive_value_h> values(hivex_node_values(handle_.get(), key));
  if (!values) {
    NoteFault("value list", key);
    return std::nullopt;
  }
  for (const hive_value_h* value = values.get(); *value != 0; ++value) {
    const Owned<char> valueName(hivex_value_key(handle_.get(), *value));
    if (!valueName) {
      NoteFault("value name", *value);
      continue;
    }
    if (!EqualsNoCase(valueName.get(), name)) continue;
    hive_type type = hive_t_REG_NONE;
    std::size_t length = 0;
    const Owned<char> data(hivex_value_value(handle_.get(), *value, &type, &length));
    if (!data) {
      NoteFault("value data", *value);
      return std::nullopt;
    }
    // hivex stores the type as the hive holds it, often outside its enum
    // (0x20000001 in a damaged hive, private types in real ones): its bits
    // are read as a number, never loaded as the enum.
    static_assert(sizeof type == sizeof(std::uint32_t));
    std::uint32_t number = 0;
    std::memcpy(&number, &type, sizeof number);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.get());
    return RegValue{number, std::vector<std::uint8_t>(bytes, bytes + length)};
  }
  return std::nullopt;
}

}  // namespace runvane::platform
