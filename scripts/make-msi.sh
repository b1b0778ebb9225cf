#!/usr/bin/env bash
# Makes Kestrin's per-user Windows Installer package from the Windows zip, with wixl (msitools):
#
#   bash scripts/make-msi.sh ZIP WXS OUTPUT.msi VERSION
#
# ZIP is kestrin-<version>-windows-x64.zip (CPack), WXS the build folder's kestrin.wxs
# (configured from cmake/windows/kestrin.wxs.in), VERSION the version the package installs
# (the project's; the tests make older ones to upgrade from).
#
# The package installs the zip's files as they are (signed programs where they were signed)
# into %LOCALAPPDATA%\Programs\Kestrin. Its codes come from what it holds: the ProductCode from
# the zip and the version, so that every build is a product of its own, which replaces the one
# installed before it; the package code from the package itself. wixl writes the time it runs
# into the package: it runs with its clock stopped (faketime) at SOURCE_DATE_EPOCH, or else at
# the newest time in the zip, so that one zip always makes the same bytes. With a certificate
# given (scripts/sign-windows.sh), the package is signed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ "$#" -ne 4 ]; then
  echo "usage: bash scripts/make-msi.sh ZIP WXS OUTPUT.msi VERSION" >&2
  exit 2
fi
zip=$(realpath "$1")
wxs=$(realpath "$2")
output=$(realpath -m "$3")
version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/zip"
top=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)
[ -n "$top" ] && [ -f "$top/kestrin.exe" ] || {
  echo "make-msi: $zip holds no folder with kestrin.exe" >&2
  exit 1
}
# wixl finds files by paths relative to where it runs, only: it runs in $work, where the zip's
# folder is "stage" and the icon of the uninstall entry "kestrin.ico".
cd "$work"
mv "$top" stage
stage=stage
cp "$repo/app/res/kestrin.ico" kestrin.ico

# A name-based UUID of the text on stdin (SHA-256, the layout of version 5).
uuid_of() {
  local hash
  hash=$(sha256sum | cut -c1-32)
  printf '%s-%s-5%s-%x%s-%s' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" \
    $((0x${hash:16:1} & 3 | 8)) "${hash:17:3}" "${hash:20:12}" | tr 'a-f' 'A-F'
}
# An MSI identifier of a path: letters, digits and a hash, the same for the same path.
id_of() { printf '%s%s' "$1" "$(printf '%s' "$2" | sha256sum | cut -c1-24)"; }

epoch=${SOURCE_DATE_EPOCH:-$(find "$stage" -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)}
# The cabinet keeps each file's time.
find "$stage" -exec touch -h -d "@$epoch" {} +

# The licences folder, each file a component of its own, each folder removed on uninstall.
licences_wxs=$work/licences.wxs
directory_xml() { # directory_xml FOLDER RELATIVE INDENT: the folder's files and subfolders
  local folder=$1 relative=$2 indent=$3 file name first=yes
  while IFS= read -r -d '' file; do
    name=${file##*/}
    printf '%s<Component Id="%s" Guid="*">\n' "$indent" "$(id_of c "$relative/$name")"
    printf '%s  <File Id="%s" Source="%s" KeyPath="yes"/>\n' "$indent" \
      "$(id_of f "$relative/$name")" "$file"
    if [ "$first" = yes ]; then
      printf '%s  <RemoveFolder Id="%s" On="uninstall"/>\n' "$indent" "$(id_of r "$relative")"
      first=no
    fi
    printf '%s</Component>\n' "$indent"
  done < <(find "$folder" -mindepth 1 -maxdepth 1 -type f -print0 | sort -z)
  while IFS= read -r -d '' file; do
    name=${file##*/}
    printf '%s<Directory Id="%s" Name="%s">\n' "$indent" "$(id_of d "$relative/$name")" "$name"
    directory_xml "$file" "$relative/$name" "$indent  "
    printf '%s</Directory>\n' "$indent"
  done < <(find "$folder" -mindepth 1 -maxdepth 1 -type d -print0 | sort -z)
}
{
  printf '<?xml version="1.0" encoding="utf-8"?>\n'
  printf '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">\n  <Fragment>\n'
  printf '    <DirectoryRef Id="LICENCES">\n'
  directory_xml "$stage/licences" "$stage/licences" "      "
  printf '    </DirectoryRef>\n    <ComponentGroup Id="Licences">\n'
  grep -o '<Component Id="[^"]*"' <(directory_xml "$stage/licences" "$stage/licences" "") |
    sed 's/<Component Id="\(.*\)"/      <ComponentRef Id="\1"\/>/'
  printf '    </ComponentGroup>\n  </Fragment>\n</Wix>\n'
} >"$licences_wxs"

product_code=$( (
  printf 'Kestrin %s\n' "$version"
  sha256sum <"$zip"
) | uuid_of)
rm -f "$output"
# wixl says nothing when all is well; its warnings are shown.
TZ=UTC faketime "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" \
  wixl --arch x64 -D Version="$version" -D ProductCode="$product_code" -D Stage="$stage" \
  -o "$output" "$wxs" "$licences_wxs"

# wixl (0.101) reads no IncludeMaximum: the row that finds a Kestrin of the same three parts of
# a version is written again, with both ends included (256 + 512).
property() { msiinfo export "$output" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }
upgrade_code=$(property UpgradeCode)
msibuild "$output" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'KESTRIN_SAME_VERSION_INSTALLED'"
msibuild "$output" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMin\`, \`VersionMax\`, \
\`Attributes\`, \`ActionProperty\`) VALUES ('$upgrade_code', '$version', '$version', 768, \
'KESTRIN_SAME_VERSION_INSTALLED')"

# kestrin-cli.exe on the user's PATH, for a Command Prompt (wixl knows no Environment
# element): "=-" sets the variable on install and takes the part away on uninstall, "[~];"
# appends to what is there.
msibuild "$output" -q "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \
\`Name\` CHAR(255) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) LOCALIZABLE, \
\`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)"
msibuild "$output" -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \
\`Component_\`) VALUES ('UserPath', '=-PATH', '[~];[INSTALLDIR]', 'Registration')"
while read -r action sequence; do
  msibuild "$output" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) \
VALUES ('$action', $sequence)"
done <<<$'RemoveEnvironmentStrings 3300\nWriteEnvironmentStrings 5200'

# The package code (the summary's revision number) names this very package: a hash of it, with
# a code of zeros in the place of the random one wixl wrote.
publisher=$(property Manufacturer)
summary() { msibuild "$output" -s "Kestrin $version" "$publisher" "x64;1033" "{$1}"; }
summary 00000000-0000-0000-0000-000000000000
summary "$(uuid_of <"$output")"

bash "$repo/scripts/sign-windows.sh" "$output"
