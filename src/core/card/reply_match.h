#pragma once
// What a reply parser found: the value it read and where the answer ends
// (the number of bytes a caller consumes to drop it).
namespace nb {

struct ReplyMatch {
    int value = 0;
    int end = 0;
};

} // namespace nb
