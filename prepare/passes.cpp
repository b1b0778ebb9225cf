#include "prepare/passes.h"

#include "prepare/duplicate_tin_pass.h"
#include "prepare/name_pass.h"
#include "prepare/tin_quality_pass.h"
#include "prepare/tin_type_pass.h"
#include "prepare/tin_warning_pass.h"

namespace kestrin {

const std::array<Pass, kPassCount> kPasses = {{
    {"TIN quality pass", "1. TIN QUALITY.", false, true,
     [](Report& r, RowLists& rows, DeleteList& d) -> std::size_t {
       RunTinQualityPass(r, rows, d);
       return 0;
     }},
    {"duplicate TIN pass", "2. TIN DUPLICATES.", true, true,
     [](Report& r, RowLists& rows, DeleteList& d) -> std::size_t {
       RunDuplicateTinPass(r, rows, d);
       return 0;
     }},
    {"TIN type pass", "3. TIN TYPE QUALITY.", true, true,
     [](Report& r, RowLists& rows, DeleteList& d) -> std::size_t {
       RunTinTypePass(r, rows, d);
       return 0;
     }},
    {"name pass", "4. NAME QUALITY.", true, true,
     [](Report& r, RowLists& rows, DeleteList& d) -> std::size_t {
       RunNamePass(r, rows, d);
       return 0;
     }},
    {"TIN warning pass", "5. TIN WARNINGS.", true, false,
     [](Report& r, RowLists& rows, DeleteList&) { return RunTinWarningPass(r, rows); }},
}};

}  // namespace kestrin
