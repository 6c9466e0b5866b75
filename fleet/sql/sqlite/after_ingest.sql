-- Statistics for the planner where they changed enough to matter.
PRAGMA optimize
