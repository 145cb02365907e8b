#pragma once
// Access to a settings profile by file name: applications holding keys holding
// blocks of bytes (ProfileStore). A profile is opened by file name and named by
// a handle until it is closed; the changes reach the file when it is closed,
// which replaces the file in one step (see writeFileAtomically). Each handle
// holds its own copy of the profile: open one file through one handle at a time.
//
// Numbers are stored as count items of itemSize bytes in one block of exactly
// itemSize * count bytes (the program stores little-endian 16- and 32-bit
// integers); texts as count texts, each followed by one zero byte.
//
// Every operation but openProfile and listKeys returns 0 for success and -1 for
// failure. An absent or empty application or key name, a zero size or count, an
// absent source or destination and an unknown handle are failures that change
// nothing.
#include <cstdint>
#include <string>

#include "base/strings.h"

namespace velmaroon {

using ProfileHandle = std::uint32_t;  // 0: no profile

// Opens the profile file at path and returns its handle, 0 on failure. A file
// that does not exist yet opens as an empty profile (it is created when written);
// a damaged, truncated or foreign file (also one larger than 16 MB) opens as an
// empty profile as well, and the first save keeps its bytes aside in
// path + ".damaged" (".damaged.2" and on when that is taken; see
// keepDamagedCopy). A file that exists but cannot be read (a folder, no
// permission) fails: it is never overwritten. Opening also removes what
// interrupted saves of this profile left behind before the program started.
ProfileHandle openProfile(const std::string& path);

// Closes a profile. When something was written, the profile is saved first; -1
// when that save failed (the file on disk is then the one from before), also
// when a damaged file could not be kept aside.
int closeProfile(ProfileHandle handle);

// The names of all keys of an application, in the profile's order, joined with
// ','; an empty text when there are none. Keys "Bitmap", "*" and "europa.bmp"
// give "Bitmap,*,europa.bmp".
String listKeys(ProfileHandle handle, const String& application);

// Copies the stored block of a key into destination (itemSize * count bytes).
// Fails without touching destination when the key does not exist or its block
// is not exactly itemSize * count bytes: four 16-bit items from 6 stored bytes fail.
int readNumbers(ProfileHandle handle, const String& application, const String& key, void* destination, int itemSize,
                int count);

// Stores itemSize * count bytes of source under a key.
int writeNumbers(ProfileHandle handle, const String& application, const String& key, const void* source, int itemSize,
                 int count);

// Splits the stored block of a key at its zero bytes into at most count strings,
// stopping at the first empty one and at the end of the block; the strings not
// reached keep their values, and so do all of them on failure. A stored "E.EXE\0"
// read with count 1 gives "E.EXE"; a stored "\0" leaves the string as it was.
int readTexts(ProfileHandle handle, const String& application, const String& key, String* strings, int count);

// Stores count strings, each followed by one zero byte (an absent string counts
// as empty): one text "*" is stored as the 2 bytes '*' and 0.
int writeTexts(ProfileHandle handle, const String& application, const String& key, const String* strings, int count);

}  // namespace velmaroon
