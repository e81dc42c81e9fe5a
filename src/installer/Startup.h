#pragma once
// The start of Install: the application's title and its four forms, created
// in this order (the help window is given the main window's program folder).
#include <string>

namespace inst {

// Title "Install Kelvaro_4762", then Form1 (the main form), Form2, Form3 and
// Form4; archivePassword becomes Form1's archive password.
void CreateInstallerForms(const std::string& archivePassword);

// Frees the four forms, the last created first, and clears their variables
// (for a host that creates them more than once, such as a test).
void FreeInstallerForms();

}  // namespace inst
