// runvane-fleet: the runtimes of many machines, from their JSON reports, in
// one SQLite or PostgreSQL database (runvane-fleet help).
#include <iostream>

#include "fleet/fleet_cli.h"

int main(int argc, char** argv) { return runvane::fleet::RunFleet(argc, argv, std::cout, std::cerr); }
