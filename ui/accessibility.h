#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// What assistive technology (a screen reader, a magnifier) is told of the
// controls: ATK with GTK (ui/accessibility_gtk.cpp), MSAA on Windows, which UI
// Automation passes on (ui/accessibility_windows.cpp); the build picks the
// platform's source. A native control tells its own kind and text; these
// give what it cannot know.

// Names `window`: the words a screen reader says for it ("Choose the payee
// list").
void SetAccessibleName(wxWindow& window, const wxString& name);

// `label`, a static text, labels `window` (a path box by its step's text):
// the window is named by the label's words, runs of spaces as one, and where
// the platform relates the two (ATK's labelled-by and label-for) they are.
void SetAccessibleLabel(wxWindow& window, wxWindow& label);

// `button`, a control that paints itself, is a push button to assistive
// technology: named by its label without the mnemonic marker ("&Run" is
// "Run"), with its mnemonic as its keyboard shortcut ("Alt+R") and pressed
// through `press` where the platform lets a screen reader press it (MSAA's
// default action; with GTK the keyboard presses it). Call it again when the
// label changes.
void ExposeAsPushButton(wxWindow& button, std::function<void()> press);

// The words of a label as a name: its mnemonic marker left out, runs of
// white space as one space, none at either end ("1.  Find the file:" is
// "1. Find the file:").
wxString AccessibleWords(const wxString& label);
