#pragma once
// Helpers for the tests that run a program in a real window under Xvfb: running
// a shell command, quoting for it, starting the display for it (bare, or with a
// window manager), waiting in it for what the screen should show, and reading
// the screen dumps of xwd.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gfx/Surface.h"

namespace real_window {

// Runs a shell command; its standard output, status as pclose gives it.
inline std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  status = pclose(p);
  return out;
}

// Whether xvfb-run, xdotool, xwd or setxkbmap is missing; the tests that drive a
// real window skip then.
inline bool ToolsMissing() {
  return std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xwd >/dev/null "
                     "&& command -v setxkbmap >/dev/null") != 0;
}

// s inside single quotes of a shell command.
inline std::string Quoted(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out;
}

// Shell functions for the scripts run under Xvfb. A program under load (a
// sanitized build, a busy machine) may take seconds to show a window or react to
// a key, so the scripts never sleep a fixed time and look once: they poll for the
// state they expect, every 0.1 s for up to 30 s, and then look. On a deadline the
// look still happens, so the test's own check reports what the screen shows.
//   poll_until CMD ARGS...   runs the command until it succeeds
//   windows NAME             how many visible windows have a name matching NAME
//   has_windows NAME N       whether that count is N
//   screen_settled OUT [NOT] dumps the screen to OUT once it has stayed the same
//                            for a second and, if NOT is given, differs from the
//                            dump NOT
//   screen_changed OUT NOT   dumps the screen to OUT half a second after it first
//                            differs from the dump NOT (for screens that animate)
//   screen_near REF OUT N    dumps the screen to OUT again until it differs from
//                            the dump REF in fewer than N bytes (a busy program
//                            may repaint later than the first change shows)
// Dumps are compared by their pixels alone: xwd leaves bytes of its colour
// table unset, so two dumps of the same screen may differ there.
inline std::string PollFunctions() {
  return "poll_until() { n=0; until \"$@\"; do n=$((n+1)); [ \"$n\" -ge 300 ] && return 1; sleep 0.1; done; }; "
         "windows() { xdotool search --onlyvisible --name \"$1\" 2>/dev/null | wc -l; }; "
         "has_windows() { [ \"$(windows \"$1\")\" -eq \"$2\" ]; }; "
         "xwd_header() { set -- $(od -An -tu4 --endian=big -N80 \"$1\"); echo $(($1 + ${20} * 12)); }; "
         "same_pixels() { cmp -s -i \"$(xwd_header \"$1\")\" \"$1\" \"$2\"; }; "
         "screen_settled() { n=0; same=0; xwd -root -silent -out \"$1\"; "
         "while [ \"$same\" -lt 10 ] && [ \"$n\" -lt 300 ]; do sleep 0.1; n=$((n+1)); mv \"$1\" \"$1.prev\"; "
         "xwd -root -silent -out \"$1\"; "
         "if same_pixels \"$1\" \"$1.prev\" && { [ -z \"$2\" ] || ! same_pixels \"$1\" \"$2\"; }; "
         "then same=$((same+1)); else same=0; fi; done; rm -f \"$1.prev\"; [ \"$same\" -ge 10 ]; }; "
         "screen_changed() { n=0; xwd -root -silent -out \"$1\"; "
         "while same_pixels \"$1\" \"$2\" && [ \"$n\" -lt 300 ]; do sleep 0.1; n=$((n+1)); "
         "xwd -root -silent -out \"$1\"; done; sleep 0.5; xwd -root -silent -out \"$1\"; }; "
         "screen_near() { n=0; while [ \"$(cmp -l -i \"$(xwd_header \"$1\")\" \"$1\" \"$2\" | wc -l)\" -ge \"$3\" ] && [ \"$n\" -lt 300 ]; "
         "do sleep 0.1; n=$((n+1)); xwd -root -silent -out \"$2\"; done; }; ";
}

// Script that starts a command in the background, its process in $pid, and waits
// for the first visible window whose name matches `name` (a quoted pattern), its
// id in $wid.
inline std::string StartAndFindWindow(const std::string& command, const std::string& name) {
  return command + " & pid=$!; wid=$(xdotool search --sync --onlyvisible --name " + name + " | head -n 1); ";
}

// Script that gives the display the German keyboard, on which "ä", "ö", "ü" and
// "ß" have keys of their own, as on our users' keyboards; a script types only
// what the keyboard has keys for. xdotool types any other character by binding
// it to a spare key for the one press: a program that reads that key a few
// milliseconds late (a window manager keeps it busy) finds nothing bound there
// any more and loses the letter, and a capital bound alone, pressed without
// Shift, arrives small. Xvfb gives the keyboard back its first layout when its
// last client leaves, so this runs once a program of the script has connected.
inline std::string GermanKeyboard() { return "setxkbmap de; "; }

// A file in the temporary folder, named for this process.
inline std::string TempName(const std::string& stem) {
  return (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()))).string();
}

// The desktops a program is tried on: the bare X server, where nothing but the
// program moves the keyboard focus and windows appear the moment they are
// mapped, and the server under a window manager, which frames and maps each
// window itself, a little later, and gives the focus on its own terms.
enum class Desktop { Bare, Managed };
inline constexpr Desktop kDesktops[] = {Desktop::Bare, Desktop::Managed};
inline const char* DesktopName(Desktop d) { return d == Desktop::Bare ? "Bare" : "Managed"; }
inline std::ostream& operator<<(std::ostream& o, Desktop d) { return o << DesktopName(d); }
// For parameterised tests: the desktop as the test's name shows it.
struct DesktopParamName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return DesktopName(info.param);
  }
};

