# Copies a text file with CR LF line ends, as Notepad reads them, whatever its own were:
#   cmake -DIN=copyright -DOUT=licences/nettle.txt -P cmake/windows/crlf.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
