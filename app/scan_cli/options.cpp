/*
 * Parses the command line into Options, rejects combinations that do not go together, and
 * dispatches to one mode. ParseOptions reads each argument in turn, trying the source options
 * first, then its own chain. After the loop it checks the cross-option rules in a fixed order, so
 * the first rule broken names the error. Run then picks the mode by priority. Errors go to
 * standard error with status 2; --help and --version print to standard output with status 0.
 */
#include <cstdio>
#include <string_view>

#include "app/scan_cli/cli.h"
#include "scan/requirements.h"
#include "web/app_version.h"

namespace runvane::scan_cli {

// Printed verbatim by --help; the exit statuses and option rules stated here are enforced by
// ParseOptions and the modes, so changes to either must keep them in step.
const char* const kUsage =
    "usage: runvane-scan [SOURCE] [--info | --explain | --format F [--output FILE]]\n"
    "       runvane-scan [SOURCE] --network [--public-address]\n"
    "       runvane-scan [SOURCE] --require EXPR [--require EXPR ...]\n"
    "       runvane-scan --diff OLD NEW [--format json [--output FILE]]\n"
    "       runvane-scan [SOURCE] --needs PATH... [--format json [--output FILE]]\n"
    "SOURCE: the machine it runs on (Windows only) unless one of these is given:\n"
    "  --machine DIR   scan the sample machine in DIR (.reg files and machine.ini)\n"
    "  --windows-root DIR\n"
    "                  scan the Windows installation (not running) whose drive is\n"
    "                  the folder DIR: a mounted disk, a copy, a backup (Linux only)\n"
    "  --user NAME     with --windows-root: the user whose NTUSER.DAT is the\n"
    "                  current user (needed when the installation has several)\n"
    "  --hive software=FILE, --hive system=FILE, --hive user=FILE\n"
    "                  read that registry hive file (Linux only); software is\n"
    "                  needed unless --windows-root gives it\n"
    "  --info          print the hardware and OS texts instead of the lists\n"
    "  --network       print the Network menu's texts instead of the lists, in\n"
    "                  this order, an empty line between two: the public address\n"
    "                  (only with --public-address, which asks the web service;\n"
    "                  Windows only), the adapter text of Network Info, the share\n"
    "                  list of Network Shares (CR LF line breaks, one at the end)\n"
    "  --explain       print under each line where it came from, one line per\n"
    "                  registry value, key or file that produced it:\n"
    "                    \"    from HKLM (32-bit view) SOFTWARE\\...\\Key : Value\"\n"
    "                    \"    from file C:\\Windows\\System32\\x.dll\"\n"
    "                  \"(default)\" is a key's unnamed value; no \" : Value\": the\n"
    "                  key's name is the line's text; the 32-bit view is a path\n"
    "                  through WOW6432Node\n"
    "  --format F      print the report in format F (txt|csv|json|xml|htm)\n"
    "                  instead of the lists, as File > Export As writes it for\n"
    "                  this machine now\n"
    "  --output FILE   write the report into FILE instead of standard output\n"
    "  --require EXPR  check that a line is there; exit status 0 when every\n"
    "                  requirement is met, 1 when one is not (each named on\n"
    "                  standard error with what was found), 2 when malformed.\n"
    "                  EXPR is NAME or NAME>=VERSION. A line's version is its\n"
    "                  first word of digits and dots followed by nothing but\n"
    "                  (x86), (x64), SP1, Client or Full; its name is the text\n"
    "                  before it, or the whole line. NAME (case ignored) is met\n"
    "                  by a line of that name or equal to it, NAME>=VERSION by\n"
    "                  one of that name and at least that version, compared\n"
    "                  number by number (4.8 = 4.8.0 < 4.10):\n"
    "                    \".NET Framework>=4.7.2\"  \".NET Runtime>=8.0\"\n"
    "                    \"Visual C++ 2015-2022 (x64)>=14.30\"\n"
    "                  A line without a version of its own (the Visual C++\n"
    "                  lines) has that of its installed entry (DisplayVersion)\n"
    "  --diff OLD NEW  print per list the lines removed (-) and added (+) from\n"
    "                  scan OLD to scan NEW; exit status 0 when equal, 1 when\n"
    "                  not, 2 when one cannot be read. Each is a JSON report\n"
    "                  (--format json), a sample machine folder or the root\n"
    "                  folder of a Windows installation (Linux only). With\n"
    "                  --format json: one object {\"equal\": B, \"lists\":\n"
    "                  [{\"title\": T, \"added\": [...], \"removed\": [...]}]}\n"
    "                  holding the lists that changed\n"
    "  --needs PATH... check programs against the machine: which runtimes\n"
    "                  each needs (from its imports, delay-load imports,\n"
    "                  manifest, .NET metadata, NAME.exe.config and\n"
    "                  NAME.runtimeconfig.json), which of them the machine\n"
    "                  holds, and the DLLs found nowhere. A PATH is a program\n"
    "                  or DLL, or a folder (its .exe files); DLLs in a\n"
    "                  program's folder are read in turn. With --windows-root\n"
    "                  the paths are that installation's (C:\\Games\\...).\n"
    "                  Per program its line, then one per need, in columns:\n"
    "                    \"  ok       Visual C++ 2015-2022 (x86) >= 14.30  found 14.38.33130  vcruntime140.dll\"\n"
    "                    \"  MISSING  bink2w32.dll  not in the program's folder or the system folder  imported by "
    "A.exe\"\n"
    "                  (MISSING runtimes with their download page below);\n"
    "                  WRONG: a DLL of the folder built for another\n"
    "                  processor (error 0xc000007b); host: a program a\n"
    "                  plug-in imports (node.exe), never missing. Exit\n"
    "                  status 0 when all is met, 1 when something is\n"
    "                  missing or wrong or a program cannot run on the\n"
    "                  machine, 2 when a path cannot be read as a program.\n"
    "                  A sample machine (--machine) has Windows' own DLLs\n"
    "                  and API sets by its Windows version. With --format\n"
    "                  json: one object {\"met\": B, \"programs\": [{\"path\": P,\n"
    "                  \"machine\": M, \"subsystem\": S, \"min_windows\": V,\n"
    "                  \"runs_here\": B, \"needs\": [{\"runtime\": R,\n"
    "                  \"min_version\": V, \"met\": B, \"found\": F, \"because\":\n"
    "                  [...]} or {\"dll\": D, \"met\": false, \"imported_by\": [...]}\n"
    "                  (\"wrong_machine\": M for a WRONG one) or {\"host\": H,\n"
    "                  \"imported_by\": [...]}]}]}\n"
    "  --help, -h      show this help\n"
    "  --version       print the program's name and version\n";

void Note(const std::string& message) { std::fprintf(stderr, "runvane-scan: %s\n", message.c_str()); }

// Returns 2, the status the modes use for a failure that stops the run.
int NoteFailure(const std::string& message) {
  Note(message);
  return 2;
}

namespace {

// Takes the source option at argv[i] with its argument: the number of
// arguments used, 0 when argv[i] is none. A malformed one sets `error`.
int TakeSourceOption(int argc, const char* const* argv, int i, Options& o, std::string& error) {
  const std::string_view arg = argv[i];
  // --machine, --windows-root and --user store their argument as it stands; target stays null for
  // --hive, whose argument must be split.
  std::string* target = arg == "--machine"        ? &o.machineDir
                        : arg == "--windows-root" ? &o.offline.windowsRoot
                        : arg == "--user"         ? &o.offline.user
                                                  : nullptr;
  if (!target && arg != "--hive") return 0;
  // The caller stops on any error, so the count returned here only marks the argument as a source
  // option.
  if (i + 1 >= argc) {
    error = std::string(arg) + " needs an argument";
    return 1;
  }
  const std::string_view value = argv[i + 1];
  // The next argument is taken whatever it starts with; both arguments are consumed.
  if (target) {
    *target = value;
    return 2;
  }
  // --hive software=FILE
  const auto equals = value.find('=');
  const std::string_view kind = value.substr(0, equals);
  std::string* hive = kind == "software" ? &o.offline.softwareHive
                      : kind == "system" ? &o.offline.systemHive
                      : kind == "user"   ? &o.offline.userHive
                                         : nullptr;
  // Rejects an unknown kind, a missing '=' and an empty file name: in "system=" equals + 1 equals
  // the size.
  if (!hive || equals == std::string_view::npos || equals + 1 == value.size()) {
    error = "--hive takes software=FILE, system=FILE or user=FILE, not '" + std::string(value) + "'";
    return 2;
  }
  *hive = value.substr(equals + 1);
  return 2;
}

// The first two modes given together, in this order, as one error line:
// "--info and --format do not go together". --format goes with --diff.
std::optional<std::string> ConflictingModes(const Options& o) {
  // The table's order decides which two names the error shows. --format counts as a mode only on
  // its own; with --needs as well as --diff it is their output form, which the checks after the
  // loop limit to json.
  const std::pair<bool, const char*> modes[] = {
      {o.info, "--info"},
      {o.network, "--network"},
      {o.format.has_value() && !o.diff && o.needsPaths.empty(), "--format"},
      {o.explain, "--explain"},
      {!o.requirements.empty(), "--require"},
      {o.diff.has_value(), "--diff"},
      {!o.needsPaths.empty(), "--needs"},
  };
  const char* first = nullptr;
  // Stops at the second mode given: "--explain --info" gives "--info and --explain do not go
  // together", in the table's order, not the command line's.
  for (const auto& [given, name] : modes) {
    if (!given) continue;
    if (first) return std::string(first) + " and " + name + " do not go together";
    first = name;
  }
  return std::nullopt;
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  const auto fail = [](const std::string& message) { return ParsedOptions{std::nullopt, NoteFailure(message)}; };
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string sourceError;
    if (const int used = TakeSourceOption(argc, argv, i, o, sourceError)) {
      if (!sourceError.empty()) return fail(sourceError);
      // The loop's ++i adds the last step, so a count of 2 skips the option and its argument.
      i += used - 1;
    } else if (arg == "--format" && i + 1 < argc) {
      o.format = reports::FormatOfOption(argv[++i]);
      if (!o.format) return fail("unknown format '" + std::string(argv[i]) + "' (txt, csv, json, xml or htm)");
    } else if (arg == "--output" && i + 1 < argc) {
      o.output = argv[++i];
    } else if (arg == "--info") {
      o.info = true;
    } else if (arg == "--network") {
      o.network = true;
    } else if (arg == "--public-address") {
      o.publicAddress = true;
    } else if (arg == "--explain") {
      o.explain = true;
    } else if (arg == "--require" && i + 1 < argc) {
      // Parsed here only to reject a malformed expression early; the text is stored and parsed
      // again by the require mode.
      const auto parsed = ParseRequirement(argv[++i]);
      if (!parsed.requirement) return fail(parsed.error);
      o.requirements.emplace_back(argv[i]);
    } else if (arg == "--diff" && i + 2 < argc && !o.diff) {
      o.diff.emplace(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (arg == "--needs") {
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) o.needsPaths.emplace_back(argv[++i]);
      if (o.needsPaths.empty()) return fail("--needs needs a program or folder");
    } else if (arg == "--help" || arg == "-h") {
      // Help and version end parsing at once with status 0; later arguments are never looked at.
      std::fputs(kUsage, stdout);
      return {std::nullopt, 0};
    } else if (arg == "--version") {
      std::printf("runvane-scan %s\n", web::GetAppVersion().c_str());
      return {std::nullopt, 0};
    } else {
      return fail("unknown argument '" + std::string(arg) + "' (runvane-scan --help lists the options)");
    }
  }
  // The order of these checks decides which error appears when several rules are broken: "--info
  // --output f" fails here, before the mode check.
  if (!o.output.empty() && !o.format) return fail("--output needs --format");
  if (const auto conflict = ConflictingModes(o)) return fail(*conflict);
  // --public-address is not in the mode table, so it is checked here.
  if (o.publicAddress && !o.network) return fail("--public-address needs --network");
  // The mode check lets any --format through with --diff or --needs; only json is kept for them.
  if (o.diff && o.format && *o.format != reports::ReportFormat::Json) {
    return fail("--diff prints text, or JSON with --format json");
  }
  if (!o.needsPaths.empty() && o.format && *o.format != reports::ReportFormat::Json) {
    return fail("--needs prints text, or JSON with --format json");
  }
  // The sources exclude each other: --machine with any offline option fails here.
  if (!o.machineDir.empty() && o.WantsOffline()) {
    return fail("--machine does not go with --windows-root, --user or --hive");
  }
  // --diff reads its sources from its own two arguments, so no source option goes with it.
  if (o.diff && !o.machineDir.empty()) return fail("--diff and --machine do not go together");
  if (o.diff && o.WantsOffline()) return fail("--diff and --windows-root, --user or --hive do not go together");
  return {std::move(o), 0};
}

int Run(int argc, const char* const* argv, const Host& host) {
  const ParsedOptions parsed = ParseOptions(argc, argv);
  // Empty options with status 0 means --help or --version; with 2, an error already written.
  if (!parsed.options) return parsed.exitStatus;
  const Options& o = *parsed.options;
  // --diff and --needs are tested before --format, which they may carry as their output form; with
  // no mode given the lists are printed.
  if (o.diff) return RunDiff(o, host);
  if (!o.needsPaths.empty()) return RunNeeds(o, host);
  if (!o.requirements.empty()) return RunRequire(o, host);
  if (o.info) return RunInfo(o, host);
  if (o.network) return RunNetwork(o, host);
  if (o.format) return RunReport(o, host);
  return RunLists(o, host);
}

}  // namespace runvane::scan_cli
