/*
 * Hands the command line to run_program and returns its result as exit status.
 */
#include "cli/program.h"

int main(int argc, char** argv) { return trivert::run_program(argc, argv); }