// Whether the desktop's window manager is missing; its tests skip then.
inline bool ManagerMissing(Desktop d) {
  return d == Desktop::Managed && std::system("command -v openbox >/dev/null && command -v xprop >/dev/null") != 0;
}

// What a test that drives a real window on the desktop lacks (empty: nothing):
// its tests skip then.
inline std::string MissingForDesktop(Desktop d) {
  if (ToolsMissing()) return "xvfb-run, xdotool, xwd or setxkbmap is not installed";
  if (ManagerMissing(d)) return "openbox is not installed";
  return "";
}

// Script that starts the desktop's window manager in the background (its
// output dropped) and waits, up to 30 s, until it manages the screen; nothing on
// the bare server. A preload library is loaded into the manager first (a shim
// that slows it down).
inline std::string StartDesktop(Desktop d, const std::string& preload = "") {
  if (d == Desktop::Bare) return "";
  return (preload.empty() ? std::string() : "LD_PRELOAD='" + Quoted(preload) + "' ") +
         "openbox --sm-disable >/dev/null 2>&1 & "
         "n=0; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do "
         "n=$((n+1)); [ \"$n\" -ge 300 ] && break; sleep 0.1; done; ";
}

// Script that loads the display for a stress test: a client of `reader` reads the
// screen in a loop for `seconds`, and on the managed desktop the manager runs
// with the `shim` preloaded (which maps its windows a few ms late).
inline std::string StartBusyDesktop(Desktop d, const std::string& reader, const std::string& shim, int seconds) {
  return StartDesktop(d, shim) + "'" + Quoted(reader) + "' " + std::to_string(seconds) + " & ";
}

// Whether a program's output shows an X protocol error: Xlib's report that ends
// the program, or the line our handler writes when it goes on.
inline bool ShowsXError(const std::string& out) {
  return out.find("X Error of failed request") != std::string::npos || out.find("X error") != std::string::npos;
}

// The display's message-bus library keeps a buffer to the end of the process;
// in sanitizer builds that is not ours to report. Returns the LSAN_OPTIONS
// setting that points at a suppression file for it.
inline std::string LeakOptions(const std::string& suppressionFile) {
  if (FILE* f = std::fopen(suppressionFile.c_str(), "w")) {
    std::fputs("leak:libdbus-1.so\n", f);
    std::fclose(f);
  }
  return "LSAN_OPTIONS=suppressions=" + suppressionFile + ":print_suppressions=0";
}

// The command that runs a shell script under a fresh Xvfb of 1024 x 768 at 24 bits
// on the desktop given, stopped after `seconds`: the program's KELVARO_HEADLESS is
// taken away, `settings` (VAR=value words) are added, and standard error joins the
// output.
inline std::string XvfbCommand(const std::string& script, int seconds, const std::string& settings,
                               Desktop desktop = Desktop::Bare) {
  return "env -u KELVARO_HEADLESS " + settings + " timeout " + std::to_string(seconds) +
         " xvfb-run -a -s '-screen 0 1024x768x24' sh -c '" + Quoted(StartDesktop(desktop) + script) + "' 2>&1";
}

// Runs a shell script under a fresh Xvfb as XvfbCommand does, without the leak
// reports of the display's libraries; its output, status as pclose gives it.
inline std::string RunUnderXvfb(const std::string& script, int seconds, int& status,
                                Desktop desktop = Desktop::Bare) {
  const std::string supp = TempName("kelvaro_xvfb_leaks") + ".supp";
  std::string out = RunCommand(XvfbCommand(script, seconds, LeakOptions(supp), desktop), status);
  std::filesystem::remove(supp);
  return out;
}

// A screen dump of xwd (Z pixmap, 24 or 32 bits per pixel, true colour) as a
// 32-bit surface; null when the file is not such a dump or is cut short.
inline std::unique_ptr<plat::Surface> ReadXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto field = [&](size_t i) -> uint32_t {  // header fields are big-endian 32-bit words
    size_t o = i * 4;
    if (o + 4 > d.size()) return 0;
    return uint32_t(d[o]) << 24 | uint32_t(d[o + 1]) << 16 | uint32_t(d[o + 2]) << 8 | d[o + 3];
  };
  const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  if (field(1) != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 ||
      width > 8192 || height > 8192 || bytesPerLine < width * (bitsPerPixel / 8))
    return nullptr;
  const uint64_t start = uint64_t(headerSize) + uint64_t(colours) * 12;
  if (start + uint64_t(bytesPerLine) * height > d.size()) return nullptr;
  const uint32_t masks[3] = {field(14), field(15), field(16)};  // red, green, blue
  auto bytes = bitsPerPixel / 8;
  auto out = std::make_unique<plat::Surface>(int(width), int(height), 32);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = d.data() + start + uint64_t(y) * bytesPerLine;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t v = 0;
      for (uint32_t b = 0; b < bytes; ++b)
        v |= uint32_t(row[x * bytes + b]) << (8 * (byteOrder == 0 ? b : bytes - 1 - b));
      uint32_t rgb = 0;
      for (uint32_t mask : masks) {
        uint32_t part = 0;
        if (mask) part = (v & mask) / (mask & -mask);  // the channel shifted down to bit 0
        rgb = rgb << 8 | (part & 0xFF);
      }
      out->SetRawPixel(int(x), int(y), rgb);
    }
  }
  return out;
}

}  // namespace real_window
