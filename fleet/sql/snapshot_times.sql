-- Every snapshot with its machine and time, for the counts over time.
SELECT snapshot, machine, taken FROM snapshots
