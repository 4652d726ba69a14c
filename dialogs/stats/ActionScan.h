// The live records of action.dat read in blocks, forwards or backwards, through a read handle of
// the scan's own: a record file's walk costs several seeks and reads per record, too slow for
// the statistics pages over a file of a hundred thousand exercises. The scan visits what the
// file's own walk would: the live records of the whole slots, at most the file's count of them,
// with their ordinal among the live records; a read that fails ends it, so a damaged or cut file
// gives what can be read. Memory stays one block whatever the file's size.
#pragma once
#include "../../app/ActionRecord.h"
#include <functional>

class CRecordFile;

// Called for each record (its string fields terminated); false stops the scan.
using ActionVisit = std::function<bool(const ActionRecord& record, int ordinal)>;

enum { ACTION_SCAN_BLOCK = 256 };   // records read at once

// Forwards from the first live record, ordinals counting up from 0; the number visited.
int ScanActionsForward(CRecordFile& file, const ActionVisit& visit);
// Backwards from the last live record, ordinals counting down from the live count less one.
int ScanActionsBackward(CRecordFile& file, const ActionVisit& visit);
