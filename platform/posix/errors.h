// The one translation of the host's errno values into the failure codes of the record
// layer's table, so that every host call reports its failures in the same words.
#pragma once

// 53 no such file, 61 disk full, 67 cannot create, 70 write-protected, 71 not ready,
// 72 any other fault, 7 out of memory.
int errorcode(int error);

// The code of a failure to create a file: a directory or file system without room for
// another entry (no inodes left) is one more way the file cannot be created, 67, not the
// full disk that running out of space while writing is.
int createcode(int error);
