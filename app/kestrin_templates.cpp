#include "app/kestrin_templates.h"

#include "app/app_resources.h"
#include "app/control_ids.h"

namespace {

using enum TemplateKind;

constexpr TemplateControl kMainControls[] = {
    {Static, -1, 26, 70, 349, 17,
     "A 1 represents EIN, 2 SSN and 3 as the TYPE represents unknown. Or import in an excel "
     "file where Column A is TIN and Column B is NAME."},
    {Static, -1, 51, 102, 49, 8, "1.  Find the file:"},
    {PushButton, IDC_BROWSE_INPUT, 103, 100, 222, 14, "Browse"},
    {PushButton, IDC_RUN, 65, 118, 85, 30, "Run"},
    {Static, -1, 51, 121, 8, 8, "2."},
    {Static, -1, 69, 231, 268, 8,
     "b. Ready for TIN Match.txt - upload it to E-services (one file per 100,000 rows)."},
    {Static, -1, 51, 175, 298, 8,
     "4.  The new files are created in the same directory folder that the original file was "
     "found."},
    // "&&" shows one "&": a single one would mark a mnemonic.
    {Static, -1, 98, 206, 237, 8,
     "A valid name consists of letters, digits, space, hyphen and &&.  Anything else is not"},
    {Static, -1, 97, 215, 270, 8, "allowed.  Software also checks whether the TIN is 9 digits."},
    // The tips block: picture, text and the frame around both.
    {Bitmap, -1, 25, 260, 37, 28, "tip"},
    {Static, -1, 72, 262, 325, 26,
     "Tip: to keep the leading zeros of TINs in a spreadsheet, format column A as Text before "
     "you type or paste the TINs, then save the sheet as .xlsx."},
    {GroupBox, -1, 18, 247, 386, 51, ""},
    {Static, -1, 25, 12, 369, 16,
     "TIN Matching is a pre-filing service offered to payers and/or authorized agents who "
     "submit any of six information returns subject to backup withholding (Forms 1099-B, INT, "
     "DIV, OID, PATR, and MISC). Bulk TIN Matching allows"},
    {Static, -1, 70, 192, 224, 8,
     "a.  Potential Errors.txt - This file lists out all of the errors that were found."},
    {Static, -1, 25, 29, 369, 9,
     "authorized agents filing any of the six information returns to match up to 100,000 TIN "
     "and name combinations."},
    {Static, -1, 52, 370, 86, 8, "5.  Convert results to excel:"},
    {Static, -1, 52, 315, 319, 19,
     "You upload to E-services.  Wait.  Now the results are available.  Here you can convert "
     "the results file into a nice looking excel file."},
    {PushButton, IDC_CONVERT, 147, 367, 65, 14, "Convert"},
    {Static, -1, 53, 352, 71, 8, "4.  Find the results file:"},
    {PushButton, IDC_BROWSE_RESULTS, 128, 350, 185, 14, "Browse"},
    {Static, -1, 25, 44, 214, 8,
     "The software accepts two types of files. A notepad file formatted as"},
    {Static, -1, 171, 58, 60, 8, " TYPE;TIN;NAME;"},
    {Static, -1, 331, 98, 86, 18, "(.txt, .csv, .xls, .xlsx or .ods)"},
    {Static, -1, 51, 155, 189, 8, "3.  Wait!  The software will pop up a box when complete."},
    {StaticCentred, -1, 362, 377, 47, 8, "Version 16"},
};

constexpr TemplateControl kAboutControls[] = {
    {Icon, -1, 11, 17, 20, 20, "kestrin"},
    {Static, -1, 40, 10, 119, 8, "Kestrin Version 1.0"},
    {Static, -1, 40, 25, 119, 8, "Copyright (C) 2026 Kestrin"},
    {DefPushButton, wxID_OK, 178, 7, 50, 14, "OK"},
};

// Both dialogs take their pictures from the program's resources.
constexpr TemplatePictures kPictures = ResourceBitmap;
constexpr DialogTemplate kMainDialog{102, "Kestrin", 419, 395, 8, kMainControls, kPictures};
constexpr DialogTemplate kAboutDialog{100, "About Kestrin", 235, 55, 8, kAboutControls, kPictures};

}  // namespace

const DialogTemplate& MainDialogTemplate() { return kMainDialog; }
const DialogTemplate& AboutDialogTemplate() { return kAboutDialog; }
