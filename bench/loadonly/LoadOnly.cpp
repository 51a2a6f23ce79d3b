// A program that does nothing, linked with every shared library the app links: the start-up figure's
// second reference, the part of a start that is the dynamic loader's.
int main() {
    return 0;
}
