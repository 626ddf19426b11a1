#include "shell.h"

int main(int argc, char** argv) { glimmerkin_main(argc, argv); }
