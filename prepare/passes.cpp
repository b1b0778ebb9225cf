/*
 * Ties the headings and flags of the passes to the functions that run them, in one constant table.
 */
#include "prepare/passes.h"

#include "prepare/duplicate_tin_pass.h"
#include "prepare/name_pass.h"
#include "prepare/name_warning_pass.h"
#include "prepare/tin_quality_pass.h"
#include "prepare/tin_type_pass.h"
#include "prepare/tin_warning_pass.h"

namespace kestrin {

// The four removing passes stand before the two that only warn, so no warning goes to a row they
// removed.
const std::array<Pass, kPassCount> kPasses = {{
    {"TIN quality pass", "1. TIN QUALITY.", false, true, RunTinQualityPass},
    {"duplicate TIN pass", "2. TIN DUPLICATES.", true, true, RunDuplicateTinPass},
    {"TIN type pass", "3. TIN TYPE QUALITY.", true, true, RunTinTypePass},
    {"name pass", "4. NAME QUALITY.", true, true, RunNamePass},
    {"TIN warning pass", "5. TIN WARNINGS.", true, false, RunTinWarningPass},
    {"name warning pass", "6. NAME WARNINGS.", true, false, RunNameWarningPass},
}};

}  // namespace kestrin
