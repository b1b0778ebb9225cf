#pragma once

#include <string>
#include <string_view>

namespace kestrin::sheets {

// The folder of a part name with its trailing "/" ("xl/" for
// "xl/workbook.xml"), empty at the package root.
std::string PartFolderOf(std::string_view part);

// The part holding the relationships of `part`
// ("xl/_rels/workbook.xml.rels" for "xl/workbook.xml").
std::string RelationshipsPartOf(std::string_view part);

// A relationship's target as a part name: absolute targets ("/xl/x.xml")
// start at the package root, others at `base_folder`; "." and ".." are folded
// away and never climb above the root.
std::string ResolveTarget(std::string_view base_folder, std::string_view target);

}  // namespace kestrin::sheets
