#pragma once

// Letting go of an earlier copy that a new one has replaced frees the earlier file, and a
// file system may take longer over that than over making the new copy (its blocks and its
// inode go). Threads of their own, as many as four while descriptors wait, let go of them
// while the next documents are copied.

// Closes fd, the last hold on a replaced copy, now or a little later. Safe to call with
// signals that end the program caught: the thread that closes takes none of them.
void letgolater(int fd);

// Returns once every descriptor handed to letgolater is closed.
void waitforlettinggo();
