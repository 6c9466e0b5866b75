// runvane-empty.exe: starts and ends. What starting a process costs, which
// the benchmark subtracts from the scan and from the floor.
int main() { return 0; }
