// The book-flow tests' fixture (a runtime over page scenes written by the test), built into this executable.
#include "../bookflow/BookFlowFixture.cpp"
