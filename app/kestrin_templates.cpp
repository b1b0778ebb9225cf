#include "app/kestrin_templates.h"

#include "app/app_resources.h"
#include "app/control_ids.h"

namespace {

using enum TemplateKind;

// Laid out for the desktop's font: a text that needs more lines than its
// rectangle holds pushes down what is below it, so the rectangles only say
// where each text starts and how wide it is.
constexpr TemplateControl kMainControls[] = {
    {Static, -1, 25, 5, 369, 32,
     "TIN Matching is a pre-filing service offered to payers and/or authorized agents who "
     "submit any of the information returns subject to backup withholding (Forms 1099-B, DIV, "
     "INT, K, MISC, NEC, OID and PATR). Bulk TIN Matching allows them to match up to 100,000 "
     "TIN and name combinations in each file they upload."},
    {Static, -1, 25, 40, 369, 8,
     "The software accepts five kinds of files. A notepad file (.txt) formatted as"},
    {StaticCentred, -1, 25, 50, 369, 8, "TYPE;TIN;NAME;"},
    {Static, -1, 25, 60, 369, 16,
     "A 1 represents EIN, 2 SSN and 3 as the TYPE represents unknown; your account number for "
     "the payee may follow. Or a spreadsheet (.csv, .xls, .xlsx or .ods) where Column A is TIN, "
     "Column B is NAME and Column C, headed Account, your account number. A password-protected "
     "workbook asks for its password."},
    {Static, IDC_INPUT_LABEL, 51, 82, 72, 8, "1.  Find the file:"},
    {PushButton, IDC_BROWSE_INPUT, 125, 80, 200, 14, "Browse"},
    {Static, -1, 331, 79, 86, 18, "(.txt, .csv, .xls, .xlsx or .ods)"},
    {Static, -1, 51, 101, 12, 8, "2."},
    // "&" marks the mnemonic: Alt+R, Alt+C.
    {PushButton, IDC_RUN, 65, 98, 85, 30, "&Run"},
    {Static, -1, 51, 132, 340, 8, "3.  Wait!  The software will pop up a box when complete."},
    {Static, -1, 51, 143, 350, 8,
     "4.  The new files are created in the same directory folder that the original file was "
     "found (or in a folder you choose when that one cannot be written to).  A list of more "
     "than 100,000 rows is split into Ready for TIN Match (1 of 2).txt, (2 of 2).txt and so "
     "on."},
    {Static, -1, 70, 154, 330, 8,
     "a.  Potential Errors.txt - This file lists out all of the errors that were found."},
    // "&&" shows one "&": a single one would mark a mnemonic.
    {Static, -1, 98, 164, 300, 24,
     "A valid name consists of A-Z, a-z, 0-9, space, hyphen and &&.  Names are cut to 40 "
     "characters; accented letters are made plain and anything else is reported and left "
     "out.  Software also checks whether the TIN is 9 digits."},
    {Static, -1, 70, 191, 330, 8,
     "b.  Ready for TIN Match.txt - upload it to E-services (one file per 100,000 rows)."},
    // The tips block: picture, text and the frame around both.
    {Bitmap, -1, 25, 209, 37, 28, "tip"},
    {Static, -1, 72, 211, 325, 16,
     "Tip: to keep the leading zeros of TINs in a spreadsheet, format column A as Text before "
     "you type or paste the TINs, then save the sheet as .xlsx."},
    {GroupBox, -1, 18, 203, 386, 38, ""},
    {Static, -1, 52, 246, 340, 16,
     "You upload to E-services.  Wait.  Now the results are available.  Here you can convert "
     "the results file into a nice looking excel file."},
    // In reading order, which is the keyboard's: the results box before Convert.
    {Static, IDC_RESULTS_LABEL, 52, 268, 98, 8, "5.  Find the results file:"},
    {PushButton, IDC_BROWSE_RESULTS, 152, 266, 185, 14, "Browse"},
    {Static, -1, 52, 285, 98, 8, "6.  Convert results to excel:"},
    {PushButton, IDC_CONVERT, 152, 282, 65, 14, "&Convert"},
    // The line that shows a running job, and the version beside it.
    {Static, IDC_PROGRESS_BAR, 18, 300, 80, 9, ""},
    {Static, IDC_PROGRESS, 104, 300, 229, 9, ""},
    {StaticCentred, -1, 339, 300, 70, 9, "Version " KESTRIN_VERSION},
};

constexpr TemplateControl kAboutControls[] = {
    {Icon, -1, 11, 17, 20, 20, "kestrin"},
    {Static, -1, 40, 10, 119, 8, "Kestrin Version " KESTRIN_VERSION},
    {Static, -1, 40, 25, 119, 8, "Copyright (C) 2026 Kestrin"},
    {DefPushButton, wxID_OK, 178, 7, 50, 14, "OK"},
    // The notice the LGPL asks of a program that shows copyright notices.
    {Static, -1, 40, 40, 188, 24,
     "Uses GNU Nettle, Copyright (C) 2001-2022 Niels Möller and others, under the GNU LGPL "
     "version 3; its text and the GNU GPL's are " KESTRIN_LICENCES "."},
};

// Both dialogs take their pictures from the program's resources.
constexpr TemplatePictures kPictures = ResourceBitmap;
constexpr DialogTemplate kMainDialog{102, "Kestrin", 419, 313, kMainControls, kPictures};
constexpr DialogTemplate kAboutDialog{100, "About Kestrin", 235, 70, kAboutControls, kPictures};

}  // namespace

const DialogTemplate& MainDialogTemplate() { return kMainDialog; }
const DialogTemplate& AboutDialogTemplate() { return kAboutDialog; }
