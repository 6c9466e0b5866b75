// A machine that answers every question by asking another one. Layers over
// a machine (the per-scan cache, the recording machines of the tests and the
// benchmark) derive from it and override only what they change, so a new
// fact family is forwarded in one place.
#pragma once

#include "platform/machine.h"

namespace runvane::platform {

// Holds only a reference to the inner machine, so the inner one has to live at least as long as
// this layer. Every override is const and passes its arguments through unchanged.
class ForwardingMachine : public Machine {
 public:
  // explicit keeps a Machine from turning into a ForwardingMachine through an implicit conversion.
  explicit ForwardingMachine(const Machine& inner) : inner_(inner) {}

  std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const override {
    return inner_.QueryValue(root, path, name);
  }
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const override {
    return inner_.SubKeyNames(root, path);
  }
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const override {
    return inner_.ValueNames(root, path);
  }
  std::unique_ptr<RegKeyReader> OpenKey(RegRoot root, std::string_view path) const override {
    return inner_.OpenKey(root, path);
  }
  // Nothing is stored here: each fact is asked of the inner machine at every call, so two calls
  // can differ whenever the inner answers differ.
  bool IsWow64() const override { return inner_.IsWow64(); }
  std::optional<std::uint16_t> NativeMachine() const override { return inner_.NativeMachine(); }
  std::optional<OsVersionInfo> QueryOsVersion() const override { return inner_.QueryOsVersion(); }
  std::string WindowsDirectory() const override { return inner_.WindowsDirectory(); }
  std::optional<std::string> ShellFolderPath(ShellFolder folder) const override {
    return inner_.ShellFolderPath(folder);
  }
  std::optional<std::uint64_t> FileLength(std::string_view path) const override { return inner_.FileLength(path); }
  bool IsFile(std::string_view path) const override { return inner_.IsFile(path); }
  int CompareText(std::string_view a, std::string_view b) const override { return inner_.CompareText(a, b); }
  SessionFacts Session() const override { return inner_.Session(); }
  HardwareFacts Hardware() const override { return inner_.Hardware(); }
  OsFacts Os() const override { return inner_.Os(); }
  LocaleFacts Locale() const override { return inner_.Locale(); }
  ClockFacts Clock() const override { return inner_.Clock(); }
  // The hook reaches the inner query unchanged, so it still runs after each row the inner machine
  // reads.
  WmiRows<BaseBoardRow> BaseBoards(const WmiItemHook& afterEachItem) const override {
    return inner_.BaseBoards(afterEachItem);
  }
  WmiRows<EnclosureRow> Enclosures(const WmiItemHook& afterEachItem) const override {
    return inner_.Enclosures(afterEachItem);
  }
  std::optional<std::uint64_t> CompressedFileSize(std::string_view path) const override {
    return inner_.CompressedFileSize(path);
  }
  WmiRows<AdapterConfigRow> NetworkAdapters(const WmiItemHook& afterEachItem) const override {
    return inner_.NetworkAdapters(afterEachItem);
  }
  IpHelperAdapters IpHelperAdapterList() const override { return inner_.IpHelperAdapterList(); }
  // Shares takes a hook that runs after each share, as the WMI queries take one that runs after
  // each row.
  ShareRecords Shares(const WmiItemHook& afterEachShare) const override { return inner_.Shares(afterEachShare); }

 protected:
  // Lets a derived layer call the wrapped machine from the overrides it replaces, since inner_
  // itself is private.
  const Machine& Inner() const { return inner_; }

 private:
  // A reference, not ownership: nothing here frees the inner machine, and this member leaves the
  // class without copy assignment.
  const Machine& inner_;
};

}  // namespace runvane::platform
